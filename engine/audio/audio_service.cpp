#include "engine/audio/audio_service.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/audio/sound_clip.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

AudioService& AudioService::Install(Engine& engine, AudioOutput output) {
    if (AudioService* existing = Of(engine)) return *existing;
    AudioService& service = *engine.AddSystem<AudioService>();
    service.system_.Open(output);
    const std::string dir = (std::filesystem::path(engine.Assets().Root()) / "sounds").string();
    // LoadDirectory names a missing folder too: a game without its sounds is a damaged install. The
    // reason is kept (LoadError) for the installer to report, once.
    service.sounds_.LoadDirectory(dir, service.loadError_);
    service.lastRealtime_ = engine.GetClock().realtime;
    return service;
}

AudioService* AudioService::Of(Engine& engine) { return engine.GetSystem<AudioService>(); }

AudioService* AudioService::Current() {
    Engine* e = Engine::Current();
    return e ? Of(*e) : nullptr;
}

ClipPtr AudioService::Clip(const std::string& name) {
    if (ClipPtr clip = sounds_.Get(name)) return clip;
    // insert reports true just the first time. The "clip:" prefix keeps a sound and a group of the
    // same name from suppressing each other's warning.
    if (reported_.insert("clip:" + name).second) Log::Warning("audio: no sound named '" + name + "'");
    return nullptr;
}

MixerGroup* AudioService::Group(const std::string& name) {
    if (name.empty()) return &Mixer().Master();
    if (MixerGroup* g = Mixer().FindGroup(name)) return g;
    if (reported_.insert("group:" + name).second)
        Log::Warning("audio: no mixer group named '" + name + "'; playing through Master");
    return &Mixer().Master();
}

bool AudioService::StartRecording(const std::string& path, std::string& error) {
    return system_.StartRecording(path, error);
}

bool AudioService::StopRecording(std::string& error) {
    RecordingStats stats;
    const bool ok = system_.StopRecording(stats, error);
    char peak[32] = "silent";
    // The logarithm of 0 is minus infinity, so a zero peak stays "silent". A peak of 1 reads 0.0
    // dBFS and one of 0.5 reads -6.0.
    if (stats.peak > 0.0f) std::snprintf(peak, sizeof peak, "peak %.1f dBFS", 20.0 * std::log10(double(stats.peak)));
    char line[160];
    std::snprintf(line, sizeof line, "audio: recorded %.2f s, %s, %llu samples clipped",
                  double(stats.frames) / AudioSystem::kSampleRate, peak,
                  static_cast<unsigned long long>(stats.clipped));
    if (ok) Log::Info(line);
    return ok;
}

void AudioService::OnFrameEnd(Engine& engine) {
    const double now = engine.GetClock().realtime;
    if (lastRealtime_ >= 0.0 && now > lastRealtime_) system_.Advance(now - lastRealtime_);
    lastRealtime_ = now;
#ifdef __EMSCRIPTEN__
    // One thread in the browser: the music is rendered ahead between frames, a few milliseconds a
    // frame, instead of a whole tune in the frame that first plays it.
    sounds_.RenderMusicBetweenFrames(std::chrono::milliseconds(6));
#endif
}

// A clip once found is kept, which spares later calls the lookup. A miss is not remembered, so the
// name is tried again on each call.
ClipPtr SoundClip::Resolve() const {
    if (clip_ || name_.empty()) return clip_;
    if (AudioService* service = AudioService::Current()) clip_ = service->Clip(name_);
    return clip_;
}

}  // namespace engine
