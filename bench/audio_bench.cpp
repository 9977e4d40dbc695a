// The pitch effect runs on the audio thread for every engine sound, once per device buffer
// (1024 stereo frames, about 23 ms): it must stay a tiny fraction of that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/audio/pitch_resampler.h"

namespace vk {
namespace {

void BM_PitchEffectOneDeviceBuffer(benchmark::State& state) {
    // One second of a stereo loop at 44.1 kHz, as the mixer holds the engine sound.
    std::vector<int16_t> loop(44100 * 2);
    for (size_t i = 0; i < loop.size(); ++i)
        loop[i] = static_cast<int16_t>(10000 * std::sin(i * 0.01));
    std::vector<int16_t> out(1024 * 2);
    ResampleCursor cursor;
    const float pitch = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        resample_linear(loop, 2, pitch, true, cursor, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PitchEffectOneDeviceBuffer)->Arg(50)->Arg(100)->Arg(173)->Arg(250);

}  // namespace
}  // namespace vk
