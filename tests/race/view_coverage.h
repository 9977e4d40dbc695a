// How much of a view one drawn object covers: a grid of rays from the eye through the view, each
// given to the first drawn surface it meets, counted per renderer. The land a car drives on and
// falls towards (pieces tagged Ground, flat ground planes) is left out: it fills the lower half of
// every chase view by design; the backdrop's hills count as land too. What a ray meets is found on
// the shapes' and models' real triangles, so an arch's opening lets the rays through.
//
// Objects too small from the eye to cover `kCandidateDegrees` of angle are not looked at: one of
// them cannot take a large share, and leaving them out can only make a big one's share larger.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/window/scene_view.h"

namespace vk {

class Engine;
class MeshRenderer;

class ViewCoverage {
public:
    static constexpr float kCandidateDegrees = 20.0f;  // angular radius of a bounding sphere

    explicit ViewCoverage(std::filesystem::path data_dir);
    ~ViewCoverage();

    struct Cover {
        float share = 0.0f;  // of the grid's rays
        std::string name;    // the renderer's node, with its parent's: "checkpoint_gate/banner"
    };
    // The one drawn object that takes the most of `view`'s rays, over a grid of `cells` rays.
    Cover largest(const Engine& engine, const SceneView& view, glm::ivec2 cells);

private:
    struct Mesh;
    const Mesh* mesh_of(const MeshRenderer& renderer);

    std::filesystem::path data_dir_;
    std::map<std::string, std::unique_ptr<Mesh>> meshes_;  // shapes and model meshes, by name
    std::map<const void*, std::unique_ptr<Mesh>> built_;   // a level's road and rail strips
};

}  // namespace vk
