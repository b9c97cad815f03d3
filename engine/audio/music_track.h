#pragma once
// A tune from note data: a tempo and, per voice, a line of notes ("C4/1 E4/0.5 r/1 | G#3/2") that may
// repeat. Voices play together; the track is as long as its longest voice. A looping track wraps the
// ringing tails of its last notes into its first beats, so the loop point has no gap or click.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_voice.h"

namespace engine {

struct MusicNote {
    int midi = -1;  // -1 is a rest; 69 is A4 (440 Hz)
    float beats = 1.0f;
};

struct MusicVoice {
    Waveform waveform = Waveform::Triangle;
    float volume = 0.5f;
    Envelope envelope{0.01f, 0.1f, 0.7f, 0.1f};
    float duty = 0.5f;
    float lowpass = 0.0f;
    float highpass = 0.0f;
    float pan = 0.0f;   // −1 left, 0 centre, 1 right: the far channel gives way, nothing cancels
    float gate = 0.9f;  // fraction of a note's beats it sounds before its release
    int repeat = 1;
    std::vector<MusicNote> notes;
};

struct MusicDefinition {
    std::string name;
    float tempo = 90.0f;  // beats per minute
    float volume = 1.0f;  // over 1 drives the tune into a limiter that holds it under −1 dBTP
    bool loop = true;
    std::vector<MusicVoice> voices;
};

// Reads "C4/1", "F#3/0.5", "Bb2/2" or "r/1". On failure returns false and says why in `error`.
bool ParseNote(std::string_view token, MusicNote& note, std::string& error);
double MidiToFrequency(int midi);
double MusicLengthSeconds(const MusicDefinition& music);
// The frames and channels of the clip RenderMusic makes, worked out from the notes alone.
size_t MusicFrames(const MusicDefinition& music);
int MusicChannels(const MusicDefinition& music);
// A silent clip as long as the rendered track and of its channels, made without rendering a note.
ClipPtr MusicOutline(const MusicDefinition& music);
// How many music renders this process has begun, for tests that a run renders none.
size_t MusicRendersBegun();

// Clip at 44100 Hz, clamped to [-1, 1]: stereo when any voice is panned away from the centre, else mono.
ClipPtr RenderMusic(const MusicDefinition& music);

// The same render a share at a time, for a build with one thread (the browser's), where a whole
// tune in one frame would stall the game for a third of a second: Step renders notes (then limits
// the track in blocks) until its budget is spent, Take finishes what is left. The clip is the one
// RenderMusic makes, sample for sample.
class MusicRender {
public:
    explicit MusicRender(const MusicDefinition& music);
    ~MusicRender();
    MusicRender(const MusicRender&) = delete;
    MusicRender& operator=(const MusicRender&) = delete;

    // True once everything is rendered (Take then only wraps the samples).
    bool Step(std::chrono::steady_clock::duration budget);
    ClipPtr Take();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
