// Tracks rendered once a process, whichever thread asks first: the background thread's render is
// the one the frame's thread gets, and a track asked for while it renders is waited for, not made
// twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/rendered_clip_cache.h"

namespace engine {
namespace {

// Keys of their own: the cache lives as long as the test program.
std::string KeyOf(const char* test) { return std::string("rendered_clip_cache_test ") + test; }

ClipPtr Clip(const char* name) { return std::make_shared<AudioClip>(name, 1, 44100, std::vector<float>(64, 0.25f)); }

TEST(RenderedClipCache, ATrackRenderedAheadIsTheOneAskedForLaterAndIsMadeOnce) {
    std::atomic<int> renders{0};
    std::atomic<bool> release{false};
    const std::string key = KeyOf("ahead");
    RenderedClipCache::RenderAhead(key, [&] {
        ++renders;
        // Still rendering when the frame's thread asks: it must wait for this one.
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Clip("ahead");
    });
    // Give the background thread time to start the render before it is asked for.
    for (int i = 0; i < 2000 && renders == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(renders, 1);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    ClipPtr asked = RenderedClipCache::FindOrRender(key, [&] {
        ++renders;
        return Clip("made twice");
    });
    releaser.join();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Name(), "ahead");
    EXPECT_EQ(renders, 1);
    // Asked again, or queued again: the same clip, no further render.
    RenderedClipCache::RenderAhead(key, [&] { return ++renders, Clip("again"); });
    EXPECT_EQ(RenderedClipCache::FindOrRender(key, [&] { return ++renders, Clip("again"); }), asked);
    EXPECT_EQ(renders, 1);
}

TEST(RenderedClipCache, ARenderThatMakesNothingIsTriedAgainByTheNextAsker) {
    const std::string key = KeyOf("nothing");
    EXPECT_EQ(RenderedClipCache::FindOrRender(key, [] { return ClipPtr{}; }), nullptr);
    ClipPtr second = RenderedClipCache::FindOrRender(key, [] { return Clip("second"); });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "second");
}

}  // namespace
}  // namespace engine
