#pragma once
// Where the mixed audio goes. A device backend pulls blocks on its own thread; the null backend has
// no device and is driven by the engine's clock (AudioSystem::Advance), so a headless run mixes
// exactly the audio its frames stand for and tests can pull and inspect blocks.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "sdl:pulseaudio", "sdl:dummy", "null".
    virtual const std::string& Name() const = 0;
    // True when a device thread pulls the mix; false when the engine's clock must drive it.
    virtual bool PullsOnItsOwn() const = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    const std::string& Name() const override { return name_; }
    bool PullsOnItsOwn() const override { return false; }

private:
    std::string name_ = "null";
};

}  // namespace engine
