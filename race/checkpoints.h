// Checkpoints: the marker a checkpoint gets (point_Checked, marked once when the car passes), and
// reset_position, which puts a level object back where it started whenever it is switched on.
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/script.h"

namespace vk {

class point_Checked : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::shared_ptr<Material> checkedMaterial;  // the look once passed
    std::shared_ptr<Material> _mat;             // the first look, kept
    bool is_checked = false;

    void before_first_frame() override;
    void _checked();
};

class CheckPointManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
};

class reset_position : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec3 my_orignal_position{0};
    glm::quat my_orignal_rotation{1, 0, 0, 0};
    bool once_time = false;

    void on_activate() override;
};

}  // namespace vk
