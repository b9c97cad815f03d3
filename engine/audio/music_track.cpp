#include "engine/audio/music_track.h"

#include <algorithm>
#include <atomic>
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
}  // namespace

bool ParseNote(std::string_view token, MusicNote& note, std::string& error) {
    const size_t slash = token.find('/');
    // Neither side may be empty, so pitch[0] below is there to read.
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
    // Negated so that NaN, which from_chars accepts, is refused too.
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
    // Exactly one character must be left; with none, as in "C#", the first test already fails the
    // note and pitch[i] is not read.
    if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '8') {
        error = "note '" + std::string(pitch) + "' needs one octave digit 0 to 8 (as in C4 or F#3)";
        return false;
    }
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69. The lowest, Cb0, gives 11, so a pitch cannot be
    // mistaken for the rest's -1.
    note.midi = 12 * (pitch[i] - '0' + 1) + semitone;
    return true;
}

double MidiToFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double MusicLengthSeconds(const MusicDefinition& music) {
    double beats = 0.0;
    for (auto& v : music.voices) beats = std::max(beats, VoiceBeats(v));
    return music.tempo > 0.0f ? beats * 60.0 / music.tempo : 0.0;
}

size_t MusicFrames(const MusicDefinition& music) {
    return size_t(std::ceil(MusicLengthSeconds(music) * AudioClip::kSampleRate));
}

int MusicChannels(const MusicDefinition& music) {
    return std::any_of(music.voices.begin(), music.voices.end(), [](const MusicVoice& v) { return v.pan != 0.0f; })
               ? 2
               : 1;
}

ClipPtr MusicOutline(const MusicDefinition& music) {
    return AudioClip::Silent(music.name, MusicChannels(music), AudioClip::kSampleRate, MusicFrames(music));
}

namespace {
std::atomic<size_t> rendersBegun{0};
}  // namespace

size_t MusicRendersBegun() { return rendersBegun.load(); }

// Every stage after the notes goes over the whole track, so each runs a stretch of it at a time.
struct MusicRender::State {
    static constexpr size_t kStretch = 16384;  // frames (or samples) of one unit of a pass

    const MusicDefinition music;  // a copy: the render may outlive a library reloaded meanwhile
    const int rate = AudioClip::kSampleRate;
    const double secondsPerBeat;
    const size_t frames;
    const bool stereo;
    const size_t stride;
    std::vector<float> samples;
    // A stereo track renders each voice alone and lays it into the two channels at its place.
    std::vector<float> voiceSamples;
    uint32_t seed = 1;
    // Where the render stands: the stage, the voice with its repeat, note and beat, and how far a
    // pass over the track has come.
    enum class Stage { Notes, Pan, Peak, Lead, Limit, Copy, Clamp, Done } stage = Stage::Notes;
    size_t voice = 0, note = 0;
    int repeat = 0;
    double beat = 0.0;
    size_t at = 0;
    // A tune played loud (a volume over 1 drives it) is brought under the mix's ceiling the way the
    // mix is, by the look-ahead limiter, instead of being clipped. A looping tune is limited as it
    // sounds in a loop: the limiter first hears the tune's end, so its start is limited as it
    // follows that. `work` holds the tune's last second, the tune, and (for the limiter's latency)
    // its start again, in stereo; a tune that does not loop is led and followed by silence.
    float peak = 0.0f;
    size_t lead = 0, total = 0;
    std::vector<float> work;
    PeakLimiter limiter;

    explicit State(const MusicDefinition& m)
        : music(m),
          secondsPerBeat(60.0 / m.tempo),
          frames(MusicFrames(m)),
          stereo(MusicChannels(m) == 2),
          stride(stereo ? 2 : 1),
          samples(frames * stride, 0.0f),
          voiceSamples(stereo ? frames : 0) {
        ++rendersBegun;
    }

    void Next(Stage s) {
        stage = s;
        at = 0;
    }

    // One unit of work: a note, or a stretch of one pass over the track.
    void Advance() {
        switch (stage) {
            case Stage::Notes: return Notes();
            case Stage::Pan: return Pan();
            case Stage::Peak: return Peak();
            case Stage::Lead: return Lead();
            case Stage::Limit: return Limit();
            case Stage::Copy: return Copy();
            case Stage::Clamp: return Clamp();
            case Stage::Done: return;
        }
    }

    void Notes() {
        if (voice == music.voices.size()) return Next(Stage::Peak);
        const MusicVoice& v = music.voices[voice];
        if (note < v.notes.size()) return PlayNote(v, v.notes[note++]);
        note = 0;
        if (++repeat < std::max(1, v.repeat)) return;
        repeat = 0;
        beat = 0.0;
        if (stereo) return Next(Stage::Pan);
        ++voice;
    }

    void PlayNote(const MusicVoice& v, const MusicNote& n) {
        if (n.midi >= 0) {
            ToneParams tone;
            tone.waveform = v.waveform;
            tone.frequency = tone.frequencyEnd = float(MidiToFrequency(n.midi));
            tone.envelope = v.envelope;
            tone.duration = float(n.beats * secondsPerBeat * v.gate) + v.envelope.release;
            tone.volume = v.volume * music.volume;
            tone.duty = v.duty;
            tone.lowpass = v.lowpass;
            tone.highpass = v.highpass;
            tone.seed = seed++;
            RenderTone(tone, stereo ? voiceSamples : samples, size_t(std::lround(beat * secondsPerBeat * rate)), music.loop,
                       rate);
        }
        beat += n.beats;
    }

    // The voice just rendered, laid into the two channels at its place and cleared for the next.
    void Pan() {
        const float pan = std::clamp(music.voices[voice].pan, -1.0f, 1.0f);
        const float left = pan > 0.0f ? 1.0f - pan : 1.0f, right = pan < 0.0f ? 1.0f + pan : 1.0f;
        const size_t end = std::min(frames, at + kStretch);
        for (size_t i = at; i < end; ++i) {
            samples[2 * i] += voiceSamples[i] * left;
            samples[2 * i + 1] += voiceSamples[i] * right;
            voiceSamples[i] = 0.0f;
        }
        at = end;
        if (at == frames) {
            ++voice;
            Next(Stage::Notes);
        }
    }

    void Peak() {
        const size_t end = std::min(samples.size(), at + kStretch);
        for (size_t i = at; i < end; ++i) peak = std::max(peak, std::fabs(samples[i]));
        at = end;
        if (at < samples.size()) return;
        const float ceiling = float(std::pow(10.0, PeakLimiter::kCeilingDecibels / 20.0));
        // Too quiet to rise past the ceiling between samples: no limiter.
        if (peak <= 0.5f * ceiling) return Next(Stage::Clamp);
        lead = music.loop ? std::min(frames, size_t(AudioClip::kSampleRate)) : 0;
        total = lead + frames + PeakLimiter::kLatencyFrames;
        work.assign(2 * total, 0.0f);
        Next(Stage::Lead);
    }

    void Lead() {
        const size_t end = std::min(total, at + kStretch);
        for (size_t i = at; i < end; ++i) {
            if (!music.loop && i >= frames) break;
            const size_t f = (i + frames - lead) % frames;
            for (size_t c = 0; c < 2; ++c) work[2 * i + c] = samples[f * stride + (stride == 2 ? c : 0)];
        }
        at = end;
        if (at == total) Next(Stage::Limit);
    }

    void Limit() {
        const size_t n = std::min(kStretch / 4, total - at);
        limiter.Process(work.data() + 2 * at, n, AudioClip::kSampleRate);
        at += n;
        if (at == total) Next(Stage::Copy);
    }

    void Copy() {
        const size_t end = std::min(frames, at + kStretch);
        for (size_t f = at; f < end; ++f)
            for (size_t c = 0; c < stride; ++c) samples[f * stride + c] = work[2 * (lead + f + PeakLimiter::kLatencyFrames) + c];
        at = end;
        if (at < frames) return;
        work = {};
        Next(Stage::Clamp);
    }

    void Clamp() {
        const size_t end = std::min(samples.size(), at + kStretch);
        for (size_t i = at; i < end; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
        at = end;
        if (at == samples.size()) Next(Stage::Done);
    }
};

MusicRender::MusicRender(const MusicDefinition& music) : state_(std::make_unique<State>(music)) {}
MusicRender::~MusicRender() = default;

bool MusicRender::Step(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    while (state_->stage != State::Stage::Done) {
        state_->Advance();
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return state_->stage == State::Stage::Done;
}

ClipPtr MusicRender::Take() {
    while (state_->stage != State::Stage::Done) state_->Advance();
    return std::make_shared<AudioClip>(state_->music.name, state_->stereo ? 2 : 1, state_->rate,
                                       std::move(state_->samples));
}

ClipPtr RenderMusic(const MusicDefinition& music) { return MusicRender(music).Take(); }

}  // namespace engine
