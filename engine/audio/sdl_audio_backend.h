#pragma once
// The SDL audio device, mixing in SDL's callback. Opening never ends the game: it tries the drivers
// that can work here and reports why none did, and the caller falls back to the null backend.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {
namespace detail {
struct MixCore;
}

class SdlAudioBackend final : public AudioBackend {
public:
    // The drivers worth trying, in order: SDL_AUDIODRIVER alone when the user set it; otherwise the
    // sound servers and ALSA that this machine shows signs of, then "dummy".
    static std::vector<std::string> CandidateDrivers();

    // nullptr with `why` set when no driver in `drivers` opens a device. When SDL_AUDIODRIVER was
    // unset it is left naming the driver that worked (or "dummy"), so later SDL starts agree.
    static std::unique_ptr<SdlAudioBackend> Open(detail::MixCore& core, const std::vector<std::string>& drivers,
                                                 std::string& why);
    ~SdlAudioBackend() override;

    const std::string& Name() const override { return name_; }
    bool PullsOnItsOwn() const override { return true; }

private:
    SdlAudioBackend(unsigned device, std::string name) : device_(device), name_(std::move(name)) {}
    unsigned device_;
    std::string name_;
};

}  // namespace engine
