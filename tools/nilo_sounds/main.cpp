// nilo-sounds: makes every sound of the game from its definitions, prints how loud each one is and,
// given a folder, writes each as a WAV file there to listen to. For tuning the sound set.
//
//   nilo-sounds [--assets DIR] [OUT_DIR]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/loudness.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/wav_file.h"

namespace {

// Full scale (1.0) prints as 0 dB and 0.5 as about -6.0. Zero has no logarithm, so silence gets a
// floor of -144 instead of minus infinity.
double Decibels(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -144.0; }

}  // namespace

int main(int argc, char** argv) {
    std::string assets = NILO_DEFAULT_ASSET_DIR;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
            std::fprintf(arg[0] == '-' && arg != "--help" && arg != "-h" ? stderr : stdout,
                         "usage: nilo-sounds [--assets DIR] [OUT_DIR]\n");
            return arg == "--help" || arg == "-h" ? 0 : 2;
        } else {
            out = arg;
        }
    }
    engine::SoundLibrary library;
    std::string error;
    if (!library.LoadDirectory((std::filesystem::path(assets) / "sounds").string(), error)) {
        std::fprintf(stderr, "nilo-sounds: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    if (!out.empty() && !std::filesystem::create_directories(out, ec) && ec) {
        std::fprintf(stderr, "nilo-sounds: %s: cannot create: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("%-16s %8s %9s %9s %9s\n", "sound", "seconds", "peak dB", "rms dB", "LUFS");
    for (const std::string& name : library.Names()) {
        engine::ClipPtr clip = library.Get(name);
        if (!clip) continue;
        double peak = 0.0, sum = 0.0;
        for (float s : clip->Samples()) {
            peak = std::fmax(peak, std::fabs(double(s)));
            sum += double(s) * s;
        }
        const double rms = clip->Samples().empty() ? 0.0 : std::sqrt(sum / double(clip->Samples().size()));
        // As it sounds in the game: a mono clip feeds both channels.
        std::vector<float> stereo = clip->Samples();
        if (clip->Channels() == 1) {
            stereo.clear();
            for (float s : clip->Samples()) stereo.insert(stereo.end(), {s, s});
        }
        const double lufs = engine::IntegratedLoudness(stereo.data(), stereo.size() / 2, 2, clip->SampleRate());
        std::printf("%-16s %8.2f %9.1f %9.1f %9.1f\n", name.c_str(), clip->LengthSeconds(), Decibels(peak),
                    Decibels(rms), lufs);
        if (!out.empty() && !engine::SaveWav(*clip, (std::filesystem::path(out) / (name + ".wav")).string(), error)) {
            std::fprintf(stderr, "nilo-sounds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
