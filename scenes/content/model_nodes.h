// Model nodes: a model from data/models put into the scene as nodes — one node a part, each with
// a MeshRenderer of the part's mesh (MeshShape::Named). Every copy of a model shares one material,
// so the window draws all the trees of a level (or all its gates) as one instanced draw.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "scenes/content/content_data.h"

namespace vk {

class MeshRenderer;
class SceneNode;

// The white material a model's vertex colours show through, named after the model.
std::shared_ptr<Material> model_material(const Model& model);

// Gives `node` a renderer of mesh `mesh` of `model` in its own metres.
MeshRenderer* add_model_mesh(SceneNode& node, const Model& model, int mesh,
                             std::shared_ptr<Material> material);

// Builds every part of `model` under `root` (roots of the model as root's children) in `layer`.
void add_model_nodes(SceneNode& root, const Model& model, std::shared_ptr<Material> material,
                     int layer);

}  // namespace vk
