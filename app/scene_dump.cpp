/*
 * Writes scenes as indented text by walking each tree depth first, a parent before its children.
 * Root nodes start at depth 1, which sets them two spaces in under the scene's heading line.
 */
#include "app/scene_dump.h"

#include <cstdio>

#include "engine/engine.h"

namespace vk {

namespace {

void dump_node(const SceneNode& node, int depth, std::ostream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.name();
    if (!node.tag().empty()) out << "  tag=" << node.tag();
    out << "  layer=" << node.layer();
    out << (node.active_self() ? "  active" : "  inactive");
    // Tells a node that is switched off itself from one that is on but hidden by an ancestor.
    if (node.active_self() && !node.active_in_hierarchy()) out << " (parent inactive)";
    const glm::vec3 p = node.local_position();
    char position[96];
    // %g drops trailing zeros, so 1.50 prints as 1.5.
    std::snprintf(position, sizeof position, "  pos=(%g, %g, %g)", p.x, p.y, p.z);
    out << position;
    if (node.script_count() > 0) {
        out << "  [";
        for (size_t i = 0; i < node.script_count(); ++i)
            out << (i ? ", " : "") << node.script(i)->class_name();
        out << "]";
    }
    out << '\n';
    // Children of inactive nodes are listed too.
    for (size_t i = 0; i < node.child_count(); ++i)
        dump_node(*node.child(i), depth + 1, out);
}

}  // namespace

void dump_scene(const Scene& scene, std::ostream& out) {
    out << "scene '" << scene.name() << "' (" << scene.root_count() << " root nodes)\n";
    for (size_t i = 0; i < scene.root_count(); ++i)
        dump_node(*scene.root(i), 1, out);
}

void dump_scenes(Engine& engine, std::ostream& out) {
    dump_scene(engine.active_scene(), out);
    // Skipped when empty, so no heading appears without nodes under it.
    if (engine.kept_scene().root_count() > 0) dump_scene(engine.kept_scene(), out);
}

}  // namespace vk
