/*
 * Finds what a pointer hits by walking the UI in the reverse of its draw order, so the first node
 * that accepts the point is the one drawn on top. Canvases are sorted, each is flattened into a
 * list of nodes, and each node is tested for taking the pointer, for its rect and for clipping.
 * From the node that passes, resolve_controls() climbs through the parents to find the button or
 * slider and the scroll view that should react.
 */
#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace vk {

namespace {

// A parent goes in before its children, and earlier siblings before later ones, so later entries
// are drawn over earlier ones. An inactive node leaves out its whole subtree.
void collect_draw_order(SceneNode* node, const SceneNode* root, std::vector<SceneNode*>& out) {
    if (!node->active_in_hierarchy()) return;
    if (node != root && node->get_script<Canvas>()) return;  // drawn as a canvas of its own
    out.push_back(node);
    for (size_t i = 0; i < node->child_count(); ++i)
        collect_draw_order(node->child(i), root, out);
}

// The first enabled T on the node, so a disabled one listed earlier does not hide an enabled one
// after it.
template <typename T>
T* enabled_script(const SceneNode& node) {
    for (T* script : node.get_scripts<T>())
        if (script->enabled()) return script;
    return nullptr;
}

// Outside a clipping scroll view, the content is hidden and so cannot be hit.
bool inside_clipping(const SceneNode& node, const SceneNode& canvas_node, glm::vec2 point) {
    // Starts at the parent, since a scroll view clips its content and not itself. Every clipping
    // view up to and including the canvas node must contain the point.
    for (const SceneNode* above = node.parent(); above; above = above->parent()) {
        const ScrollRect* scroll = enabled_script<ScrollRect>(*above);
        if (scroll && scroll->clip_content && !ui_screen_rect_of(*above).contains(point))
            return false;
        if (above == &canvas_node) break;
    }
    return true;
}

void resolve_controls(UiHit& hit, const SceneNode& canvas_node) {
    bool control_found = false;
    for (SceneNode* at = hit.node; at; at = at->parent()) {
        // The nearest button or slider wins, with the button first if one node has both. For a
        // label in a button in a scroll view, the hit holds the label as node, the button and the
        // scroll view.
        if (!control_found) {
            if ((hit.button = enabled_script<Button>(*at)))
                control_found = true;
            else if ((hit.slider = enabled_script<Slider>(*at)))
                control_found = true;
        }
        if (ScrollRect* scroll = enabled_script<ScrollRect>(*at)) {
            hit.scroll_rect = scroll;
            // Stopping here also means that a button further out than the scroll view is not found
            // from inside it.
            break;  // drags go to the nearest scroll view only
        }
        if (at == &canvas_node) break;
    }
}

}  // namespace

bool takes_pointer(const SceneNode& node) {
    const std::vector<Image*> images = node.get_scripts<Image>();
    const std::vector<Text*> texts = node.get_scripts<Text>();
    for (const Image* image : images)
        if (image->enabled() && image->raycast_target) return true;
    for (const Text* text : texts)
        if (text->enabled() && text->raycast_target) return true;
    // Where there is an image or text, it alone decides: a button whose only image has
    // raycast_target off lets the pointer through to what lies below. A control with neither takes
    // the pointer over its whole rect.
    if (!images.empty() || !texts.empty()) return false;
    return enabled_script<Button>(node) || enabled_script<Slider>(node) ||
           enabled_script<ScrollRect>(node);
}

std::vector<Canvas*> canvases_in_draw_order(Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.find_scripts<Canvas>())
        if (canvas->enabled()) canvases.push_back(canvas);
    // The sort is stable, so canvases of equal sort_order keep the order they were found in and
    // the later one is on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    return canvases;
}

std::vector<SceneNode*> ui_nodes_in_draw_order(const Canvas& canvas) {
    std::vector<SceneNode*> nodes;
    collect_draw_order(&canvas.node(), &canvas.node(), nodes);
    return nodes;
}

UiHit ui_raycast(Engine& engine, glm::vec2 screen_point) {
    const std::vector<Canvas*> canvases = canvases_in_draw_order(engine);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const SceneNode& canvas_node = (*canvas)->node();
        const std::vector<SceneNode*> nodes = ui_nodes_in_draw_order(**canvas);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (!takes_pointer(**node)) continue;
            if (!ui_screen_rect_of(**node).contains(screen_point)) continue;
            if (!inside_clipping(**node, canvas_node, screen_point)) continue;
            // The search ends at this node even if it leads to no control, so a plain image blocks
            // the buttons beneath it.
            UiHit hit;
            hit.node = *node;
            hit.canvas = *canvas;
            resolve_controls(hit, canvas_node);
            return hit;
        }
    }
    return {};
}

}  // namespace vk
