// Backends: SDL's dummy driver really runs the mix on its own thread, and a device that cannot be
// had is never fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

// Sets SDL_AUDIODRIVER (or clears it with nullopt) for one test and puts it back afterwards.
class DriverEnvironment {
public:
    explicit DriverEnvironment(std::optional<std::string> value) {
        // The text is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned. saved_ stays empty if the variable was not set, which the destructor reads as
        // "clear it again".
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        if (value)
            setenv("SDL_AUDIODRIVER", value->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Runs on the early return of a failed ASSERT as well, so one test's driver does not carry
    // over into the next.
    ~DriverEnvironment() {
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

TEST(AudioBackendTest, DummyDriverMixesOnItsOwnThread) {
    // Declared ahead of the system and so destroyed after it: the variable is put back only once
    // the audio system is gone.
    DriverEnvironment env(std::nullopt);
    AudioSystem system;
    system.Open(AudioOutput::Dummy);
    ASSERT_EQ(system.BackendName(), "sdl:dummy");
    EXPECT_FALSE(system.DrivenByClock());
    AudioPlayback source(&system);
    source.SetClip(audio_test::SineClip("hum", 440, 10.0));
    source.Play();
    // The device thread moves the clip on by itself; wait for it rather than for a fixed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline ends the wait if the device thread never moves the clip. The clip lasts 10 s,
    // so it cannot run out within those 5 s.
    while (source.Time() == 0.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(source.Time(), 0.0);
    // The position is already above 0, so if Advance acted here it would end up past 5.
    system.Advance(5.0);
    EXPECT_LT(source.Time(), 5.0) << "Advance leaves a device-pulled mix alone";
}

TEST(AudioBackendTest, AMissingDeviceFallsBackToAMixThatStillRuns) {
    DriverEnvironment env(std::string("no-such-driver"));
    LogCapture log;
    // The capture is in place before the system exists, so a warning from any step of opening is
    // counted.
    AudioSystem system;
    system.Open(AudioOutput::Device);
    EXPECT_EQ(system.BackendName(), "null");
    EXPECT_TRUE(system.DrivenByClock());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("no audio device")) << log.Text();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "no-such-driver") << "the user's choice is kept";

    AudioPlayback source(&system);
    source.SetClip(audio_test::SineClip("hum", 440, 1.0));
    source.Play();
    // With no device thread the position moves only by Advance, so it can be checked against an
    // exact half second.
    system.Advance(0.5);
    EXPECT_NEAR(source.Time(), 0.5, 1e-3);
}

TEST(AudioBackendTest, WithTheDriverUnsetWeChooseOneAndSetIt) {
    DriverEnvironment env(std::nullopt);
    const auto drivers = SdlAudioBackend::CandidateDrivers();
    // Calling back() on an empty vector is undefined, so the test has to stop here if there are no
    // candidates.
    ASSERT_FALSE(drivers.empty());
    EXPECT_EQ(drivers.back(), "dummy") << "the last resort always opens";

    AudioSystem system;
    // Open leaves the name of the driver it settled on in the environment, where the test reads it
    // back; env clears or restores it afterwards.
    system.Open(AudioOutput::Device);
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    // Building a std::string from a null pointer is undefined, so this check comes before the
    // search.
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(std::find(drivers.begin(), drivers.end(), std::string(chosen)), drivers.end()) << chosen;
    EXPECT_NE(system.BackendName(), "null");
}

TEST(AudioBackendTest, ReopeningSwitchesBackendsCleanly) {
    DriverEnvironment env(std::nullopt);
    AudioSystem system;
    AudioPlayback source(&system);
    source.SetClip(audio_test::SineClip("hum", 440, 10.0));
    // Looping rules out the clip's end as a reason for not playing, however long the reopening
    // takes.
    source.SetLoop(true);
    source.Play();
    // Alternating the outputs crosses the switch in both directions, and the source must keep
    // playing without another call to Play.
    for (AudioOutput o : {AudioOutput::Dummy, AudioOutput::Null, AudioOutput::Dummy, AudioOutput::Null}) {
        system.Open(o);
        EXPECT_TRUE(source.IsPlaying()) << system.BackendName();
    }
    EXPECT_EQ(system.BackendName(), "null");
}

}  // namespace
}  // namespace engine
