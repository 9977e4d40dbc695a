// Material: how a surface looks — a shader name and its named parameters (floats, colours and
// texture slots with offset and scale).
//
// Parameter names are the shaders' own ("_Color", "_MainTex", "_Brightness", "_Rotation"), kept as
// strings so scene data and scripts can name any parameter a shader has. The base colour is the
// colour "_Color" and the main texture is the slot "_MainTex".
//
// Materials are shared: every renderer that holds the same std::shared_ptr<Material> looks the
// same, and changing it changes all of them. instance() gives a private copy. Every change bumps
// version(), so the renderer re-uploads a material only when it has changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/color.h"

namespace vk {

// One texture parameter: the texture's name ("" for none) and where it sits on the surface.
struct TextureSlot {
    std::string texture;     // asset name; "" shows no texture
    glm::vec2 offset{0.0f};  // added to the UVs: scrolling moves this
    glm::vec2 scale{1.0f};   // UV tiling
};

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kDefaultShader = "Standard";

    explicit Material(std::string name = {}, std::string shader = std::string(kDefaultShader));

    // A private copy with the same shader and parameters, named "<name> (Instance)".
    std::shared_ptr<Material> instance() const;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& shader() const { return shader_; }
    void set_shader(std::string shader);

    // --- the common parameters ---
    Color color() const { return get_color(kColor); }
    void set_color(Color color) { set_color(kColor, color); }
    const std::string& main_texture() const { return get_texture(kMainTexture); }
    void set_main_texture(std::string texture) { set_texture(kMainTexture, std::move(texture)); }
    glm::vec2 main_texture_offset() const { return texture_offset(kMainTexture); }
    void set_main_texture_offset(glm::vec2 offset) { set_texture_offset(kMainTexture, offset); }
    glm::vec2 main_texture_scale() const { return texture_scale(kMainTexture); }
    void set_main_texture_scale(glm::vec2 scale) { set_texture_scale(kMainTexture, scale); }

    // --- named parameters; a missing one reads as the fallback ---
    bool has_float(std::string_view name) const { return floats_.contains(name); }
    float get_float(std::string_view name, float fallback = 0.0f) const;
    void set_float(std::string_view name, float value);

    bool has_color(std::string_view name) const { return colors_.contains(name); }
    Color get_color(std::string_view name, Color fallback = kWhite) const;
    void set_color(std::string_view name, Color color);

    // Texture slots: setting the offset or scale of a missing slot creates it with no texture.
    bool has_texture(std::string_view name) const { return textures_.contains(name); }
    const std::string& get_texture(std::string_view name) const;  // "" when missing
    void set_texture(std::string_view name, std::string texture);
    glm::vec2 texture_offset(std::string_view name) const;
    void set_texture_offset(std::string_view name, glm::vec2 offset);
    glm::vec2 texture_scale(std::string_view name) const;
    void set_texture_scale(std::string_view name, glm::vec2 scale);

    // For the renderer: everything set so far, by name.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

    // Grows by one with every change (a copy starts at the version it was copied from).
    uint64_t version() const { return version_; }

private:
    Material(const Material&) = default;
    TextureSlot& slot(std::string_view name);

    std::string name_;
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    uint64_t version_ = 1;
};

}  // namespace vk
