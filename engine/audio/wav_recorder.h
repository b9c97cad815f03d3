#pragma once
// Writes the mix, block by block as it is rendered, into a 16-bit stereo WAV file (--audio-out), so
// anyone can listen to a run and measure it. The last block is held back and faded out when the
// recording closes, so a run that stops mid-note does not end on a click. It also keeps the figures
// worth knowing about a recording: its length, its peak and how many samples went past full scale.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RecordingStats {
    uint64_t frames = 0;
    float peak = 0.0f;     // largest |sample| before clamping, so 1.2 means the mix clipped
    uint64_t clipped = 0;  // samples (per channel) outside [−1, 1], written clamped
};

class WavRecorder {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    // Frames held back for the closing fade: about 23 ms.
    static constexpr size_t kTailFrames = 1024;

    // Creates (or truncates) the file and writes a header; nullptr with `error` naming the file.
    static std::unique_ptr<WavRecorder> Open(const std::string& path, std::string& error);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // `frames` interleaved stereo frames of the unclamped mix. After a write error it only counts.
    void Write(const float* interleaved, size_t frames);
    // Fades out and writes the held tail, completes the header and closes the file. False with
    // `error` when anything of the recording could not be written. Later calls do nothing.
    bool Close(std::string& error);

    const std::string& Path() const { return path_; }
    const RecordingStats& Stats() const { return stats_; }

private:
    WavRecorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void WriteSamples(const float* samples, size_t count);

    std::FILE* file_;
    std::string path_;
    std::vector<float> held_;  // the newest frames, not yet written
    std::vector<int16_t> pcm_;
    uint64_t dataBytes_ = 0;
    std::string error_;
    RecordingStats stats_;
};

}  // namespace engine
