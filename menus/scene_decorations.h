// Small independent scripts that keep the menu and race scenes alive: spinning props, scrolling
// textures, a turning sky, cycling or randomly chosen materials, a random hint text, and two that
// switch other scripts or nodes off and on. Each acts on its own node (or the nodes in its fields)
// and reads no saved keys. Texture and sky motion follow the game time since the run started, so
// they do not restart when a node comes back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/script.h"
#include "engine/ui/text.h"

namespace vk {

// Turns the node about one of its own axes: "y" by `speed` degrees a frame, "x", "z", "-z", "-x"
// by `speed` degrees a second. Any other axis only writes a debug line, every frame.
class rotate : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::string rotate_along = "y";
    float speed = 10.0f;

    void every_frame() override;
};

// Switches off the node's rotate script about a second after it was switched on.
class Disable_Component_After : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int disableAfter = 0;  // not used
    bool can_run = true;

    void every_frame() override;

private:
    TimedRoutine switch_off_later();
};

// Hides its nodes, shows them again 1.5 s of real time later and at once hides them again: they
// stay hidden, and their activation hooks run every 1.5 s.
class recursive_call : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> Object;

    void before_first_frame() override { start_routine(on_off()); }

private:
    TimedRoutine on_off();
};

// Scrolls the main texture sideways: offset (time × scrollSpeed, 0).
class scroll_texture : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float scrollSpeed = 0.5f;
    Ref<MeshRenderer> rend;

    void before_first_frame() override;
    void every_frame() override;
};

// Scrolls the main texture (or a named slot) by (s × MainoffsetX, s × MainoffsetY), s the time ×
// scrollSpeed.
class UVScroller_C : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float scrollSpeed = 1.0f;
    float MainoffsetX = 0.0f;
    float MainoffsetY = 0.0f;
    bool UseCustomTex = false;
    std::string CustomTexName;

    void every_frame() override;
};

// Turns the scene's sky at a random speed of -3.5 to 3.5 degrees a second.
class sky_box_rotation : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::shared_ptr<Material> skybox;
    float speed = 0.0f;

    void before_first_frame() override;
    void every_frame() override;
};

// Shows its textures in turn, `changeInterval` seconds each.
class Texture_changer : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<std::string> textures;
    float changeInterval = 0.33f;
    Ref<MeshRenderer> rend;

    void before_first_frame() override;
    void every_frame() override;
};

// Puts one of its materials, chosen at random, into every slot of the node's renderer.
class RandomMaterialChanger : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<std::shared_ptr<Material>> materials;

    void before_first_frame() override;
};

// Shows one of its texts (language keys), chosen at random, in the player's language.
class show_random_texts : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<std::string> texts;
    Ref<Text> my_text;
    int random_number = 0;

    void before_first_frame() override;
};

// Passes a texture number on to `obj` as "change_tex" (nothing answers it).
class texture_no : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> obj;

    void texture_is(int n) { send_message(obj.get(), "change_tex", n); }
};

// No behaviour.
class change_textures : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
};

}  // namespace vk
