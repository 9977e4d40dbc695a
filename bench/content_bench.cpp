// Content loading: every file of data/ read and checked, as the game does once at start (levels,
// environments with their prop markers, cars, the models' outlines); and one model file read
// whole, as the window does when it first draws it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "scenes/content/load_content.h"
#include "scenes/content/model_file.h"

namespace vk {
namespace {

void BM_LoadContent(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(load_content(VK_SOURCE_DATA_DIR));
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond);

void BM_LoadCarModelWhole(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::path(VK_SOURCE_DATA_DIR) / "models/car_1.glb";
    for (auto _ : state) {
        std::vector<ContentProblem> problems;
        benchmark::DoNotOptimize(load_model_file(file, problems));
    }
}
BENCHMARK(BM_LoadCarModelWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk
