// What audio costs: mixing a block with many voices sounding (the device callback's work), mixing
// a block of a real level at its busiest moment, and making the game's whole sound set from its
// definitions at start-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "devtools/Autoplayer.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mix_core.h"
#include "engine/audio/sound_library.h"
#include "app/host/GameHost.h"

namespace {

using namespace engine;

ClipPtr Tone(double seconds) {
    std::vector<float> s(size_t(seconds * AudioClip::kSampleRate), 0.25f);
    return std::make_shared<AudioClip>("tone", 1, AudioClip::kSampleRate, std::move(s));
}

// One 1024-frame block (23 ms of sound) with N voices: a looping tune plus N-1 pitched one-shots.
void BM_MixBlock(benchmark::State& state) {
    AudioSystem system;
    AudioPlayback music(&system), effects(&system);
    music.SetClip(Tone(30.0));
    music.SetLoop(true);
    music.SetGroup(system.Mixer().FindGroup("Music"));
    music.Play();
    effects.SetGroup(system.Mixer().FindGroup("SFX"));
    effects.SetPitch(1.3f);
    const ClipPtr effect = Tone(1000.0);  // long enough to outlast the run
    for (int i = 1; i < state.range(0); ++i) effects.PlayOneShot(effect);
    std::vector<float> block(1024 * 2);
    for (auto _ : state) {
        system.Render(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = double(system.ActiveVoiceCount());
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// One block of Level 1 as the autoplayer plays it, at the moment the most voices sound (music,
// the wind loop, effects and clicks): the same voices, put back before every block.
void BM_MixLevelBlock(benchmark::State& state) {
    const std::string data = "/tmp/nilo-bench-audio";
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.dataDir = data;  // the switches it writes stay out of the player's folder
    std::string error;
    if (!host.Start(options, error) || !host.LoadScene("Level 1", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = host.GetEngine();
    nilo::InstallAutoplayer(engine);
    auto* audio = engine::AudioService::Of(engine);
    auto core = audio->System().Core();
    std::vector<detail::Voice> busiest;
    for (int frame = 0; frame < 60 * 60 && !host.Recorder().Decided(); ++frame) {
        engine.RunFrame(1.0 / 60.0);
        std::lock_guard lock(core->mutex);
        if (core->voices.size() > busiest.size()) busiest = core->voices;
    }
    std::vector<float> block(1024 * 2);
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::lock_guard lock(core->mutex);
            core->voices = busiest;
        }
        state.ResumeTiming();
        audio->System().Render(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = double(busiest.size());
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixLevelBlock);

void BM_SynthesizeGameSounds(benchmark::State& state) {
    std::string error;
    SoundLibrary probe;
    if (!probe.LoadDirectory(std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool music = state.range(0) != 0;
    for (auto _ : state) {
        SoundLibrary library;
        library.LoadDirectory(std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds", error);
        double seconds = 0;
        for (const std::string& name : library.Names())
            if ((name.rfind("music_", 0) == 0) == music) seconds += library.Get(name)->LengthSeconds();
        benchmark::DoNotOptimize(seconds);
        state.counters["audio_seconds"] = seconds;
    }
}
BENCHMARK(BM_SynthesizeGameSounds)->Arg(0)->Arg(1)->ArgNames({"music"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
