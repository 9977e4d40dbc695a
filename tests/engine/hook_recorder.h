// A script that writes every hook it receives into a shared journal, for checking call order.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace vk::testing {

using Journal = std::vector<std::string>;

// Turns the hooks a script receives into lines such as "a:create" in a journal shared by several
// scripts, so that a test can compare the order of calls across them. Frames and physics steps are
// counted instead, with frames journaled on request. Named handlers either write a line or store
// their argument.
class HookRecorder : public Script {
public:
    // The table is built on the first call and then shared by all instances; handlers() gives the
    // same table through the base class.
    static const HandlerTable& handler_table() {
        static const HandlerTable table("HookRecorder",
                                        {handler<&HookRecorder::ping>("ping"),
                                         handler<&HookRecorder::add>("add"),
                                         handler<&HookRecorder::say>("say"),
                                         handler<&HookRecorder::scale>("scale")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    // The journal is not owned and must outlive the script, since on_destroy still writes to it.
    HookRecorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void on_create() override { note("create"); }
    void on_activate() override { note(first_activation() ? "activate(first)" : "activate"); }
    void before_first_frame() override { note("first_frame"); }
    // Counted but not journaled, so physics steps do not show up in an expected journal.
    void every_physics_step() override { ++physics_steps; }
    void every_frame() override {
        ++frames;
        if (record_frames) note("frame");
    }
    void after_every_frame() override {
        if (record_frames) note("after_frame");
    }
    void on_deactivate() override { note("deactivate"); }
    void on_destroy() override { note("destroy"); }

    void ping() { note("ping"); }
    void add(int amount) { total += amount; }
    void say(std::string text) { note("say " + text); }
    void scale(float factor) { last_scale = factor; }

    int frames = 0;
    int physics_steps = 0;
    int total = 0;
    float last_scale = 0.0f;
    bool record_frames = false;

private:
    void note(const std::string& what) { journal_->push_back(label_ + ":" + what); }
    Journal* journal_;
    std::string label_;
};

}  // namespace vk::testing
