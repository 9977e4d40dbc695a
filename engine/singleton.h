// Singleton<T>: one run-wide instance of a script class, kept in a class-wide field of T.
//
// An access while no live instance is held looks at the scripts of type T in the loaded scenes:
//   exactly one: it becomes the instance, and its node takes T's name;
//   more than one: an error line is written and all their nodes are destroyed, then as for none;
//   none: a new node named after T is made with a T on it and kept across scene changes.
//
// T supplies `static const HandlerTable& handler_table()`, whose class name is T's name.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

template <typename T>
class Singleton : public Script {
public:
    static T* get_Instance() {
        if (T* held = instance_.get()) return held;
        Engine& running = *Engine::current();
        const std::string name(T::handler_table().class_name());
        std::vector<T*> found = running.template find_scripts<T>();
        if (found.size() == 1) {
            instance_ = found.front();
            found.front()->node().set_name(name);
            return found.front();
        }
        if (found.size() > 1) {
            Log::error("You have more than one " + name +
                       " in the scene. You only need 1, it's a singleton!");
            for (T* extra : found) running.destroy(&extra->node());
        }
        SceneNode* node = running.create_node(name);
        T* created = node->add_script<T>();
        running.keep_across_scenes(node);
        instance_ = created;
        return created;
    }

    // Stores the script when it is a T, and none otherwise.
    static void set_Instance(Script* script) { instance_ = dynamic_cast<T*>(script); }

    static bool has_instance() { return static_cast<bool>(instance_); }

private:
    static inline Ref<T> instance_;
};

}  // namespace vk
