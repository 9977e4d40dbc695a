// Singleton<T>: one run-wide instance of a script class, kept by the running engine (a new engine
// starts without one).
//
// An access while no live instance is held looks at the scripts of type T in the loaded scenes:
//   exactly one: it becomes the instance, and its node takes T's name;
//   more than one: an error line is written and all their nodes are destroyed, then as for none;
//   none: a new node named after T is made with a T on it and kept across scenes.
//
// T supplies `static const HandlerTable& handler_table()`, whose class name is T's name.
#pragma once

#include <string>
#include <typeindex>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

template <typename T>
class Singleton : public Script {
public:
    static T* get_Instance() {
        Engine& running = *Engine::current();
        Ref<Script>& slot = running.singleton_slot(typeid(T));
        if (Script* held = slot.get()) return static_cast<T*>(held);
        const std::string name(T::handler_table().class_name());
        std::vector<T*> found = running.template find_scripts<T>();
        if (found.size() == 1) {
            slot = found.front();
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
        slot = created;
        return created;
    }

    // Stores the script when it is a T, and none otherwise.
    static void set_Instance(Script* script) {
        Engine::current()->singleton_slot(typeid(T)) = Ref<Script>(dynamic_cast<T*>(script));
    }

    static bool has_instance() {
        Engine* running = Engine::current();
        return running && running->singleton_slot(typeid(T));
    }
};

}  // namespace vk
