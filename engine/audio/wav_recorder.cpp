#include "engine/audio/wav_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/file_read.h"

namespace engine {

namespace {

// The largest data chunk whose RIFF size still fits in 32 bits: about 6.7 hours of stereo sound.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// Low byte first, as WAV requires: 44100, or 0xAC44, is stored as 44 AC 00 00.
void PutU32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
void PutU16(unsigned char* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

// dataBytes must not exceed kMaxDataBytes, or the RIFF size would overflow.
void FillHeader(unsigned char (&h)[44], uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, WavRecorder::kChannels);
    PutU32(h + 24, WavRecorder::kSampleRate);
    PutU32(h + 28, WavRecorder::kSampleRate * WavRecorder::kChannels * 2);
    PutU16(h + 32, WavRecorder::kChannels * 2);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}

}  // namespace

std::unique_ptr<WavRecorder> WavRecorder::Open(const std::string& path, std::string& error) {
    // Only a regular file or a new name: a FIFO would hold the game until someone reads it, and a
    // device or a folder is not ours to write into.
    if (auto refused = RefusedWriteTarget(path)) {
        error = *refused;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        error = "'" + path + "' is not a file";  // it changed after the check above
        return nullptr;
    }
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        error = path + ": cannot write: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    unsigned char header[44];
    FillHeader(header, 0);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) {
        error = path + ": cannot write: " + std::strerror(errno);
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<WavRecorder>(new WavRecorder(file, path));
}

// A destructor cannot report an error, so callers who care must call Close themselves; closing
// twice does no harm.
WavRecorder::~WavRecorder() {
    std::string ignored;
    Close(ignored);
}

void WavRecorder::Write(const float* interleaved, size_t frames) {
    const size_t count = frames * kChannels;
    for (size_t i = 0; i < count; ++i) {
        // Statistics use the samples as they arrive, before clamping and fading, and go on after
        // the file is closed. Clipping counts single samples, not frames.
        const float a = std::fabs(interleaved[i]);
        if (a > stats_.peak) stats_.peak = a;
        if (a > 1.0f) ++stats_.clipped;
    }
    stats_.frames += frames;
    if (!file_) return;
    held_.insert(held_.end(), interleaved, interleaved + count);
    // The tail stays in memory because Close still has to fade it, and samples already in the file
    // are not touched again. If kTailFrames were 100, then 250 held frames would send the oldest
    // 150 out.
    const size_t keep = kTailFrames * kChannels;
    if (held_.size() > keep) {
        const size_t ready = held_.size() - keep;
        WriteSamples(held_.data(), ready);
        held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(ready));
    }
}

void WavRecorder::WriteSamples(const float* samples, size_t count) {
    if (!error_.empty()) return;
    // A block that would cross the limit is dropped whole. This keeps dataBytes_ within 32 bits,
    // which the cast in Close relies on.
    if (dataBytes_ + count * 2 > kMaxDataBytes) {
        error_ = path_ + ": the recording is longer than a WAV file can hold; it ends early";
        return;
    }
    pcm_.resize(count);
    for (size_t i = 0; i < count; ++i)
        pcm_[i] = int16_t(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    if (std::fwrite(pcm_.data(), sizeof(int16_t), count, file_) != count) {
        error_ = path_ + ": write failed: " + std::strerror(errno);
        return;
    }
    // Counted only after a complete write, so the header does not claim samples from a failed one.
    dataBytes_ += count * 2;
}

// A repeated call returns the same result as the first, since error_ is kept.
bool WavRecorder::Close(std::string& error) {
    if (!file_) {
        error = error_;
        return error_.empty();
    }
    // A linear fade over the held frames, down to exact silence on the last one.
    const size_t frames = held_.size() / kChannels;
    for (size_t f = 0; f < frames; ++f) {
        // Five frames get the gains 1, 0.75, 0.5, 0.25 and 0. A single frame is silenced, which
        // also avoids dividing by zero.
        const float gain = frames > 1 ? float(frames - 1 - f) / float(frames - 1) : 0.0f;
        for (int c = 0; c < kChannels; ++c) held_[f * kChannels + c] *= gain;
    }
    WriteSamples(held_.data(), held_.size());
    held_.clear();
    unsigned char header[44];
    FillHeader(header, uint32_t(dataBytes_));
    // Even after a write error the header is completed, so what was written stays a playable file.
    const bool headerWritten =
        std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header;
    if (!headerWritten && error_.empty()) error_ = path_ + ": cannot complete the header: " + std::strerror(errno);
    // Closing flushes buffered data and can fail on its own, so its result is checked as well. The
    // handle is cleared either way, because the stream is gone.
    if (std::fclose(file_) != 0 && error_.empty()) error_ = path_ + ": write failed: " + std::strerror(errno);
    file_ = nullptr;
    error = error_;
    return error_.empty();
}

}  // namespace engine
