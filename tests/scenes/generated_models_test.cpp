// The models in data/models: exactly what the generator makes from data/, every one loads, and a
// car's parts stand where its handling puts them (the body on the body, a wheel at each wheel).
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/content/load_content.h"
#include "scenes/content/model_file.h"
#include "tests/app/program_run.h"
#include "tools/make_models/model_recipes.h"

namespace vk {
namespace {

const std::filesystem::path kData(VK_SOURCE_DATA_DIR);

const Content& data_content() {
    static const Content content = load_content(kData);
    return content;
}

TEST(GeneratedModels, CommittedFilesAreWhatTheGeneratorMakes) {
    const std::vector<Model> made = models::make_all_models(data_content());
    ASSERT_FALSE(made.empty());
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kData / "models"))
        files += entry.path().extension() == ".glb";
    EXPECT_EQ(files, made.size()) << "run build/default/make_models and commit data/models";
    for (const Model& model : made)
        EXPECT_EQ(testing::read_all(kData / "models" / (model.name + ".glb")),
                  models::encode_glb(model))
            << model.name << ": run build/default/make_models and commit data/models";
}

TEST(GeneratedModels, EveryCarAndEnvironmentHasItsModels) {
    const Content& content = data_content();
    for (const ContentProblem& problem : content.problems)
        ADD_FAILURE() << problem.message();
    EXPECT_TRUE(content.checkpoint_gate && content.checkpoint_gate->get());

    for (const auto& [number, environment] : content.environments) {
        EXPECT_TRUE(environment.finish_arch && environment.finish_arch->get()) << number;
        EXPECT_FALSE(environment.prop_markers.empty()) << number;
        ASSERT_EQ(environment.prop_models.size(), environment.prop_templates.size());
        for (const ModelPtr& prop : environment.prop_models)
            EXPECT_TRUE(prop && prop->get()) << number;
    }
    for (const auto& [number, car] : content.cars) {
        ASSERT_TRUE(car.model && car.model->get()) << number;
        EXPECT_TRUE(car.computer_model && car.computer_model->get()) << number;
        const Model& model = *car.model->get();
        const ModelPart* body = model.find_part(models::kCarBody);
        ASSERT_NE(body, nullptr);
        // Body: on the body box, no wider than the car with its wheels, its cabin above.
        const ModelMesh& body_mesh = model.meshes[body->mesh];
        const glm::vec3 size = car.handling.body_size;
        EXPECT_NEAR(body_mesh.bounds_min.y, -size.y * 0.5f, 0.01f) << number;
        EXPECT_GT(body_mesh.bounds_max.y, size.y * 0.5f + 0.3f) << number;
        EXPECT_LE(body_mesh.bounds_max.x, size.x * 0.5f + 0.1f) << number;  // arches over tyres
        for (int i = 0; i < 4; ++i) {
            const ModelPart* wheel = model.find_part(models::kWheelParts[i]);
            ASSERT_NE(wheel, nullptr) << number << " " << models::kWheelParts[i];
            EXPECT_EQ(wheel->position, car.handling.wheels[i].position);
            const ModelMesh& mesh = model.meshes[wheel->mesh];
            // Round the wheel's centre, as tall as the wheel, rim on the outside.
            EXPECT_NEAR(mesh.bounds_max.y, car.handling.wheels[i].radius, 0.02f);
            const bool left = wheel->position.x < 0;
            EXPECT_GT(left ? -mesh.bounds_min.x : mesh.bounds_max.x,
                      left ? mesh.bounds_max.x : -mesh.bounds_min.x);
        }
    }
}

TEST(GeneratedModels, PropsStandOnTheirOrigin) {
    // A prop's origin is its foot, so a marker on the ground stands it there, nothing floating.
    for (const auto& [number, environment] : data_content().environments)
        for (const ModelPtr& prop : environment.prop_models) {
            ASSERT_TRUE(prop && prop->get());
            float lowest = 1e9f;
            for (const ModelMesh& mesh : prop->get()->meshes)
                lowest = std::min(lowest, mesh.bounds_min.y);
            EXPECT_NEAR(lowest, 0.0f, 0.25f) << prop->get()->name;
        }
}

}  // namespace
}  // namespace vk
