#pragma once
// The engine's audio: one audio system (mixer, voices, backend) and the game's sound library,
// installed into the engine as a system. Each frame end it moves a clock-driven mix on by the real
// time that passed, so in headless runs sounds start and end in step with the virtual clock.
//
// Start-up (app):  AudioService& audio = AudioService::Install(engine, AudioOutput::Device);
//                  if (!audio.LoadError().empty()) { ...report and exit... }
// Headless runs and tests use AudioOutput::Null (the default).
#include <set>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine_system.h"

namespace engine {

class AudioSource;

class AudioService : public EngineSystem {
public:
    // Adds the service unless the engine has one, opens the output (never fatal) and loads the
    // definitions in the assets' sounds folder; a bad file is logged and kept in LoadError().
    static AudioService& Install(Engine& engine, AudioOutput output = AudioOutput::Null);
    static AudioService* Of(Engine& engine);
    // Of the running engine; null without one.
    static AudioService* Current();

    AudioSystem& System() { return system_; }
    AudioMixer& Mixer() { return system_.Mixer(); }
    SoundLibrary& Sounds() { return sounds_; }
    const std::string& LoadError() const { return loadError_; }

    // The named clip, or null; an unknown name is logged once per name.
    ClipPtr Clip(const std::string& name);
    // The named mixer group, or Master for "" ; an unknown name is logged once and routes to Master.
    MixerGroup* Group(const std::string& name);

    // --audio-out: the mix of the run from now on goes into a 16-bit stereo WAV file as well.
    bool StartRecording(const std::string& path, std::string& error);
    // Completes the file and logs its length, peak and clipped samples; false with `error` when
    // the recording could not be written in full.
    bool StopRecording(std::string& error);

    void OnFrameEnd(Engine& engine) override;

private:
    AudioSystem system_;
    SoundLibrary sounds_;
    std::string loadError_;
    std::set<std::string, std::less<>> reported_;
    double lastRealtime_ = -1.0;
};

}  // namespace engine
