#include "engine/audio/mix_core.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_recorder.h"

namespace engine::detail {

uint64_t MixCore::StartVoice(uint64_t owner, ClipPtr clip, std::shared_ptr<PlaybackSettings> settings,
                             bool oneShot, float volumeScale, float pan) {
    if (voices.size() >= kMaxVoices) {
        // Make room: a voice already fading out goes first, then the oldest one-shot (a click
        // nobody hears among 64 sounds), before any music or loop.
        auto victim = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.cut; });
        if (victim == voices.end())
            victim = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.oneShot; });
        voices.erase(victim != voices.end() ? victim : voices.begin());
    }
    Voice v;
    v.id = nextVoiceId++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.settings = std::move(settings);
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.pan = pan;
    voices.push_back(std::move(v));
    return voices.back().id;
}

void MixCore::StopVoices(uint64_t owner, bool oneShotsToo) {
    for (Voice& v : voices)
        if (v.owner == owner && (oneShotsToo || !v.oneShot)) CutVoice(v.id);
}

void MixCore::CutVoice(uint64_t id) {
    for (Voice& v : voices) {
        if (v.id != id || v.cut) continue;
        v.cut = true;
        v.fadeOutLeft = kEdgeFrames;
    }
}

size_t MixCore::LiveVoices() const {
    return size_t(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.Live(); }));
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

// The voice's fade at its start, and after a cut its fade to silence, for the next frame; moves
// both on. A cut voice that has faded out is finished.
float Edge(Voice& v) {
    float edge = 1.0f;
    if (v.fadeIn < MixCore::kEdgeFrames) edge = float(++v.fadeIn) / float(MixCore::kEdgeFrames);
    if (v.cut) {
        if (v.fadeOutLeft == 0) {
            v.finished = true;
            return 0.0f;
        }
        edge *= float(--v.fadeOutLeft) / float(MixCore::kEdgeFrames);
    }
    return edge;
}

// A gentle balance: the far channel gives way, the near one stays, and the centre is both at full
// level, so a mono sum never loses a sound and a panned mono clip is as loud as a centred one.
void PanGains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = pan > 0.0f ? 1.0f - pan : 1.0f;
    right = pan < 0.0f ? 1.0f + pan : 1.0f;
}

// Sums one voice into out, gliding its gain from lastGain to target and its pan from the last
// block's over the block.
void Sound(Voice& v, float* out, size_t frames, float target, float left, float right, double rate, bool loop) {
    const AudioClip& clip = *v.clip;
    const size_t n = clip.Frames();
    // A volume change glides over one block, so a fade or a mute does not click.
    float gain = v.lastGain, l = v.lastLeft, r = v.lastRight;
    const float step = (target - v.lastGain) / float(frames);
    const float stepLeft = (left - v.lastLeft) / float(frames), stepRight = (right - v.lastRight) / float(frames);
    const bool stereo = clip.Channels() == 2;
    // A clip that ends on a sound (a WAV cut short) still ends without a jump: its last few
    // milliseconds fade, however fast it plays.
    const double endFade = rate * double(MixCore::kEdgeFrames);
    const double endFadeFrom = loop ? double(n) + 1.0 : double(n) - endFade;
    for (size_t i = 0; i < frames; ++i) {
        if (!Wrap(v, double(n), loop)) break;
        float edge = 1.0f;
        if (v.fadeIn < MixCore::kEdgeFrames || v.cut) {
            edge = Edge(v);
            if (v.finished) break;
        }
        if (v.position > endFadeFrom) edge *= float((double(n) - v.position) / endFade);
        const size_t i0 = size_t(v.position);
        const float frac = float(v.position - double(i0));
        const size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n);
        const float a = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * frac;
        const float b = stereo ? clip.Sample(i0, 1) + (clip.Sample(i1, 1) - clip.Sample(i0, 1)) * frac : a;
        out[2 * i] += a * gain * edge * l;
        out[2 * i + 1] += b * gain * edge * r;
        gain += step;
        l += stepLeft;
        r += stepRight;
        v.position += rate;
    }
}

// Moves one voice on as Sound does, without reading a sample.
void Skip(Voice& v, size_t frames, double rate, bool loop) {
    const double n = double(v.clip->Frames());
    // At the clip's own rate from a whole frame, every step adds exactly one: the steps up to the
    // clip's end (or the block's) are taken at once, to the same position and fade-in count. A cut
    // voice's fade-out ends it within a few steps: those go one by one below.
    if (rate == 1.0 && !v.cut && v.position == std::floor(v.position)) {
        double left = double(frames);
        while (left > 0) {
            if (!Wrap(v, n, loop)) return;
            const double steps = std::min(left, n - v.position);
            if (v.fadeIn < MixCore::kEdgeFrames) v.fadeIn = std::min(MixCore::kEdgeFrames, v.fadeIn + size_t(steps));
            v.position += steps;
            left -= steps;
        }
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        if (!Wrap(v, n, loop)) break;
        if (v.fadeIn < MixCore::kEdgeFrames || v.cut) {
            Edge(v);
            if (v.finished) break;
        }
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
        float left = 1.0f, right = 1.0f;
        PanGains(v.settings->pan.load(std::memory_order_relaxed) + v.pan, left, right);
        if (!v.started) {
            // A new sound starts at its level and place; its own fade-in keeps the start smooth.
            v.lastGain = target;
            v.lastLeft = left;
            v.lastRight = right;
            v.started = true;
        }
        const double rate = double(std::max(0.0f, v.settings->pitch.load(std::memory_order_relaxed))) *
                            v.clip->SampleRate() / kSampleRate;
        const bool loop = !v.oneShot && v.settings->loop.load(std::memory_order_relaxed);
        // A voice held at silence for the whole block adds nothing: it only moves on.
        const bool audible = heard && (target != 0.0f || v.lastGain != 0.0f);
        if (audible) Sound(v, out, frames, target, left, right, rate, loop);
        else Skip(v, frames, rate, loop);
        sounded = sounded || audible;
        v.lastGain = target;
        v.lastLeft = left;
        v.lastRight = right;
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
    // The limiter holds the last few milliseconds back, so it runs on until they are out.
    if (sounded || limiter.Holding()) limiter.Process(out, frames, kSampleRate);
    // The recorder sees the sum before the clamp, so it can tell whether the mix ever clipped.
    if (recorder) recorder->Write(out, frames);
    if (sounded)
        for (size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::detail
