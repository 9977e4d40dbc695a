// The one place tinygltf is compiled. Images are never decoded here: a model only names its
// base-colour texture, and the window loads textures itself.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include "scenes/content/model_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace vk {

namespace {

// Roots have depth 0, so a part 64 levels below a root is accepted and one at 65 is refused.
constexpr int kMaxPartDepth = 64;

// Reading a file is told apart from parsing its bytes: every fault below is in the bytes.
struct Reader {
    const tinygltf::Model& gltf;
    const std::string& file;
    std::vector<ContentProblem>& problems;
    ModelDetail detail;

    // Returning false lets a check note its problem and leave in one statement: `return
    // reader.fail(...)`.
    bool fail(const std::string& field, const std::string& reason) {
        problems.push_back({file, field, reason});
        return false;
    }
};

// An unknown type gives 0. open_stream tests the type against its allowed list before it asks for
// the size, so no stream is opened with empty components.
size_t component_size(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Matrix types give 0, a count that no caller of open_stream allows, so they are refused there.
size_t component_count(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;
    }
}

// An accessor checked to lie inside its buffer, read as floats (normalised integers become 0..1,
// other integers their value).
struct Stream {
    // Points into a buffer owned by the tinygltf model, so a Stream is valid only while that model
    // lives unchanged. Null data marks a stream that was not opened, which read_primitive uses to
    // tell absent attributes apart.
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    size_t components = 0;
    int component_type = 0;
    bool normalized = false;

    // There is no range check here: the caller keeps `element` below `count` and `component` below
    // `components`. Values are copied out with memcpy because an offset in the file need not suit
    // the type's alignment. The result is a double because it holds every 32-bit index exactly,
    // while a float starts rounding above 16777216.
    double read(size_t element, size_t component) const {
        const unsigned char* p =
            data + element * stride + component * component_size(component_type);
        switch (component_type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? v / 65535.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p, 2);
                // The signed range has one more value below zero than above: -32768 / 32767 is
                // slightly under -1, so it is held at -1. The signed byte case does the same for
                // -128 / 127.
                return normalized ? std::max(v / 32767.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? *p / 255.0 : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const int8_t v = static_cast<int8_t>(*p);
                return normalized ? std::max(v / 127.0, -1.0) : v;
            }
        }
        return 0.0;
    }

    // A whole element; components past the accessor's read as 0, and w as 1.
    glm::vec4 element(size_t index) const {
        glm::vec4 out(0.0f, 0.0f, 0.0f, 1.0f);
        // Floats are copied in one go. The allowed sizes go up to 4 components, so the copy fits
        // in the vec4.
        if (component_type == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            std::memcpy(&out[0], data + index * stride, components * sizeof(float));
        } else {
            for (size_t c = 0; c < components; ++c)
                out[c] = static_cast<float>(read(index, c));
        }
        return out;
    }
};

// Checks accessor `index` and opens it. `types` lists the component types allowed, `sizes` the
// numbers of components allowed.
bool open_stream(Reader& reader, int index, const std::string& field,
                 std::initializer_list<int> types, std::initializer_list<size_t> sizes,
                 Stream* out) {
    // The checks follow the chain from accessor to buffer view to buffer, each index being tested
    // before it is used. `out` is written only after the last check, so on failure it keeps its
    // previous state.
    const auto& gltf = reader.gltf;
    if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size())
        return reader.fail(field, "accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& accessor = gltf.accessors[index];
    const std::string where = "accessors[" + std::to_string(index) + "]";
    if (accessor.sparse.isSparse) return reader.fail(where, "sparse accessors are not supported");
    if (std::find(types.begin(), types.end(), accessor.componentType) == types.end())
        return reader.fail(where, "component type " + std::to_string(accessor.componentType) +
                                      " is not allowed for " + field);
    const size_t components = component_count(accessor.type);
    if (std::find(sizes.begin(), sizes.end(), components) == sizes.end())
        return reader.fail(where, "element type is not allowed for " + field);
    // Besides limiting memory, this bound keeps the 64-bit span computed below from overflowing,
    // since the stride is limited to 252 as well.
    if (accessor.count > kMaxModelVertices * 3)
        return reader.fail(where, "count " + std::to_string(accessor.count) + " is too large");
    if (accessor.bufferView < 0 ||
        static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
        return reader.fail(
            where, "buffer view " + std::to_string(accessor.bufferView) + " does not exist");
    const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size())
        return reader.fail(where, "buffer " + std::to_string(view.buffer) + " does not exist");
    const std::vector<unsigned char>& buffer = gltf.buffers[view.buffer].data;
    const uint64_t element = component_size(accessor.componentType) * components;
    // A stride of 0 means the elements are packed tightly, so the element size is used: 12 bytes
    // for three floats.
    const uint64_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element || stride > 252)
        return reader.fail(where, "byte stride " + std::to_string(stride) + " is not usable");
    const uint64_t start = static_cast<uint64_t>(view.byteOffset) + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three 12-byte elements at
    // stride 16 span 2 * 16 + 12 = 44 bytes.
    const uint64_t span = accessor.count == 0 ? 0 : (accessor.count - 1) * stride + element;
    // Each offset is tested first and then subtracted from the room that is left, so neither a
    // huge offset nor a huge length can wrap round and pass. With a view of 60 bytes and an
    // accessor offset of 16, a span of 44 just fits and 45 is refused.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
        accessor.byteOffset > view.byteLength || span > view.byteLength - accessor.byteOffset)
        return reader.fail(where, "reaches past the end of its buffer");
    out->data = buffer.data() + start;
    out->count = accessor.count;
    out->stride = stride;
    out->components = components;
    out->component_type = accessor.componentType;
    out->normalized = accessor.normalized;
    return true;
}

// A missing material gives white, which changes nothing when multiplied with vertex colours. A
// factor that is not a finite number counts as 1, as does a channel the file leaves out; the
// others are clamped to 0..1.
glm::vec4 base_colour(const tinygltf::Model& gltf, int material) {
    if (material < 0 || static_cast<size_t>(material) >= gltf.materials.size())
        return glm::vec4(1.0f);
    const std::vector<double>& factor =
        gltf.materials[material].pbrMetallicRoughness.baseColorFactor;
    glm::vec4 colour(1.0f);
    for (size_t i = 0; i < 4 && i < factor.size(); ++i)
        colour[i] =
            std::isfinite(factor[i]) ? static_cast<float>(std::clamp(factor[i], 0.0, 1.0)) : 1.0f;
    return colour;
}

// Follows material to texture to image, and gives no name as soon as an index leads nowhere.
std::string texture_name(const tinygltf::Model& gltf, int material) {
    if (material < 0 || static_cast<size_t>(material) >= gltf.materials.size()) return "";
    const int texture = gltf.materials[material].pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0 || static_cast<size_t>(texture) >= gltf.textures.size()) return "";
    const int image = gltf.textures[texture].source;
    if (image < 0 || static_cast<size_t>(image) >= gltf.images.size()) return "";
    const tinygltf::Image& picture = gltf.images[image];
    // An image file gives its bare name, "textures/body.png" becoming "body". A data: URI holds
    // the picture itself and no file name, so the image's own name is used, as it is when there is
    // no URI.
    if (!picture.uri.empty() && picture.uri.rfind("data:", 0) != 0)
        return std::filesystem::path(picture.uri).stem().string();
    return picture.name;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Positions a model may use: numbers, and within 100 km of its origin, so sums and cross products
// of them stay numbers too.
bool usable_position(const glm::vec3& v) {
    return finite(v) && std::abs(v.x) <= 1.0e5f && std::abs(v.y) <= 1.0e5f &&
           std::abs(v.z) <= 1.0e5f;
}

// glTF is right-handed with +X on the left of a model facing +Z; the game's +X is the right. One
// mirror of X, with every triangle's winding turned round so faces still face out.
glm::vec3 mirrored(glm::vec3 v) {
    // Applied to positions, normals and translations alike, so they all stay in the same space.
    // Applying it twice gives back the original.
    return {-v.x, v.y, v.z};
}

bool read_primitive(Reader& reader, const tinygltf::Primitive& primitive, const std::string& field,
                    ModelMesh& mesh) {
    // A mode of -1 means none was set, and glTF's default is a triangle list.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        return reader.fail(field, "only triangle lists are supported");
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return reader.fail(field, "has no POSITION");
    Stream positions;
    if (!open_stream(reader, position->second, field + ".POSITION", {TINYGLTF_COMPONENT_TYPE_FLOAT},
                     {3}, &positions))
        return false;
    Stream normals, uvs, colours;
    bool has_normals = false, has_uvs = false, has_colours = false;
    if (auto it = primitive.attributes.find("NORMAL"); it != primitive.attributes.end()) {
        if (!open_stream(reader, it->second, field + ".NORMAL", {TINYGLTF_COMPONENT_TYPE_FLOAT},
                         {3}, &normals))
            return false;
        has_normals = true;
    }
    if (auto it = primitive.attributes.find("TEXCOORD_0"); it != primitive.attributes.end()) {
        if (!open_stream(reader, it->second, field + ".TEXCOORD_0",
                         {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                         {2}, &uvs))
            return false;
        has_uvs = true;
    }
    if (auto it = primitive.attributes.find("COLOR_0"); it != primitive.attributes.end()) {
        if (!open_stream(reader, it->second, field + ".COLOR_0",
                         {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                         {3, 4}, &colours))
            return false;
        has_colours = true;
    }
    // All attributes are read with the same vertex index, and that index is only checked against
    // positions.count. Equal counts are what keep the reads of the other streams inside their
    // data.
    for (const Stream* stream : {&normals, &uvs, &colours})
        if (stream->data && stream->count != positions.count)
            return reader.fail(field, "attributes differ in count from POSITION");

    std::vector<uint32_t> indices;
    if (primitive.indices >= 0) {
        Stream stream;
        if (!open_stream(
                reader, primitive.indices, field + ".indices",
                {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                {1}, &stream))
            return false;
        indices.reserve(stream.count);
        for (size_t i = 0; i < stream.count; ++i) {
            const double index = stream.read(i, 0);
            // Stream::read and element do not check their range, so a bad index has to be stopped
            // here. With 4 vertices the highest index allowed is 3.
            if (index >= static_cast<double>(positions.count))
                return reader.fail(field + ".indices",
                                   "index " + std::to_string(static_cast<uint64_t>(index)) +
                                       " is past the last vertex");
            indices.push_back(static_cast<uint32_t>(index));
        }
    } else {
        for (size_t i = 0; i < positions.count; ++i)
            indices.push_back(static_cast<uint32_t>(i));
    }
    if (indices.size() % 3 != 0) return reader.fail(field, "index count is not a multiple of 3");
    // Vertices are counted after the indices are expanded: a cube with 8 positions and 36 indices
    // counts as 36. mesh.vertex_count already holds the mesh's earlier primitives, so the limit
    // covers them together.
    if (mesh.vertex_count + indices.size() > kMaxModelVertices)
        return reader.fail(field, "more than " + std::to_string(kMaxModelVertices) + " vertices");

    // The first vertex sets both corners, so the starting values of the bounds never matter. The
    // count must go up last, because both lines above it test for zero. It runs on across
    // primitives, which makes the bounds cover the whole mesh.
    auto grow_bounds = [&mesh](glm::vec3 p) {
        mesh.bounds_min = mesh.vertex_count == 0 ? p : glm::min(mesh.bounds_min, p);
        mesh.bounds_max = mesh.vertex_count == 0 ? p : glm::max(mesh.bounds_max, p);
        ++mesh.vertex_count;
    };
    // An outline fills in only the bounds and the vertex count, leaving the vertices and the
    // texture name alone.
    if (reader.detail == ModelDetail::Outline) {
        // The file's own extent of the positions when it gives one (glTF asks for it), else
        // found from the positions.
        const tinygltf::Accessor& accessor = reader.gltf.accessors[position->second];
        // The accessor's extent is used only without indices, because an index list may leave out
        // some positions and the extent would then be too large. At least 3 vertices are needed so
        // that the subtraction of 2 below cannot go under zero.
        if (accessor.minValues.size() == 3 && accessor.maxValues.size() == 3 &&
            primitive.indices < 0 && indices.size() >= 3) {
            // The mirror swaps the ends of X: a range of 1..3 becomes -3..-1. The low corner
            // therefore takes the file's maximum X and the high corner its minimum.
            const glm::vec3 low =
                mirrored({accessor.maxValues[0], accessor.minValues[1], accessor.minValues[2]});
            const glm::vec3 high =
                mirrored({accessor.minValues[0], accessor.maxValues[1], accessor.maxValues[2]});
            if (usable_position(low) && usable_position(high)) {
                grow_bounds(low);
                grow_bounds(high);
                // The two grow_bounds calls have already counted 2 vertices, so 36 indices add 34
                // and the total matches what the full read would give.
                mesh.vertex_count += indices.size() - 2;
                return true;
            }
        }
        for (uint32_t i : indices) {
            const glm::vec3 p = mirrored(glm::vec3(positions.element(i)));
            if (!usable_position(p))
                return reader.fail(field + ".POSITION",
                                   "holds a value that is not a number or is beyond 100 km");
            grow_bounds(p);
        }
        return true;
    }

    const glm::vec4 factor = base_colour(reader.gltf, primitive.material);
    // A mesh keeps a single texture name, that of its first primitive that has one.
    if (mesh.texture.empty()) mesh.texture = texture_name(reader.gltf, primitive.material);
    mesh.vertices.reserve(mesh.vertices.size() + indices.size());
    // Builds one corner with its own copy of the data. A vertex colour multiplies the material's
    // colour; one with three components has w read as 1, so the material's alpha stays.
    auto vertex = [&](uint32_t i) {
        ModelVertex v;
        v.position = mirrored(glm::vec3(positions.element(i)));
        if (has_normals) v.normal = mirrored(glm::vec3(normals.element(i)));
        if (has_uvs) v.uv = glm::vec2(uvs.element(i));
        v.colour = factor;
        if (has_colours) v.colour *= colours.element(i);
        return v;
    };
    for (size_t t = 0; t < indices.size(); t += 3) {
        // The mirror turned the winding round: put it back.
        ModelVertex a = vertex(indices[t]), b = vertex(indices[t + 2]), c = vertex(indices[t + 1]);
        if (!usable_position(a.position) || !usable_position(b.position) ||
            !usable_position(c.position))
            return reader.fail(field + ".POSITION",
                               "holds a value that is not a number or is beyond 100 km");
        // Computed from the corners in their new order, so the normal points out of the mirrored
        // face. With positions limited to 1e5, an edge component is at most 2e5 and a cross
        // component about 8e10, whose square still fits a float. A triangle with almost no area
        // has no direction of its own and gets straight up.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        const float length = glm::length(face);
        const glm::vec3 face_normal =
            length > 1e-12f && std::isfinite(length) ? face / length : glm::vec3(0, 1, 0);
        for (ModelVertex* v : {&a, &b, &c}) {
            // A missing, zero or non-finite normal is replaced by the face normal, which gives
            // flat shading; the rest are scaled to length 1. Triangles do not share vertices here,
            // so replacing one leaves its neighbours as they were.
            const float normal_length = glm::length(v->normal);
            if (!has_normals || !std::isfinite(normal_length) || normal_length < 1e-6f)
                v->normal = face_normal;
            else
                v->normal /= normal_length;
            mesh.vertices.push_back(*v);
            grow_bounds(v->position);
        }
    }
    return true;
}

// `index` must be a valid mesh index, which parse_model's loop guarantees. The primitives are all
// appended to the same ModelMesh, and the first one that fails ends the read with the mesh partly
// filled; parse_model then drops the whole model.
bool read_mesh(Reader& reader, int index, ModelMesh& mesh) {
    const tinygltf::Mesh& source = reader.gltf.meshes[index];
    mesh.name = source.name.empty() ? "mesh_" + std::to_string(index) : source.name;
    const std::string field = "meshes[" + std::to_string(index) + "]";
    if (source.primitives.empty()) return reader.fail(field, "has no primitives");
    for (size_t p = 0; p < source.primitives.size(); ++p)
        if (!read_primitive(reader, source.primitives[p],
                            field + ".primitives[" + std::to_string(p) + "]", mesh))
            return false;
    // A primitive with no vertices passes read_primitive, since 0 is a multiple of 3, so an empty
    // mesh is caught here.
    if (mesh.vertex_count == 0) return reader.fail(field, "has no triangles");
    return true;
}

// Reads a node's name, transform and mesh index; its children are added later by link_parts. A
// transform field the node does not give keeps the default of ModelPart.
bool read_part(Reader& reader, int index, ModelPart& part) {
    const tinygltf::Node& node = reader.gltf.nodes[index];
    const std::string field = "nodes[" + std::to_string(index) + "]";
    part.name = node.name.empty() ? "part_" + std::to_string(index) : node.name;
    // glTF stores matrices column by column, as glm does: element 12 goes to m[3][0], the X of the
    // translation.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = static_cast<float>(node.matrix[i]);
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        // The mirror is needed on both sides, once for the points going in and once for those
        // coming out. A translation of 2 along X becomes -2, while a scale along X keeps its sign.
        m = mirror * m * mirror;
        glm::vec3 skew;
        glm::vec4 perspective;
        // A matrix that cannot be taken apart, such as one that flattens an axis to zero, is
        // refused. Skew and perspective are only there to satisfy the call and are not kept.
        if (!glm::decompose(m, part.scale, part.rotation, part.position, skew, perspective))
            return reader.fail(field + ".matrix", "is not a usable transform");
    } else {
        if (node.translation.size() == 3)
            part.position =
                mirrored({node.translation[0], node.translation[1], node.translation[2]});
        // glm::quat takes w first, hence the index order 3, 0, 1, 2.
        if (node.rotation.size() == 4)  // glTF order x, y, z, w; the mirror flips the Y and Z turns
            part.rotation = glm::quat(
                static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                -static_cast<float>(node.rotation[1]), -static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3) part.scale = {node.scale[0], node.scale[1], node.scale[2]};
    }
    // The rotation is scaled to unit length below, so one of zero or non-finite length must be
    // refused before the division.
    const float turn = glm::length(part.rotation);
    if (!finite(part.position) || !finite(part.scale) || !std::isfinite(turn) || turn < 1e-6f)
        return reader.fail(field, "has a transform that is not a number");
    part.rotation /= turn;
    if (node.mesh >= 0) {
        if (static_cast<size_t>(node.mesh) >= reader.gltf.meshes.size())
            return reader.fail(field + ".mesh",
                               "mesh " + std::to_string(node.mesh) + " does not exist");
        part.mesh = node.mesh;
    }
    return true;
}

// Roots of the shown scene, and each part reached once at most (a file may loop its children).
bool link_parts(Reader& reader, Model& model) {
    // Needs model.parts already sized to the node count, because children are written to the part
    // with the parent's index. Roots and children are stored as those same indices.
    const auto& gltf = reader.gltf;
    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
        // A default scene that is absent or out of range falls back to the first scene.
        const size_t scene =
            gltf.defaultScene >= 0 && static_cast<size_t>(gltf.defaultScene) < gltf.scenes.size()
                ? gltf.defaultScene
                : 0;
        roots = gltf.scenes[scene].nodes;
    } else {
        // Without scenes, the roots are the nodes that no other node lists as a child. A child
        // index out of range is passed over here, and the walk below refuses it when it reaches
        // the parent.
        std::vector<bool> is_child(gltf.nodes.size(), false);
        for (const tinygltf::Node& node : gltf.nodes)
            for (int child : node.children)
                if (child >= 0 && static_cast<size_t>(child) < gltf.nodes.size())
                    is_child[child] = true;
        for (size_t i = 0; i < gltf.nodes.size(); ++i)
            if (!is_child[i]) roots.push_back(static_cast<int>(i));
    }
    std::vector<bool> seen(gltf.nodes.size(), false);
    struct Step {
        int node;
        int depth;
    };
    std::vector<Step> stack;
    for (int root : roots) {
        if (root < 0 || static_cast<size_t>(root) >= gltf.nodes.size())
            return reader.fail("scenes", "node " + std::to_string(root) + " does not exist");
        if (seen[root])
            return reader.fail("scenes", "node " + std::to_string(root) + " is listed twice");
        // Marked when it is put on the stack, not when it is taken off, so a second mention is
        // noticed at once and a loop cannot keep the walk going.
        seen[root] = true;
        model.roots.push_back(root);
        stack.push_back({root, 0});
    }
    // An explicit stack is used instead of recursion, so deep nesting in a file cannot exhaust the
    // call stack. Parts are visited last in, first out, but each children list keeps the file's
    // order.
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.depth > kMaxPartDepth) return reader.fail("nodes", "parts nest too deep");
        for (int child : gltf.nodes[step.node].children) {
            const std::string field = "nodes[" + std::to_string(step.node) + "].children";
            if (child < 0 || static_cast<size_t>(child) >= gltf.nodes.size())
                return reader.fail(field, "node " + std::to_string(child) + " does not exist");
            if (seen[child])
                return reader.fail(field, "node " + std::to_string(child) + " has two parents");
            seen[child] = true;
            model.parts[step.node].children.push_back(child);
            stack.push_back({child, step.depth + 1});
        }
    }
    return true;
}

bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                const unsigned char*, int, void*) {
    // Reports success without touching the pixels; returning false would make tinygltf refuse the
    // model.
    return true;
}

// External buffers are read only from the model's own folder, and only so much of them: a file
// naming "../../somewhere" gets nothing. Without a folder (bytes from elsewhere) nothing is read.
bool inside_folder(const std::string& file, void* folder) {
    // `folder` is the path that parse_model registers with the callbacks.
    const auto& base = *static_cast<const std::filesystem::path*>(folder);
    if (base.empty()) return false;
    // The path is normalised before it is compared. With base "data/models",
    // "data/models/sub/a.bin" becomes "sub/a.bin" and is accepted, while "data/models/../x.bin"
    // becomes "../x.bin" and is refused.
    const std::filesystem::path path = std::filesystem::path(file).lexically_normal();
    const std::filesystem::path relative = path.lexically_relative(base.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

bool file_exists(const std::string& file, void* folder) {
    std::error_code error;
    return inside_folder(file, folder) && std::filesystem::is_regular_file(file, error);
}

std::string same_path(const std::string& path, void*) {
    // Left unexpanded, so the path that inside_folder judges is the same text that is opened.
    return path;
}

bool read_whole_file(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                     void* folder) {
    std::error_code error;
    // The folder test comes first, so nothing outside the folder is even looked up. `error` is
    // tested last because file_size is what sets it.
    if (!inside_folder(file, folder) || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxModelFileBytes || error) {
        if (err) *err += "buffer file '" + file + "' is not a file beside the model\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

bool write_nothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    // tinygltf's set of callbacks includes one for writing; loading has no use for it, so any
    // write is refused.
    return false;
}

std::string first_line(const std::string& text) {
    // tinygltf may gather several lines of errors; the first one keeps a problem to a single line.
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

std::optional<Model> parse_model(std::string_view bytes, const std::string& file,
                                 const std::string& name, const std::filesystem::path& base_dir,
                                 std::vector<ContentProblem>& problems, ModelDetail detail) {
    // The list may already hold problems of other files, so success is judged by whether it has
    // grown and not by whether it is empty.
    const size_t problems_before = problems.size();
    if (bytes.size() > kMaxModelFileBytes) {
        problems.push_back(
            {file, "", "is larger than " + std::to_string(kMaxModelFileBytes >> 20) + " MiB"});
        return std::nullopt;
    }
    if (bytes.empty()) {
        problems.push_back({file, "", "is empty"});
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skip_image, nullptr);
    // A copy, because the callbacks take a non-const pointer. It must stay alive until the load
    // call below is done.
    std::filesystem::path folder = base_dir;
    loader.SetFsCallbacks({file_exists, same_path, read_whole_file, write_nothing, &folder});
    tinygltf::Model gltf;
    std::string error, warning;
    // A binary glTF file starts with these four bytes; anything else is handed over as JSON text.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool parsed = binary ? loader.LoadBinaryFromMemory(
                                     &gltf, &error, &warning, data,
                                     static_cast<unsigned int>(bytes.size()), base_dir.string())
                               : loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(),
                                                            static_cast<unsigned int>(bytes.size()),
                                                            base_dir.string());
    if (!parsed) {
        problems.push_back(
            {file, "",
             "is not a readable glTF 2.0 model: " +
                 (error.empty() ? std::string("unknown error") : first_line(error))});
        return std::nullopt;
    }

    Reader reader{gltf, file, problems, detail};
    Model model;
    model.name = name;
    // Both limits are tested before the resize calls, so the counts in a file cannot force a huge
    // allocation.
    if (gltf.nodes.size() > kMaxModelParts) {
        reader.fail("nodes", "more than " + std::to_string(kMaxModelParts) + " parts");
        return std::nullopt;
    }
    if (gltf.meshes.size() > kMaxModelParts) {
        reader.fail("meshes", "more than " + std::to_string(kMaxModelParts) + " meshes");
        return std::nullopt;
    }
    // Parts and meshes keep the numbering of the file's nodes and meshes, so child, root and mesh
    // indices can be used without translation.
    model.parts.resize(gltf.nodes.size());
    for (size_t i = 0; i < gltf.nodes.size(); ++i)
        if (!read_part(reader, static_cast<int>(i), model.parts[i])) return std::nullopt;
    if (!link_parts(reader, model)) return std::nullopt;
    model.meshes.resize(gltf.meshes.size());
    size_t vertices = 0;
    for (size_t i = 0; i < gltf.meshes.size(); ++i) {
        if (!read_mesh(reader, static_cast<int>(i), model.meshes[i])) return std::nullopt;
        vertices += model.meshes[i].vertex_count;
        // read_primitive limits each mesh by itself; this limits their sum. It is tested after
        // each mesh, so reading stops soon after the limit is passed.
        if (vertices > kMaxModelVertices) {
            reader.fail("meshes",
                        "more than " + std::to_string(kMaxModelVertices) + " vertices in all");
            return std::nullopt;
        }
    }
    const bool shows_a_mesh = std::any_of(model.parts.begin(), model.parts.end(),
                                          [](const ModelPart& p) { return p.mesh >= 0; });
    // Meshes that no node uses would never be shown, so a model holding only such meshes is
    // refused as well.
    if (!shows_a_mesh) {
        reader.fail("", "has no meshes");
        return std::nullopt;
    }
    // A last guard: any problem noted on the way refuses the model, even if the step that noted it
    // went on.
    if (problems.size() != problems_before) return std::nullopt;
    return model;
}

std::optional<Model> load_model_file(const std::filesystem::path& file,
                                     std::vector<ContentProblem>& problems, ModelDetail detail) {
    const std::string shown = file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problems.push_back({shown, "", "model file is missing"});
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, error);
    // `error` is tested first because the size means nothing when the call failed.
    if (error || size > kMaxModelFileBytes) {
        problems.push_back(
            {shown, "",
             error ? "cannot be read: " + error.message()
                   : "is larger than " + std::to_string(kMaxModelFileBytes >> 20) + " MiB"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes than the size promised means a failed read. A file of zero bytes passes here and
    // is refused by parse_model as empty.
    if (!in || static_cast<size_t>(in.gcount()) != bytes.size()) {
        problems.push_back({shown, "", "cannot be read"});
        return std::nullopt;
    }
    // The model is named after the file without its extension, "car_3.glb" giving "car_3", and the
    // file's own folder becomes the one its external buffers may come from.
    return parse_model(bytes, shown, file.stem().string(), file.parent_path(), problems, detail);
}

std::filesystem::path model_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
    const std::filesystem::path dir = data_dir / "models";
    const std::filesystem::path glb = dir / (std::string(name) + ".glb");
    std::error_code error;
    // The binary form wins when both files exist.
    if (std::filesystem::exists(glb, error)) return glb;
    const std::filesystem::path gltf = dir / (std::string(name) + ".gltf");
    if (std::filesystem::exists(gltf, error)) return gltf;
    // With neither file present the .glb path is still returned, so the caller has a path to test
    // and to name in its problem. The result is therefore no promise that the file exists.
    return glb;
}

}  // namespace vk
