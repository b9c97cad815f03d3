// Cost of the saved-game format and of a crash-safe save (two flushed files and a folder flush).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"
#include "progress/LevelRecord.h"

using namespace engine::nrbf;

namespace {

nilo::LevelRecords Levels(int n) {
    nilo::LevelRecords r;
    for (int i = 0; i < n; ++i) r.push_back({3 + i, i < n / 2, i < n / 3, i, 10, i % 5, i % 4});
    return r;
}

void BM_EncodeLevels(benchmark::State& state) {
    const Entry entry(nilo::ToDictionary(Levels(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(Encode(entry));
}
BENCHMARK(BM_EncodeLevels)->Arg(1)->Arg(50)->Arg(1000);

void BM_DecodeLevels(benchmark::State& state) {
    const auto bytes = Encode(Entry(nilo::ToDictionary(Levels(static_cast<int>(state.range(0))))));
    const EntryShape shape = EntryShape::Dictionary(nilo::kLevelRecordSchema);
    for (auto _ : state) benchmark::DoNotOptimize(Decode(bytes, shape, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLevels)->Arg(1)->Arg(50)->Arg(1000);

// A whole save as the game does it after a finish: check the current entry, keep it as the
// previous copy, write the new one, flush.
void BM_SaveLevels(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nilo-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    engine::SavedGameStore store(dir);
    const auto levels = Levels(static_cast<int>(state.range(0)));
    for (auto _ : state) nilo::SaveLevelRecords(store, "levelsData", levels);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLevels)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
