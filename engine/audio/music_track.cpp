#include "engine/audio/music_track.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {
double VoiceBeats(const MusicVoice& voice) {
    double beats = 0.0;
    for (auto& n : voice.notes) beats += n.beats;
    return beats * std::max(1, voice.repeat);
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
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(music.name, stereo ? 2 : 1, rate, std::move(samples));
}

}  // namespace engine
