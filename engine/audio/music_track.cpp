#include "engine/audio/music_track.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/peak_limiter.h"

namespace engine {

namespace {
double VoiceBeats(const MusicVoice& voice) {
    double beats = 0.0;
    for (auto& n : voice.notes) beats += n.beats;
    return beats * std::max(1, voice.repeat);
}
// A tune played loud (a volume over 1 drives it) is brought under the mix's ceiling the way the mix
// is, by the look-ahead limiter, instead of being clipped. A looping tune is limited as it sounds
// in a loop: the limiter first hears the tune's end, so its start is limited as it follows that.
void LimitTrack(std::vector<float>& samples, int channels, bool loop) {
    const float ceiling = float(std::pow(10.0, PeakLimiter::kCeilingDecibels / 20.0));
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.5f * ceiling) return;  // too quiet to rise past the ceiling between samples
    const size_t frames = samples.size() / size_t(channels);
    const size_t lead = loop ? std::min(frames, size_t(AudioClip::kSampleRate)) : 0;
    const size_t latency = PeakLimiter::kLatencyFrames;
    std::vector<float> work(2 * (lead + frames + latency), 0.0f);
    const size_t stride = size_t(channels);
    // The tune's last second, the tune, and (for the limiter's latency) its start again; a tune
    // that does not loop is led and followed by silence.
    for (size_t i = 0; i < lead + frames + latency; ++i) {
        if (!loop && i >= frames) break;
        const size_t f = (i + frames - lead) % frames;
        for (size_t c = 0; c < 2; ++c) work[2 * i + c] = samples[f * stride + (stride == 2 ? c : 0)];
    }
    PeakLimiter limiter;
    limiter.Process(work.data(), lead + frames + latency, AudioClip::kSampleRate);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < stride; ++c) samples[f * stride + c] = work[2 * (lead + f + latency) + c];
}

}  // namespace

bool ParseNote(std::string_view token, MusicNote& note, std::string& error) {
    const size_t slash = token.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= token.size()) {
        error = "expected NOTE/BEATS such as C4/1 or r/0.5";
        return false;
    }
    const std::string_view pitch = token.substr(0, slash);
    const std::string_view beatsText = token.substr(slash + 1);

    float beats = 0.0f;
    auto [end, ec] = std::from_chars(beatsText.data(), beatsText.data() + beatsText.size(), beats);
    if (ec != std::errc() || end != beatsText.data() + beatsText.size()) {
        error = "beats '" + std::string(beatsText) + "' is not a number";
        return false;
    }
    if (!(beats >= 1.0f / 16 && beats <= 64.0f)) {
        error = "beats " + std::string(beatsText) + " out of range [0.0625, 64]";
        return false;
    }
    note.beats = beats;

    if (pitch == "r" || pitch == "R") {
        note.midi = -1;
        return true;
    }
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = pitch[0];
    if (letter < 'A' || letter > 'G') {
        error = "unknown note name '" + std::string(1, letter) + "' (A to G, or r for a rest)";
        return false;
    }
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b')) semitone += pitch[i++] == '#' ? 1 : -1;
    if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '8') {
        error = "note '" + std::string(pitch) + "' needs one octave digit 0 to 8 (as in C4 or F#3)";
        return false;
    }
    note.midi = 12 * (pitch[i] - '0' + 1) + semitone;
    return true;
}

double MidiToFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double MusicLengthSeconds(const MusicDefinition& music) {
    double beats = 0.0;
    for (auto& v : music.voices) beats = std::max(beats, VoiceBeats(v));
    return music.tempo > 0.0f ? beats * 60.0 / music.tempo : 0.0;
}

ClipPtr RenderMusic(const MusicDefinition& music) {
    const int rate = AudioClip::kSampleRate;
    const double secondsPerBeat = 60.0 / music.tempo;
    const size_t frames = size_t(std::ceil(MusicLengthSeconds(music) * rate));
    const bool stereo = std::any_of(music.voices.begin(), music.voices.end(),
                                    [](const MusicVoice& v) { return v.pan != 0.0f; });
    std::vector<float> samples(frames * (stereo ? 2 : 1), 0.0f);
    // A stereo track renders each voice alone and lays it into the two channels at its place.
    std::vector<float> voiceSamples(stereo ? frames : 0);

    uint32_t seed = 1;
    for (auto& voice : music.voices) {
        std::vector<float>& into = stereo ? voiceSamples : samples;
        if (stereo) std::fill(voiceSamples.begin(), voiceSamples.end(), 0.0f);
        double beat = 0.0;
        for (int r = 0; r < std::max(1, voice.repeat); ++r) {
            for (auto& note : voice.notes) {
                if (note.midi >= 0) {
                    ToneParams tone;
                    tone.waveform = voice.waveform;
                    tone.frequency = tone.frequencyEnd = float(MidiToFrequency(note.midi));
                    tone.envelope = voice.envelope;
                    tone.duration = float(note.beats * secondsPerBeat * voice.gate) + voice.envelope.release;
                    tone.volume = voice.volume * music.volume;
                    tone.duty = voice.duty;
                    tone.lowpass = voice.lowpass;
                    tone.highpass = voice.highpass;
                    tone.seed = seed++;
                    RenderTone(tone, into, size_t(std::lround(beat * secondsPerBeat * rate)), music.loop, rate);
                }
                beat += note.beats;
            }
        }
        if (stereo) {
            const float pan = std::clamp(voice.pan, -1.0f, 1.0f);
            const float left = pan > 0.0f ? 1.0f - pan : 1.0f, right = pan < 0.0f ? 1.0f + pan : 1.0f;
            for (size_t i = 0; i < frames; ++i) {
                samples[2 * i] += voiceSamples[i] * left;
                samples[2 * i + 1] += voiceSamples[i] * right;
            }
        }
    }
    LimitTrack(samples, stereo ? 2 : 1, music.loop);
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(music.name, stereo ? 2 : 1, rate, std::move(samples));
}

}  // namespace engine
