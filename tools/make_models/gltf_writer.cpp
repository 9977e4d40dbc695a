// Writes a Model as binary glTF with tinygltf: one buffer, per mesh a position, normal, UV and
// colour accessor, one material-free primitive (the colours are per vertex). The game's +X is the
// right; glTF's is the left of a model facing +Z, so X is mirrored and the winding turned round,
// exactly undoing what the loader does.
// The same settings as the game's one tinygltf build (scenes/content/model_file.cpp).
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "tools/make_models/model_recipes.h"

namespace vk::models {

namespace {

// Copies raw bytes onto the end, so the floats keep the host's byte order and follow each other
// with no padding.
void append(std::vector<unsigned char>& bytes, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// Makes one buffer view and one accessor that covers it, and returns the accessor's index for a
// primitive to refer to. The bytes must already be in buffer 0 at `offset`. Offsets stay multiples
// of four because floats are all that gets appended.
int add_accessor(tinygltf::Model& gltf, size_t offset, size_t length, size_t count, int type,
                 std::vector<double> min = {}, std::vector<double> max = {}) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    gltf.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(gltf.bufferViews.size() - 1);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = count;
    accessor.type = type;
    // glTF demands bounds for positions; the other attributes pass none and leave these empty.
    accessor.minValues = std::move(min);
    accessor.maxValues = std::move(max);
    gltf.accessors.push_back(accessor);
    return static_cast<int>(gltf.accessors.size() - 1);
}

}  // namespace

std::string encode_glb(const Model& model) {
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "vorrakin make_models";
    tinygltf::Buffer buffer;
    for (const ModelMesh& mesh : model.meshes) {
        const size_t count = mesh.vertices.size();
        std::vector<float> positions, normals, uvs, colours;
        // Corners 0, 1, 2 of a triangle go out as 0, 2, 1. The vertex count must be a multiple of
        // three, or the last step would read past the end.
        for (size_t t = 0; t < count; t += 3)
            for (size_t k : {t, t + 2, t + 1}) {  // the mirror turns the winding round
                const ModelVertex& v = mesh.vertices[k];
                positions.insert(positions.end(), {-v.position.x, v.position.y, v.position.z});
                normals.insert(normals.end(), {-v.normal.x, v.normal.y, v.normal.z});
                uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
                colours.insert(colours.end(), {v.colour.r, v.colour.g, v.colour.b, v.colour.a});
            }
        // Starts beyond any real coordinate so the first vertex replaces both. `i % 3` picks the
        // axis: value 4 is the second vertex's y. The values are already mirrored, so the bounds
        // match what is written.
        std::vector<double> low(3, 1e30), high(3, -1e30);
        for (size_t i = 0; i < positions.size(); ++i) {
            low[i % 3] = std::min(low[i % 3], static_cast<double>(positions[i]));
            high[i % 3] = std::max(high[i % 3], static_cast<double>(positions[i]));
        }
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        auto add = [&](const std::vector<float>& values, int type, std::vector<double> min = {},
                       std::vector<double> max = {}) {
            // Taken before the append, as this is where the new values will start. `count` is in
            // vertices: 24 positions are 72 floats and 288 bytes.
            const size_t offset = buffer.data.size();
            append(buffer.data, values.data(), values.size() * sizeof(float));
            return add_accessor(gltf, offset, values.size() * sizeof(float), count, type,
                                std::move(min), std::move(max));
        };
        primitive.attributes["POSITION"] = add(positions, TINYGLTF_TYPE_VEC3, low, high);
        primitive.attributes["NORMAL"] = add(normals, TINYGLTF_TYPE_VEC3);
        primitive.attributes["TEXCOORD_0"] = add(uvs, TINYGLTF_TYPE_VEC2);
        primitive.attributes["COLOR_0"] = add(colours, TINYGLTF_TYPE_VEC4);
        tinygltf::Mesh out;
        out.name = mesh.name;
        out.primitives.push_back(primitive);
        gltf.meshes.push_back(out);
    }
    // The buffer is copied in here, so this has to follow the last append; the views have named it
    // as buffer 0 all along.
    gltf.buffers.push_back(buffer);
    // One node per part and one mesh per ModelMesh, in the same order, so the indices in
    // `children`, `roots` and `mesh` carry over unchanged.
    for (const ModelPart& part : model.parts) {
        tinygltf::Node node;
        node.name = part.name;
        node.mesh = part.mesh;
        node.children = part.children;
        if (part.position != glm::vec3(0.0f))
            node.translation = {-part.position.x, part.position.y, part.position.z};
        // Mirroring X reverses turns about Y and Z and keeps those about X: (0, 0.707, 0, 0.707)
        // becomes (0, -0.707, 0, 0.707). glTF lists w last, while glm's constructor takes it
        // first. An identity is left out, since that is glTF's default.
        if (part.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            node.rotation = {part.rotation.x, -part.rotation.y, -part.rotation.z, part.rotation.w};
        if (part.scale != glm::vec3(1.0f)) node.scale = {part.scale.x, part.scale.y, part.scale.z};
        gltf.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.name = model.name;
    scene.nodes = model.roots;
    gltf.scenes.push_back(scene);
    gltf.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and binary output on.
    writer.WriteGltfSceneToStream(&gltf, out, false, true);
    return out.str();
}

}  // namespace vk::models
