/*
 * Stores a material's parameters in three maps keyed by name, one each for floats, colours and
 * texture slots. Getters leave the maps alone and return a fallback for a missing name, while
 * setters create the entry and raise version_, even when the new value equals the old one.
 */
#include "engine/render/material.h"

namespace vk {

namespace {
// get_texture returns a reference, so its empty result has to outlive the call.
const std::string kNoTexture;
}

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {
    // Written straight into the map, so has_color(kColor) is true from the start while version_
    // stays at 1.
    colors_.emplace(std::string(kColor), kWhite);
}

std::shared_ptr<Material> Material::instance() const {
    // The copy constructor is private so that every copy is a deliberate instance.
    std::shared_ptr<Material> copy(new Material(*this));
    // Changes name_ directly, so the copy keeps the source's version; a version number alone
    // therefore does not tell two materials apart.
    copy->name_ += " (Instance)";
    return copy;
}

void Material::set_name(std::string name) {
    name_ = std::move(name);
    ++version_;
}

void Material::set_shader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

float Material::get_float(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::set_float(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
    ++version_;
}

Color Material::get_color(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void Material::set_color(std::string_view name, Color color) {
    colors_.insert_or_assign(std::string(name), color);
    ++version_;
}

// A new slot starts with offset 0 and scale 1. Raising version_ is left to the calling setters.
TextureSlot& Material::slot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    return it->second;
}

// The reference points into the map, so a later set_texture on the same name changes what it
// reads.
const std::string& Material::get_texture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? kNoTexture : it->second.texture;
}

void Material::set_texture(std::string_view name, std::string texture) {
    slot(name).texture = std::move(texture);
    ++version_;
}

glm::vec2 Material::texture_offset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::set_texture_offset(std::string_view name, glm::vec2 offset) {
    slot(name).offset = offset;
    ++version_;
}

glm::vec2 Material::texture_scale(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::set_texture_scale(std::string_view name, glm::vec2 scale) {
    slot(name).scale = scale;
    ++version_;
}

}  // namespace vk
