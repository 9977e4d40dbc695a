// The cost of the saved-progress store the scripts call at the moment of use: a read is a cache
// hit, a write is one committed transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder under /tmp holding the game's usual few dozen keys.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "vk_prefs_bench_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        opened_ = vk::open_pref_store(dir_ / "prefs.db");
        for (int i = 0; i < 60; ++i)
            store().set_int("key_" + std::to_string(i), i);
        store().set_int("total_coins", 10);
        store().set_string("stars_value1", std::string(61, '0'));
    }
    ~BenchStore() {
        opened_.store.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    vk::PrefStore& store() { return *opened_.store; }
    bool persistent() const { return opened_.persistent; }

  private:
    fs::path dir_;
    vk::OpenedPrefStore opened_;
};

void BM_GetIntHit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent()) state.SkipWithError("store is not on disk");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store().get_int("total_coins"));
}
BENCHMARK(BM_GetIntHit);

void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent()) state.SkipWithError("store is not on disk");
    int coins = 0;
    for (auto _ : state)
        bench.store().set_int("total_coins", ++coins);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent()) state.SkipWithError("store is not on disk");
    // Every write must change the text: SQLite skips rewriting an identical row, which would make
    // the commit nearly free.
    std::string stars(61, '0');
    size_t i = 0;
    for (auto _ : state) {
        stars[1 + i % 30] = static_cast<char>('1' + i / 30 % 3);
        ++i;
        bench.store().set_string("stars_value1", stars);
    }
}
BENCHMARK(BM_SetString);

void BM_Flush(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent()) state.SkipWithError("store is not on disk");
    int coins = 0;
    for (auto _ : state) {
        bench.store().set_int("total_coins", ++coins);
        bench.store().flush();
    }
}
BENCHMARK(BM_Flush);

}  // namespace
