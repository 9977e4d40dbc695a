/*
 * Joins the scene's 2D world on activation and leaves it on deactivation or destruction, using
 * world_ to make a repeated join or leave do nothing.
 */
#include "engine/physics2d/box_collider_2d.h"

#include "engine/physics2d/physics_world_2d.h"
#include "engine/scene.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& BoxCollider2D::handler_table() {
    static const HandlerTable table("BoxCollider2D");
    return table;
}

BoxCollider2D::~BoxCollider2D() {
    if (world_) world_->remove(this);
}

void BoxCollider2D::on_activate() {
    if (!world_) node().scene().physics2d().add(this);
}

void BoxCollider2D::on_deactivate() {
    if (world_) world_->remove(this);
}

}  // namespace vk
