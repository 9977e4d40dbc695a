/*
 * Accepts a mesh only if it has whole triangles, matching list lengths and no index past the last
 * position.
 */
#include "engine/render/built_mesh.h"

namespace vk {

bool BuiltMesh::is_valid() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) return false;
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (uint32_t index : indices)
        if (index >= positions.size()) return false;
    return true;
}

}  // namespace vk
