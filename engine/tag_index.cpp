/*
 * Keeps a list of nodes per tag and tests activity only at lookup, so switching a node on or off
 * needs no update here. The index stores plain pointers, so a node has to be removed under the tag
 * it was added with before it is destroyed.
 */
#include "engine/tag_index.h"

#include <algorithm>

#include "engine/scene_node.h"

namespace vk {

// Duplicates are not checked: a node added twice is listed and counted twice, and each remove()
// takes out one entry.
void TagIndex::add(SceneNode* node, std::string_view tag) {
    if (tag.empty()) return;
    auto it = nodes_by_tag_.find(tag);
    if (it == nodes_by_tag_.end()) it = nodes_by_tag_.emplace(std::string(tag), std::vector<SceneNode*>{}).first;
    it->second.push_back(node);
}

void TagIndex::remove(SceneNode* node, std::string_view tag) {
    if (tag.empty()) return;
    auto it = nodes_by_tag_.find(tag);
    if (it == nodes_by_tag_.end()) return;
    auto& nodes = it->second;
    auto found = std::find(nodes.begin(), nodes.end(), node);
    // Erasing shifts the later nodes down, which preserves tagging order.
    if (found != nodes.end()) nodes.erase(found);
    // A tag without nodes keeps no entry in the map.
    if (nodes.empty()) nodes_by_tag_.erase(it);
}

SceneNode* TagIndex::first_active(std::string_view tag) const {
    auto it = nodes_by_tag_.find(tag);
    if (it == nodes_by_tag_.end()) return nullptr;
    for (SceneNode* node : it->second)
        if (node->active_in_hierarchy()) return node;
    return nullptr;
}

std::vector<SceneNode*> TagIndex::all_active(std::string_view tag) const {
    std::vector<SceneNode*> found;
    auto it = nodes_by_tag_.find(tag);
    if (it == nodes_by_tag_.end()) return found;
    for (SceneNode* node : it->second)
        if (node->active_in_hierarchy()) found.push_back(node);
    return found;
}

// Includes inactive nodes, so it can exceed the size of all_active().
size_t TagIndex::count(std::string_view tag) const {
    auto it = nodes_by_tag_.find(tag);
    return it == nodes_by_tag_.end() ? 0 : it->second.size();
}

}  // namespace vk
