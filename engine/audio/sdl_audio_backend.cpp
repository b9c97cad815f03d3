#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/mix_core.h"

namespace engine {

namespace {

void MixCallback(void* user, Uint8* stream, int length) {
    auto* core = static_cast<detail::MixCore*>(user);
    core->Render(reinterpret_cast<float*>(stream), size_t(length) / (sizeof(float) * detail::MixCore::kChannels));
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool HasAlsaPlaybackDevice() {
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/snd", ec)) return false;
    for (auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("pcm", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SdlAudioBackend::CandidateDrivers() {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    if (forced && *forced) return {forced};
    std::vector<std::string> drivers;
#ifdef __EMSCRIPTEN__
    // The page's Web Audio; it starts sounding at the player's first tap or key.
    drivers.push_back("emscripten");
#endif
    // Without a sound card SDL's own default (ALSA) fails noisily, so try only what shows up here.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (Exists(std::filesystem::path(runtime) / "pipewire-0")) drivers.push_back("pipewire");
        if (Exists(std::filesystem::path(runtime) / "pulse" / "native")) drivers.push_back("pulseaudio");
    }
    if (std::getenv("PULSE_SERVER") && drivers.empty()) drivers.push_back("pulseaudio");
    if (HasAlsaPlaybackDevice()) drivers.push_back("alsa");
    drivers.push_back("dummy");
    return drivers;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(detail::MixCore& core, const std::vector<std::string>& drivers,
                                                       std::string& why) {
    const char* preset = std::getenv("SDL_AUDIODRIVER");
    const bool userChose = preset && *preset;
    why.clear();
    for (const std::string& driver : drivers) {
        if (!userChose) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        // Someone else may have started SDL audio already; then its driver is the one we get.
        const bool wasRunning = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why += (why.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            continue;
        }
        SDL_AudioSpec want{};
        want.freq = detail::MixCore::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = detail::MixCore::kChannels;
        want.samples = 1024;
        want.callback = MixCallback;
        want.userdata = &core;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the device wants, our callback stays simple.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            const char* current = SDL_GetCurrentAudioDriver();
            why += (why.empty() ? "" : "; ") + std::string(current ? current : driver) + ": " + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            if (wasRunning) break;  // we cannot switch another owner's driver
            continue;
        }
        const char* current = SDL_GetCurrentAudioDriver();
        SDL_PauseAudioDevice(device, 0);
        return std::unique_ptr<SdlAudioBackend>(
            new SdlAudioBackend(device, "sdl:" + std::string(current ? current : driver.c_str())));
    }
    if (!userChose) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (why.empty()) why = "no audio driver to try";
    return nullptr;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a callback in progress, so the mix is never used after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
