// Model files: what the generator writes reads back as the same model in game space (left is
// left, faces face out), and every broken file is a problem naming the file, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "scenes/content/model_file.h"
#include "tools/make_models/mesh_builder.h"
#include "tools/make_models/model_recipes.h"

namespace vk {
namespace {

// A model of two parts: a box body and, on its left, a turned "wheel" box.
Model sample_model() {
    // Parts refer to meshes and to each other by index, so the order of the pushes below matters:
    // mesh 0 is the body and mesh 1 the wheel, part 0 is the root and part 1 its child.
    Model model;
    model.name = "sample";
    // The box takes a centre and full edge lengths, so this body spans -1 to 1, -0.5 to 0.5 and -2
    // to 2; the bounds checked after reading depend on these numbers.
    models::MeshBuilder body;
    body.box({0, 0, 0}, {2, 1, 4}, models::rgb(200, 40, 30));
    models::MeshBuilder wheel;
    wheel.box({0, 0, 0}, {0.3f, 0.6f, 0.6f}, models::rgb(20, 20, 20));
    // Walking over pointers rather than copies lets the address comparison below choose the name
    // of each mesh.
    for (models::MeshBuilder* mesh : {&body, &wheel}) {
        ModelMesh out;
        out.name = mesh == &body ? "body" : "wheel";
        out.vertices = mesh->vertices;
        model.meshes.push_back(out);
    }
    // The quaternion is written w first, so {1, 0, 0, 0} is no rotation.
    ModelPart root{"body", {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1}};
    // The wheel is off centre in x and turned about Y on purpose: a reader that mirrored the model
    // wrongly would move it to the right or turn it by -30 degrees, and a symmetrical part would
    // hide both.
    ModelPart left{"wheel_front_left",
                   {-1.1f, -0.4f, 1.3f},
                   glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)),
                   {1, 1, 1},
                   1,
                   {}};
    model.parts = {root, left};
    model.roots = {0};
    return model;
}

std::optional<Model> parse(const std::string& bytes, std::vector<ContentProblem>& problems) {
    // The bytes come from memory, so this path is only the name problems are reported under; the
    // tests below compare problem.file with the same text.
    return parse_model(bytes, "data/models/sample.glb", "sample", "", problems);
}

// The JSON chunk of a .glb, to break on purpose.
nlohmann::json json_chunk(const std::string& glb) {
    // A .glb starts with a 12-byte header, then the first chunk's length at byte 12, its type at
    // 16 and its data at 20. The length is copied out with memcpy because the string's bytes need
    // not be aligned for a uint32_t.
    uint32_t length = 0;
    std::memcpy(&length, glb.data() + 12, 4);
    return nlohmann::json::parse(glb.substr(20, length));
}

// The .glb with its JSON chunk replaced and the binary chunk kept.
std::string with_json(const std::string& glb, const nlohmann::json& json) {
    // The old length is needed only to find where the binary chunk starts in the original file.
    uint32_t old_length = 0;
    std::memcpy(&old_length, glb.data() + 12, 4);
    std::string text = json.dump();
    // Chunks must end on a four-byte boundary, and JSON is padded with spaces because a parser
    // skips them: 101 characters become 104. The padding has to come before the lengths are
    // written, since they count it.
    while (text.size() % 4)
        text += ' ';
    // This starts right after the old JSON, so the piece still carries the binary chunk's own
    // length and type and can be appended as it is.
    const std::string bin = glb.substr(20 + old_length);
    std::string out = "glTF";
    auto put = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(2);
    // The total covers the 12-byte header, the JSON chunk's 8-byte header, its padded text and the
    // whole binary chunk. It must follow the new text's size, or the file would be refused for its
    // length and not for the damage under test.
    put(static_cast<uint32_t>(12 + 8 + text.size() + bin.size()));
    put(static_cast<uint32_t>(text.size()));
    put(0x4E4F534A);
    out += text;
    out += bin;
    return out;
}

TEST(ModelFile, WhatTheGeneratorWritesReadsBackInGameSpace) {
    const Model model = sample_model();
    std::vector<ContentProblem> problems;
    const std::optional<Model> read = parse(models::encode_glb(model), problems);
    ASSERT_TRUE(read) << problems.front().message();
    ASSERT_EQ(read->parts.size(), 2u);
    EXPECT_EQ(read->roots, std::vector<int>{0});
    EXPECT_EQ(read->parts[0].children, std::vector<int>{1});
    const ModelPart* wheel = read->find_part("wheel_front_left");
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->position.x, -1.1f, 1e-5f);  // still on the left
    // For unit quaternions the dot product is 1 when the rotations are the same. Had the turn come
    // back as -30 degrees, it would be cos 30, about 0.87, and fail.
    EXPECT_NEAR(glm::dot(wheel->rotation, model.parts[1].rotation), 1.0f, 1e-5f);
    ASSERT_EQ(read->meshes[0].vertices.size(), model.meshes[0].vertices.size());
    // Positions must be exactly equal, as flipping a sign loses nothing, while normals and colours
    // may differ by a rounding error. The size check above keeps both indices in range.
    for (size_t i = 0; i < model.meshes[0].vertices.size(); ++i) {
        const ModelVertex& a = model.meshes[0].vertices[i];
        const ModelVertex& b = read->meshes[0].vertices[i];
        EXPECT_EQ(a.position, b.position);
        EXPECT_NEAR(glm::distance(a.normal, b.normal), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(a.colour, b.colour), 0.0f, 1e-6f);
    }
    // Faces face out: each triangle's winding agrees with its normal, away from the centre.
    const auto& v = read->meshes[0].vertices;
    // Mirroring one axis reverses the winding, so a reader that flips x without also reordering
    // the corners fails the first check. The second catches winding and normals that are both
    // inverted; it works because the box is centred on the origin, where an outward normal points
    // the same way as the corner: (1, 0, 0) with (1, 0.5, 2) gives 1.
    for (size_t t = 0; t < v.size(); t += 3) {
        const glm::vec3 face =
            glm::cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position);
        EXPECT_GT(glm::dot(face, v[t].normal), 0.0f);
        EXPECT_GT(glm::dot(v[t].normal, v[t].position), 0.0f);
    }
    EXPECT_EQ(read->meshes[0].bounds_min, glm::vec3(-1, -0.5f, -2));
    EXPECT_EQ(read->meshes[0].bounds_max, glm::vec3(1, 0.5f, 2));
}

TEST(ModelFile, GltfTextWithMaterialColoursAndIndices) {
    // One triangle, indexed, in a JSON file with its buffer inline; its material's colour becomes
    // the vertices' colour and its texture is named. In glTF +X is the model's left: the game's -X.
    const float positions[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    const uint16_t indices[3] = {0, 1, 2};
    // The buffer holds 36 bytes of positions followed by 6 bytes of indices, 42 in all; the buffer
    // views below repeat these offsets and lengths and must change with the arrays.
    std::string bytes(reinterpret_cast<const char*>(positions), sizeof(positions));
    bytes.append(reinterpret_cast<const char*>(indices), sizeof(indices));
    static const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Base64 turns three bytes into four 6-bit digits: 00 00 80 becomes 0, 0, 2, 0, written
    // "AACA". The casts to uint8_t keep a char above 127 from being sign-extended over the other
    // bytes. A last group short of three bytes is filled with '='.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        encoded += kBase64[(n >> 18) & 63];
        encoded += kBase64[(n >> 12) & 63];
        encoded += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        encoded += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    // In these initialiser lists, a list made up of pairs that start with a string becomes an
    // object and other lists become arrays. The extra braces around single entries therefore
    // matter: without them "nodes" or "meshes" would be an object instead of an array.
    const nlohmann::json gltf = {
        {"asset", {{"version", "2.0"}}},
        {"buffers",
         {{{"byteLength", bytes.size()},
           {"uri", "data:application/octet-stream;base64," + encoded}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 0, 1}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"images", {{{"uri", "road_lines.png"}}}},
        {"textures", {{{"source", 0}}}},
        {"materials",
         {{{"pbrMetallicRoughness",
            {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}}, {"baseColorTexture", {{"index", 0}}}}}}}},
        {"meshes",
         {{{"primitives",
            {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
        {"nodes", {{{"mesh", 0}}}},
        {"scenes", {{{"nodes", {0}}}}}};
    std::vector<ContentProblem> problems;
    // JSON text goes in under the same .glb path, so this passes only if the reader tells the two
    // forms apart by their content and not by the extension.
    const std::optional<Model> read = parse(gltf.dump(), problems);
    ASSERT_TRUE(read) << problems.front().message();
    const ModelMesh& mesh = read->meshes[0];
    EXPECT_EQ(mesh.texture, "road_lines");
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // These factors are exact in binary floating point, so the comparison needs no tolerance.
    EXPECT_EQ(mesh.vertices[0].colour, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    // The corner at x = 1 in the file lands at x = -1 in the game.
    EXPECT_EQ(mesh.bounds_min, glm::vec3(-1, 0, 0));
    // No normals in the file: the face's own, facing up as the file's winding says.
    EXPECT_NEAR(mesh.vertices[0].normal.y, 1.0f, 1e-6f);
}

// One way to spoil a good file: damage edits its JSON, field must match the reported field
// exactly, and reason_part need only occur in the reason.
struct BrokenModel {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* field;
    const char* reason_part;
};

TEST(ModelFile, BrokenFilesAreProblemsNamingTheFile) {
    const std::string good = models::encode_glb(sample_model());
    // The expected field shows where a fault is reported: a bad buffer view is charged to the
    // accessor that uses it. The absurd count must be refused as too large before its size is
    // worked out in 32 bits, where 2^30 points of 12 bytes would wrap round to 0.
    const BrokenModel cases[] = {
        {"an accessor past its buffer",
         [](nlohmann::json& j) { j["accessors"][0]["count"] = 100000; }, "accessors[0]",
         "reaches past the end of its buffer"},
        {"a buffer view past its buffer",
         [](nlohmann::json& j) { j["bufferViews"][0]["byteOffset"] = 1 << 24; }, "accessors[0]",
         "reaches past the end"},
        {"a missing accessor",
         [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; },
         "meshes[0].primitives[0].POSITION", "does not exist"},
        {"positions as bytes", [](nlohmann::json& j) { j["accessors"][0]["componentType"] = 5121; },
         "accessors[0]", "component type 5121 is not allowed"},
        {"an absurd count", [](nlohmann::json& j) { j["accessors"][0]["count"] = 1u << 30; },
         "accessors[0]", "too large"},
        {"no meshes",
         [](nlohmann::json& j) {
             // The nodes drop their mesh references too, so the lack of meshes is the only fault
             // left, not a reference to a mesh that is gone.
             j.erase("meshes");
             for (auto& node : j["nodes"])
                 node.erase("mesh");
         },
         "", "has no meshes"},
        {"a part that is its own child", [](nlohmann::json& j) { j["nodes"][1]["children"] = {0}; },
         "nodes[1].children", "has two parents"},
        {"points that are not triangles",
         [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 0; },
         "meshes[0].primitives[0]", "only triangle lists"},
    };
    for (const BrokenModel& c : cases) {
        // Each case starts from a fresh copy of the good JSON, so damage does not add up.
        nlohmann::json json = json_chunk(good);
        c.damage(json);
        std::vector<ContentProblem> problems;
        EXPECT_FALSE(parse(with_json(good, json), problems)) << c.what;
        // This must stop the test on failure, because the lines below read problems[0]; later
        // problems are not checked.
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_EQ(problems[0].file, "data/models/sample.glb") << c.what;
        EXPECT_EQ(problems[0].field, c.field) << c.what;
        EXPECT_NE(problems[0].reason.find(c.reason_part), std::string::npos)
            << c.what << ": " << problems[0].message();
    }
}

TEST(ModelFile, PositionsFarBeyondTheWorldAreAProblemNotNanNormals) {
    Model model = sample_model();
    // The value fits in a float, but its square, about 7.7e49, is past the float limit of about
    // 3.4e38. A length computed from it would be infinite, and dividing by that can give NaN.
    model.meshes[0].vertices[0].position = {-8.8e24f, 0, 0};  // found by fuzzing
    std::vector<ContentProblem> problems;
    EXPECT_FALSE(parse(models::encode_glb(model), problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].field, "meshes[0].primitives[0].POSITION");
    EXPECT_NE(problems[0].reason.find("beyond 100 km"), std::string::npos);
}

TEST(ModelFile, UnreadableBytesAndMissingFiles) {
    const std::string good = models::encode_glb(sample_model());
    // In turn: no bytes, a magic number with nothing after it, a file cut in half, valid JSON
    // whose buffer claims 9 bytes but has no source for them, and plain text.
    for (const std::string& bytes :
         {std::string(), std::string("glTF"), good.substr(0, good.size() / 2),
          std::string("{\"asset\": {\"version\": \"2.0\"}, \"buffers\": [{\"byteLength\": 9}]}"),
          std::string("not a model at all")}) {
        std::vector<ContentProblem> problems;
        EXPECT_FALSE(parse(bytes, problems));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, "data/models/sample.glb");
    }
    std::vector<ContentProblem> problems;
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "no_such.glb";
    EXPECT_FALSE(load_model_file(missing, problems));
    ASSERT_EQ(problems.size(), 1u);
    // The whole message is compared, so a problem without a field must add nothing between the
    // path and the reason.
    EXPECT_EQ(problems[0].message(), missing.string() + ": model file is missing");
}

TEST(ModelFile, ExternalBuffersAreReadOnlyFromTheModelsFolder) {
    // The .glb's binary chunk as a .bin beside a .gltf, then the same .gltf naming a file above.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vk_model_buffers";
    // Clears what an earlier run left behind if it stopped at a failed assertion before the
    // cleanup at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "models");
    const std::string glb = models::encode_glb(sample_model());
    uint32_t json_length = 0;
    std::memcpy(&json_length, glb.data() + 12, 4);
    // Unlike with_json, this also skips the binary chunk's 8-byte header, because an external
    // buffer file holds only the raw data.
    const std::string bin = glb.substr(20 + json_length + 8);
    // Both files hold the same good bytes, so when the second is refused the reason can only be
    // where it lies.
    for (const auto& file : {dir / "models" / "parts.bin", dir / "secret.bin"})
        std::ofstream(file, std::ios::binary) << bin;
    nlohmann::json json = json_chunk(glb);
    for (const char* uri : {"parts.bin", "../secret.bin"}) {
        json["buffers"][0]["uri"] = uri;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded; the second pass overwrites the first.
        std::ofstream(dir / "models" / "sample.gltf") << json.dump();
        std::vector<ContentProblem> problems;
        const bool read = load_model_file(dir / "models" / "sample.gltf", problems).has_value();
        // One check covers both directions: the neighbour must load and the file above must not.
        EXPECT_EQ(read, std::string(uri) == "parts.bin") << uri;
        if (!read) {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems[0].file, (dir / "models" / "sample.gltf").string());
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk
