/*
 * Moves clips between WAV files and memory. Loading reads the whole file, lets SDL decode it,
 * converts the result to float at the clip rate and wraps it in a new clip. Saving goes the other
 * way without SDL, writing a 44-byte header and then 16-bit samples. Both report failure through
 * the error string, and loading frees SDL's buffer on each path that received one.
 */
#include "engine/audio/wav_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/file_read.h"

namespace engine {

ClipPtr LoadWav(const std::string& path, std::string& error) {
    // Read through the bounded reader first: SDL would wait on a FIFO and read a device forever.
    std::vector<std::uint8_t> file;
    std::string why;
    if (ReadRegularFile(path, kMaxAssetFileSize, file, why) != FileReadStatus::Ok) {
        error = why;
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The memory reader does not copy, so file must live until this call returns. The 1 makes SDL
    // close the reader whether or not decoding succeeds.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &spec, &buffer, &length)) {
        error = path + ": not a WAV file we can read (" + std::string(SDL_GetError()) + ")";
        return nullptr;
    }
    if (spec.channels < 1 || spec.channels > 2) {
        SDL_FreeWAV(buffer);
        error = path + ": " + std::to_string(spec.channels) + " channels; only mono and stereo are supported";
        return nullptr;
    }

    SDL_AudioCVT cvt;
    // A negative result is an error, and 0 means that the data already fits. The channel count is
    // the same on both sides, so only format and rate can change.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          AudioClip::kSampleRate) < 0) {
        SDL_FreeWAV(buffer);
        error = path + ": cannot convert WAV: " + SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, and its intermediate steps may need len_mult times the input size.
    std::vector<Uint8> work(size_t(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = path + ": cannot convert WAV: " + SDL_GetError();
        return nullptr;
    }
    // len_cvt is set by the conversion, so it counts only if one ran.
    const int bytes = cvt.needed ? cvt.len_cvt : int(length);
    // The division drops an incomplete sample at the end: 10 bytes give 2 floats.
    std::vector<float> samples(size_t(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), spec.channels,
                                       AudioClip::kSampleRate, std::move(samples));
}

bool SaveWav(const AudioClip& clip, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = path + ": cannot write";
        return false;
    }
    auto u32 = [&](uint32_t v) {
        // Bytes are split by shifting, so the file is little-endian on any host.
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        out.write(reinterpret_cast<const char*>(b), 2);
    };
    const uint32_t dataBytes = uint32_t(clip.Samples().size() * 2);
    const uint16_t channels = uint16_t(clip.Channels());
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 of header minus 8 is 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(uint32_t(clip.SampleRate()));
    // Bytes per second; 44100 Hz stereo gives 176400.
    u32(uint32_t(clip.SampleRate()) * channels * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Without the clamp, 1.5 would scale to 49151 and wrap to -16385, a loud click.
    for (float s : clip.Samples()) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // Stream errors stick, so one test here speaks for the writes above.
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace engine
