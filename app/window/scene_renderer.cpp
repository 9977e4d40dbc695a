#include "app/window/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/frustum.h"
#include "app/window/instance_buffer.h"
#include "app/window/scene_shaders.h"
#include "app/window/shape_placement.h"
#include "app/window/sky_look.h"
#include "app/window/static_merge.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/view_space.h"

namespace vk {

namespace {

// Without a Light in the scene: a warm afternoon sun from behind the start, over the left shoulder.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f));
const glm::vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};
const Color kUnpainted{0.82f, 0.82f, 0.80f, 1.0f};  // a renderer without a material
constexpr float kFogCullLargest = 60.0f;            // metres across a bounding sphere's radius

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Material* material = nullptr;  // nullptr: unpainted
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Sphere bounds;
    float distance = 0.0f;  // from the eye, for sorting see-through items
    bool see_through = false;
};

// Draws that share a mesh and a material (and so every uniform): one instanced draw call. A batch
// of one is drawn plainly, placed by uniforms: cheaper than instance attributes on a software
// rasteriser, which checks its vertex layout again at every change.
struct Batch {
    const DrawItem* first = nullptr;  // its uniforms are every member's
    size_t instance = 0;              // first instance in the frame's InstanceBuffer
    size_t count = 0;
    float distance = 0.0f;  // the nearest member's
};

Instance instance_of(const DrawItem& item) {
    return {item.model, glm::inverseTranspose(glm::mat3(item.model))};
}

// Groups `items` (already in draw order) into batches of one mesh and one material, appending
// their instances; `depth_only` groups by mesh alone. Batches keep the order of their nearest
// member, so near things still draw first.
std::vector<Batch> make_batches(const std::vector<const DrawItem*>& items, bool depth_only,
                                std::vector<Instance>& instances) {
    auto key_less = [depth_only](const DrawItem* a, const DrawItem* b) {
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (depth_only) return false;
        if (a->material != b->material) return a->material < b->material;
        return a->renderer->receive_shadows < b->renderer->receive_shadows;
    };
    std::vector<const DrawItem*> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), key_less);
    std::vector<Batch> batches;
    for (size_t i = 0; i < sorted.size();) {
        Batch batch;
        batch.first = sorted[i];
        batch.instance = instances.size();
        batch.distance = sorted[i]->distance;
        size_t j = i;
        for (; j < sorted.size() && !key_less(sorted[i], sorted[j]) &&
               !key_less(sorted[j], sorted[i]);
             ++j)
            batch.distance = std::min(batch.distance, sorted[j]->distance);
        batch.count = j - i;
        if (batch.count > 1)
            for (size_t k = i; k < j; ++k)
                instances.push_back(instance_of(*sorted[k]));
        batches.push_back(batch);
        i = j;
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
    return batches;
}

// Static level pieces go to `statics` for the merged batch instead of the item list.
std::vector<DrawItem> collect(Engine& engine, const SceneView& view, const GpuMeshes& shapes,
                              ModelMeshes& models, std::vector<const MeshRenderer*>& statics) {
    std::vector<DrawItem> items;
    for (MeshRenderer* renderer : engine.find_scripts<MeshRenderer>()) {
        if (!renderer->visible()) continue;
        if (renderer->static_geometry && mergeable(*renderer)) {
            statics.push_back(renderer);
            continue;
        }
        if (renderer->shape == MeshShape::Built) continue;  // drawn only in the merge
        const int layer = renderer->node().layer();
        if (layer < 0 || layer > 31 || !((view.culling_mask >> layer) & 1u)) continue;
        DrawItem item;
        item.renderer = renderer;
        item.material = renderer->shared_material().get();
        item.model =
            renderer->node().world_matrix() * glm::scale(glm::mat4(1.0f), shape_scale(*renderer));
        if (!finite_placement(item.model)) continue;  // a node sent to infinity is not drawn
        if (renderer->shape == MeshShape::Named) item.mesh = models.find(renderer->mesh_name);
        if (!item.mesh) item.mesh = &shapes.mesh(renderer->shape);
        item.bounds = transformed_sphere(item.model, item.mesh->centre, item.mesh->radius);
        const Color color = item.material ? item.material->color() : kUnpainted;
        item.see_through = color.a < 0.999f;
        item.distance = glm::length(glm::vec3(item.model[3]) - view.eye);
        items.push_back(item);
    }
    return items;
}

struct Sun {
    glm::vec3 direction = kDefaultSunDirection;
    glm::vec3 color = kDefaultSunColor;
    bool shadows = true;
    float shadow_strength = 0.85f;
};

Sun find_sun(Engine& engine) {
    for (Light* light : engine.find_scripts<Light>()) {
        if (!light->is_lighting()) continue;
        Sun sun;
        const glm::vec3 direction = light->direction();
        if (glm::length(direction) > 1e-4f) sun.direction = glm::normalize(direction);
        sun.color = glm::vec3(light->color) * std::max(light->intensity, 0.0f);
        sun.shadows = light->shadows != LightShadows::None;
        sun.shadow_strength = std::clamp(light->shadow_strength, 0.0f, 1.0f);
        return sun;
    }
    return {};
}

int fog_mode_index(const RenderSettings& settings) {
    if (!settings.fog) return 0;
    switch (settings.fog_mode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

SceneRenderer::SceneRenderer(std::filesystem::path data_dir, bool software_rasteriser)
    : models_(data_dir),
      textures_(std::move(data_dir), software_rasteriser),
      lit_(software_rasteriser ? 1 : 4) {
    std::string error;
    if (!lit_.ready(&error) ||
        !depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, &error) ||
        !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, &error) ||
        !particles_.ready(&error))
        error_ = error;
}

bool SceneRenderer::ready(std::string* error) const {
    if (error_.empty()) return true;
    *error = error_;
    return false;
}

void SceneRenderer::draw(Engine& engine, const SceneView& view) {
    if (!error_.empty()) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

    const RenderSettings& settings = engine.active_scene().render_settings;
    std::vector<const MeshRenderer*> statics;
    std::vector<DrawItem> items = collect(engine, view, meshes_, models_, statics);
    static_batch_.update(statics);
    // Near to far: the depth test then drops what is hidden before it is shaded.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    const Sun sun = find_sun(engine);

    // --- the sun's shadow map, over the near part of what the view sees ---
    const glm::mat4 light_matrix = ShadowMap::fitted_light_matrix(
        sun.direction, glm::inverse(view_projection(view)), view.eye, ShadowMap::kShadowDistance);
    const bool shadows = view.shadows && sun.shadows && shadow_map_.ready();
    // --- what each pass draws, every instance uploaded at once ---
    std::vector<Instance> instances;
    std::vector<Batch> shadow_batches;
    if (shadows) {
        const Frustum light_volume(light_matrix);
        std::vector<const DrawItem*> casters;
        for (const DrawItem& item : items) {
            if (item.see_through || !item.renderer->cast_shadows) continue;
            // A body more than half beamed away leaves no shadow behind it.
            if (item.material && item.material->get_float("_DisintegrateAmount") > 0.5f) continue;
            if (light_volume.sees_sphere(item.bounds.centre, item.bounds.radius))
                casters.push_back(&item);
        }
        shadow_batches = make_batches(casters, true, instances);
    }
    const Frustum sight(view_projection(view));
    // Small things wholly past the end of a linear fog would be drawn in nothing but the fog's
    // colour: they are skipped. Big ones (the land, the hills) stay, as the horizon's outline.
    const float fog_end = settings.fog && settings.fog_mode == FogMode::Linear
                              ? finite_or(settings.fog_end, 1e30f)
                              : 1e30f;
    std::vector<const DrawItem*> opaque;
    std::vector<const DrawItem*> see_through;
    for (const DrawItem& item : items) {
        if (!sight.sees_sphere(item.bounds.centre, item.bounds.radius)) continue;
        if (item.bounds.radius < kFogCullLargest &&
            glm::distance(item.bounds.centre, view.eye) - item.bounds.radius > fog_end)
            continue;
        (item.see_through ? see_through : opaque).push_back(&item);
    }
    // See-through surfaces blend over what is behind them: far to near, one at a time.
    std::stable_sort(
        see_through.begin(), see_through.end(),
        [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
    const std::vector<Batch> opaque_batches = make_batches(opaque, false, instances);
    std::vector<Batch> see_through_batches;
    for (const DrawItem* item : see_through)
        see_through_batches.push_back({item, 0, 1, item->distance});
    instances_.upload(instances);
    // Shapes have no vertex colours: they read this constant instead.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The views mirror the game's space into OpenGL's, which turns every winding round.
    glFrontFace(kFrontFacesClockwise ? GL_CW : GL_CCW);
    if (shadows) {
        shadow_map_.begin_drawing();
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth_.use();
        depth_.set("u_light_matrix", light_matrix);
        depth_.set("u_instanced", 0);
        static_batch_.draw_casters(depth_);
        for (const Batch& batch : shadow_batches) {
            depth_.set("u_instanced", batch.count > 1 ? 1 : 0);
            if (batch.count == 1) depth_.set("u_model", batch.first->model);
            instances_.draw(*batch.first->mesh, batch.instance, batch.count);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }

    // --- clear ---
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    const bool sky = view.clear == CameraClear::Sky && (settings.sky_material || view.default_sky);
    if (view.clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const Color clear = view.clear_color;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const glm::vec3 fog_color = glm::vec3(settings.fog_color);

    // --- surfaces ---
    const int fog_mode = fog_mode_index(settings);
    lit_.begin_view([&](GlProgram& lit) {
        lit.set("u_view_projection", view_projection(view));
        lit.set("u_light_matrix", light_matrix);
        lit.set("u_light_direction", sun.direction);
        lit.set("u_light_color", sun.color);
        lit.set("u_shadow_strength", sun.shadow_strength);
        lit.set("u_shadow_texel", 1.0f / ShadowMap::kSize);
        lit.set("u_ambient", glm::vec3(settings.ambient_light) *
                                 std::max(finite_or(settings.ambient_intensity, 1.0f), 0.0f));
        lit.set("u_camera_position", view.eye);
        lit.set("u_fog",
                glm::vec3(finite_or(settings.fog_start, 0.0f), finite_or(settings.fog_end, 300.0f),
                          std::max(finite_or(settings.fog_density, 0.0f), 0.0f)));
        lit.set("u_fog_color", fog_color);
        lit.set("u_texture", 0);
        lit.set("u_shadow_map", 1);
    });
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_map_.texture());
    glActiveTexture(GL_TEXTURE0);

    auto draw_batch = [&](const Batch& batch) {
        const DrawItem& item = *batch.first;
        const Material* material = item.material;
        const float dissolve =
            material ? std::clamp(finite_or(material->get_float("_DisintegrateAmount"), 0.0f), 0.0f,
                                  1.0f)
                     : 0.0f;
        const std::string& texture_name = material && !material->main_texture().empty()
                                              ? material->main_texture()
                                              : item.mesh->texture;
        const GLuint texture = textures_.get(texture_name);
        GlProgram* lit = lit_.use({shadows && item.renderer->receive_shadows, dissolve > 0.0f,
                                   texture != textures_.white(), fog_mode});
        if (!lit) return;
        lit->set("u_color", material ? material->color() : kUnpainted);
        const glm::vec2 tiling = material ? material->main_texture_scale() : glm::vec2(1.0f);
        const glm::vec2 offset = material ? material->main_texture_offset() : glm::vec2(0.0f);
        // Offsets grow without end on scrolling textures: only the fraction matters.
        lit->set("u_uv_transform", glm::vec4(tiling, glm::fract(offset)));
        glBindTexture(GL_TEXTURE_2D, texture);
        lit->set("u_brightness",
                 material
                     ? std::clamp(finite_or(material->get_float("_Brightness"), 0.0f), 0.0f, 4.0f)
                     : 0.0f);
        lit->set("u_dissolve", dissolve);
        lit->set("u_instanced", batch.count > 1 ? 1 : 0);
        if (batch.count == 1) {
            lit->set("u_model", item.model);
            lit->set("u_normal_matrix", glm::inverseTranspose(glm::mat3(item.model)));
        }
        instances_.draw(*item.mesh, batch.instance, batch.count);
    };

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    static_batch_.draw(
        [&](bool receive_shadows, bool textured) {
            return lit_.use({shadows && receive_shadows, false, textured, fog_mode});
        },
        textures_, view.culling_mask);
    for (const Batch& batch : opaque_batches) {
        // Planes are seen from both sides.
        const bool two_sided = batch.first->renderer->shape == MeshShape::Plane;
        if (two_sided) glDisable(GL_CULL_FACE);
        draw_batch(batch);
        if (two_sided) glEnable(GL_CULL_FACE);
    }

    if (sky) {
        const SkyLook look = sky_look(settings);
        // After the opaque surfaces, on the far plane: only pixels nothing covers are shaded.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky_.use();
        sky_.set("u_inverse_view_projection", glm::inverse(view_projection(view)));
        sky_.set("u_top_color", look.top);
        sky_.set("u_horizon_color", look.horizon);
        sky_.set("u_bottom_color", look.bottom);
        sky_.set("u_sun_direction", -sun.direction);
        sky_.set("u_sun_color", sun.color);
        sky_.set("u_rotation",
                 glm::vec2(std::cos(look.rotation_radians), std::sin(look.rotation_radians)));
        sky_.set("u_clouds", look.clouds);
        sky_.set("u_fog_amount", settings.fog ? 1.0f : 0.0f);
        sky_.set("u_fog_color", fog_color);
        sky_.set("u_cloud_noise", 0);
        glBindTexture(GL_TEXTURE_2D, textures_.get("cloud_noise"));
        meshes_.draw_fullscreen_triangle();
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const Batch& batch : see_through_batches)
        draw_batch(batch);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    particles_.draw(
        view, {fog_mode_index(settings),
               glm::vec3(finite_or(settings.fog_start, 0.0f), finite_or(settings.fog_end, 300.0f),
                         std::max(finite_or(settings.fog_density, 0.0f), 0.0f)),
               fog_color});
    lit_.end_view();
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);  // the UI drawn after expects OpenGL's default
    glBindVertexArray(0);
}

}  // namespace vk
