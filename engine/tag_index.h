// Tags: a tag → nodes index, so find_with_tag never walks the scene. Nodes stay in the order they
// were tagged; finding skips nodes that are not active.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class SceneNode;

class TagIndex {
public:
    void add(SceneNode* node, std::string_view tag);
    void remove(SceneNode* node, std::string_view tag);
    SceneNode* first_active(std::string_view tag) const;
    std::vector<SceneNode*> all_active(std::string_view tag) const;
    size_t count(std::string_view tag) const;

private:
    std::map<std::string, std::vector<SceneNode*>, std::less<>> nodes_by_tag_;
};

}  // namespace vk
