#include "engine/audio/mix_core.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_recorder.h"

namespace engine::detail {

uint64_t MixCore::StartVoice(uint64_t owner, ClipPtr clip, std::shared_ptr<PlaybackSettings> settings,
                             bool oneShot, float volumeScale) {
    if (voices.size() >= kMaxVoices) {
        // Steal the oldest one-shot (a click nobody hears among 64 sounds) before any music or loop.
        auto victim = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.oneShot; });
        voices.erase(victim != voices.end() ? victim : voices.begin());
    }
    Voice v;
    v.id = nextVoiceId++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.settings = std::move(settings);
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    voices.push_back(std::move(v));
    return voices.back().id;
}

void MixCore::StopVoices(uint64_t owner, bool oneShotsToo) {
    std::erase_if(voices, [&](const Voice& v) { return v.owner == owner && (oneShotsToo || !v.oneShot); });
}

float MixCore::GainOf(const Voice& v) const {
    MixerGroup* group = v.settings->group.load(std::memory_order_relaxed);
    const float groupGain = group ? group->EffectiveGain() : mixer.Master().EffectiveGain();
    return std::max(0.0f, v.settings->volume.load(std::memory_order_relaxed)) * v.volumeScale * groupGain;
}

namespace {

// Where a voice's clip ends for it: a looping voice wraps, any other is finished. False when the
// voice is finished. The same steps whether the voice is heard or not, so a voice nobody hears
// ends exactly when it would have been heard ending.
bool Wrap(Voice& v, double clipFrames, bool loop) {
    if (v.position < clipFrames) return true;
    if (!loop) {
        v.finished = true;
        return false;
    }
    v.position = std::fmod(v.position, clipFrames);
    return true;
}

// Sums one voice into out, gliding its gain from lastGain to target over the block.
void Sound(Voice& v, float* out, size_t frames, float target, double rate, bool loop) {
    const AudioClip& clip = *v.clip;
    const size_t n = clip.Frames();
    // A volume change glides over one block, so a fade or a mute does not click.
    float gain = v.lastGain;
    const float step = (target - v.lastGain) / float(frames);
    const bool stereo = clip.Channels() == 2;
    for (size_t i = 0; i < frames; ++i) {
        if (!Wrap(v, double(n), loop)) break;
        const size_t i0 = size_t(v.position);
        const float frac = float(v.position - double(i0));
        const size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n);
        const float l = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * frac;
        const float r = stereo ? clip.Sample(i0, 1) + (clip.Sample(i1, 1) - clip.Sample(i0, 1)) * frac : l;
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        gain += step;
        v.position += rate;
    }
}

// Moves one voice on as Sound does, without reading a sample.
void Skip(Voice& v, size_t frames, double rate, bool loop) {
    const double n = double(v.clip->Frames());
    for (size_t i = 0; i < frames; ++i) {
        if (!Wrap(v, n, loop)) break;
        v.position += rate;
    }
}

}  // namespace

void MixCore::Render(float* out, size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    std::lock_guard lock(mutex);
    Mix(out, frames, true);
}

void MixCore::RenderUnheard(float* out, size_t frames) {
    std::lock_guard lock(mutex);
    const bool recording = recorder != nullptr;
    if (recording) std::fill(out, out + frames * kChannels, 0.0f);
    Mix(out, frames, recording);
}

void MixCore::Mix(float* out, size_t frames, bool heard) {
    bool sounded = false;
    for (Voice& v : voices) {
        const size_t n = v.clip->Frames();
        if (n == 0) {
            v.finished = true;
            continue;
        }
        const float target = GainOf(v);
        if (!v.started) {
            // A new sound starts at its level at once; ramps are only for changes while it plays.
            v.lastGain = target;
            v.started = true;
        }
        const double rate = double(std::max(0.0f, v.settings->pitch.load(std::memory_order_relaxed))) *
                            v.clip->SampleRate() / kSampleRate;
        const bool loop = !v.oneShot && v.settings->loop.load(std::memory_order_relaxed);
        // A voice held at silence for the whole block adds nothing: it only moves on.
        const bool audible = heard && (target != 0.0f || v.lastGain != 0.0f);
        if (audible) Sound(v, out, frames, target, rate, loop);
        else Skip(v, frames, rate, loop);
        sounded = sounded || audible;
        v.lastGain = target;
        // Settle the position now, so Time() and IsPlaying() tell the truth between blocks.
        if (v.position >= double(n)) {
            if (loop)
                v.position = std::fmod(v.position, double(n));
            else
                v.finished = true;
        }
    }
    std::erase_if(voices, [](const Voice& v) { return v.finished; });
    if (!heard) return;
    // The recorder sees the sum before the clamp, so it can tell how often the mix clipped.
    if (recorder) recorder->Write(out, frames);
    if (sounded)
        for (size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::detail
