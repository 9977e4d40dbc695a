// Engine dispatch costs: messages, tag look-ups, routine resumes, spawn and destroy.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace vk {
namespace {

// Every benchmark here builds its own fixed-step Engine before its timed loop and aims at this
// script, whose handlers and routine only do an addition, so the time measured is nearly all
// dispatch. The send benchmarks reach it by handler name, the routine benchmark through
// tick_forever, and the spawn benchmark puts one on each car.
class Receiver : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("Receiver", {handler<&Receiver::add>("add"),
                                                     handler<&Receiver::ping>("ping")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void add(int amount) { total += amount; }
    void ping() { ++total; }
    // Never finishes: each resume adds one and suspends again, so a started routine costs one
    // resume per frame.
    TimedRoutine tick_forever() {
        for (;;) {
            ++total;
            co_await next_frame();
        }
    }
    int total = 0;
};

void BM_SendMessage(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    SceneNode* node = engine.create_node("target");
    node->add_script<Receiver>();
    node->add_script<Script>();
    for (auto _ : state) benchmark::DoNotOptimize(send_message(node, "add", 1));
}
BENCHMARK(BM_SendMessage);

void BM_SendMessageNoReceiver(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    SceneNode* node = engine.create_node("target");
    node->add_script<Receiver>();
    // No entry in Receiver's table has this name, so this times a look-up that misses.
    for (auto _ : state) benchmark::DoNotOptimize(send_message(node, "nobody_answers"));
}
BENCHMARK(BM_SendMessageNoReceiver);

// 10,000 nodes, a tenth of them tagged "checkPoint"; the looked-up tag's first active node is
// found after the inactive ones before it.
void BM_FindWithTag10k(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    for (int i = 0; i < 10000; ++i) {
        SceneNode* node = engine.create_node("n" + std::to_string(i));
        if (i % 10 == 0) node->set_tag("checkPoint");
        // 9999 % 10 is 9, so this node has not been tagged above: "checkPoint" stays on 1,000
        // nodes (0, 10, ... 9990) and "gamestarter" on the last one alone.
        if (i == 9999) node->set_tag("gamestarter");
    }
    const bool find_all = state.range(0) == 1;
    for (auto _ : state) {
        if (find_all)
            benchmark::DoNotOptimize(engine.find_all_with_tag("checkPoint"));
        else
            benchmark::DoNotOptimize(engine.find_with_tag("gamestarter"));
    }
}
BENCHMARK(BM_FindWithTag10k)->Arg(0)->Arg(1)->ArgName("all");

// One frame with N routines each waiting for the next frame; reported per routine resume.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    const int count = static_cast<int>(state.range(0));
    auto* receiver = engine.create_node("r")->add_script<Receiver>();
    for (int i = 0; i < count; ++i) receiver->start_routine(receiver->tick_forever());
    for (auto _ : state) engine.run_frame();
    // With 1000 routines an iteration counts as 1000 items, spreading the frame's fixed cost; with
    // 1 a single resume carries all of it.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(1)->Arg(1000);

void BM_SpawnDestroy(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    // Five nodes and five scripts per car: the root's Receiver and a plain Script on each wheel.
    Template car{"car", [](SceneNode& root) {
                     root.set_tag("Player");
                     root.add_script<Receiver>();
                     for (int i = 0; i < 4; ++i) root.create_child("wheel")->add_script<Script>();
                 }};
    for (auto _ : state) {
        SceneNode* node = engine.spawn(car, {0, 1, 0}, glm::quat(1, 0, 0, 0));
        node->destroy();
        // Timed too, so work the engine leaves to the frame after destroy() is part of the cost.
        engine.run_frame();
    }
}
BENCHMARK(BM_SpawnDestroy);

}  // namespace
}  // namespace vk
