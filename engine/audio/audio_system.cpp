/*
 * Owns the mix core, the backend it plays through and, while recording, the WAV recorder. Open
 * swaps the backend, and on the null one Advance turns clock time into whole frames and mixes them
 * in blocks. The core's mutex guards the voice list and the recorder pointer against a device
 * thread. At shutdown the backend goes first, then the recording is closed, then the voices are
 * dropped.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/mix_core.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem() : core_(std::make_shared<detail::MixCore>()), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    backend_.reset();  // the device thread stops before the voices go
    RecordingStats stats;
    std::string error;
    if (recorder_ && !StopRecording(stats, error)) Log::Error("audio: " + error);
    StopAll();
}

AudioMixer& AudioSystem::Mixer() { return core_->mixer; }
const AudioMixer& AudioSystem::Mixer() const { return core_->mixer; }

void AudioSystem::Open(AudioOutput output) {
    // The old backend goes before a new one is opened, so the two never pull from the core at
    // once.
    backend_.reset();
    pendingFrames_ = 0.0;
    if (output != AudioOutput::Null) {
        std::string why;
        auto drivers = output == AudioOutput::Dummy ? std::vector<std::string>{"dummy"}
                                                    : SdlAudioBackend::CandidateDrivers();
        if (auto sdl = SdlAudioBackend::Open(*core_, drivers, why)) {
            Log::Info("audio: " + sdl->Name() + ", 44100 Hz stereo");
            backend_ = std::move(sdl);
            return;
        }
        Log::Warning("audio: no audio device (" + why + "); mixing without output");
    }
    backend_ = std::make_unique<NullAudioBackend>();
}

const std::string& AudioSystem::BackendName() const { return backend_->Name(); }
bool AudioSystem::DrivenByClock() const { return !backend_->PullsOnItsOwn(); }

void AudioSystem::Advance(double seconds) {
    // The negated test turns NaN away along with zero and negative times.
    if (!DrivenByClock() || !(seconds > 0.0)) return;
    pendingFrames_ += seconds * kSampleRate;
    // Whole frames only; the fraction carries over so long runs do not drift from the clock.
    size_t frames = size_t(pendingFrames_);
    // At 44100 Hz, 0.0001 s is 4.41 frames: 4 are mixed now and 0.41 waits for the next call.
    pendingFrames_ -= double(frames);
    constexpr size_t kBlock = 1024;
    scratch_.resize(kBlock * kChannels);
    // 2500 frames go as blocks of 1024, 1024 and 452, so scratch_ stays one block long however
    // much time passed.
    while (frames > 0) {
        const size_t n = frames < kBlock ? frames : kBlock;
        core_->RenderUnheard(scratch_.data(), n);
        frames -= n;
    }
}

void AudioSystem::Render(float* out, size_t frames) { core_->Render(out, frames); }

std::vector<float> AudioSystem::Pull(size_t frames) {
    std::vector<float> out(frames * kChannels);
    core_->Render(out.data(), frames);
    return out;
}

bool AudioSystem::StartRecording(const std::string& path, std::string& error) {
    if (recorder_) {
        RecordingStats ignored;
        std::string earlier;
        if (!StopRecording(ignored, earlier)) Log::Error("audio: " + earlier);
    }
    auto recorder = WavRecorder::Open(path, error);
    if (!recorder) return false;
    recorder_ = std::move(recorder);
    // The file is opened before the lock is taken, so a device thread does not wait on the disk,
    // and the core gets its raw pointer once recorder_ owns the object.
    std::lock_guard lock(core_->mutex);
    core_->recorder = recorder_.get();
    return true;
}

bool AudioSystem::StopRecording(RecordingStats& stats, std::string& error) {
    if (!recorder_) {
        error = "no recording is running";
        return false;
    }
    {
        // The device thread may be mixing; once this lock is ours it no longer sees the recorder.
        std::lock_guard lock(core_->mutex);
        core_->recorder = nullptr;
    }
    // Stats are read after Close, whether or not it worked, and before the recorder is destroyed.
    const bool ok = recorder_->Close(error);
    stats = recorder_->Stats();
    recorder_.reset();
    return ok;
}

std::vector<VoiceInfo> AudioSystem::ActiveVoices() const {
    std::lock_guard lock(core_->mutex);
    std::vector<VoiceInfo> list;
    for (auto& v : core_->voices) {
        if (!v.Live()) continue;
        MixerGroup* group = v.settings->group.load();
        // A one-shot reports loop as false whatever the shared settings say. The two pans are
        // summed and then held in range: 0.8 plus 0.5 gives 1.
        list.push_back({v.clip->Name(), group ? group->Name() : core_->mixer.Master().Name(), v.oneShot,
                        !v.oneShot && v.settings->loop.load(), v.settings->pitch.load(), core_->GainOf(v),
                        std::clamp(v.settings->pan.load() + v.pan, -1.0f, 1.0f), v.position / v.clip->SampleRate()});
    }
    return list;
}

size_t AudioSystem::ActiveVoiceCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->LiveVoices();
}

void AudioSystem::StopAll() {
    std::lock_guard lock(core_->mutex);
    core_->voices.clear();
}

}  // namespace engine
