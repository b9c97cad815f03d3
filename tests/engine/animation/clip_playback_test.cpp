/*
 * Plays two clips parsed from inline JSON and checks the time and pose that come out. Each test
 * gets a fresh player over the same library, picks a clip by name, moves it on with Update, then
 * reads NormalizedTime or samples the pose. The deltas are chosen so that the expected values can
 * be worked out by hand.
 */
#include "engine/animation/clip_playback.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ClipPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // In these tracks the last two numbers of a key equal the slope between the two keys, such
        // as (4 - 0) / 2 = 2 for position.x, so the values in between lie on a straight line.
        auto library = ParseClipLibrary(R"({"clips": {
            "FollowerMove": {"length": 2, "tracks": [
                {"path": "body", "property": "position.x", "keys": [[0, 0, 2, 2], [2, 4, 2, 2]]},
                {"path": "body/eye", "property": "tint.a", "keys": [[0, 1, -0.5, -0.5], [2, 0, -0.5, -0.5]]}]},
            "Spin": {"length": 1, "loop": true, "tracks": [
                {"property": "rotation", "keys": [[0, 0, 360, 360], [1, 360, 360, 360]]}]}}})",
                                        "follower.clips.json", error);
        ASSERT_TRUE(library) << error;
        player.SetLibrary(library);
    }
    float Value(const std::string& path, ClipProperty property) {
        std::vector<ClipSample> samples;
        player.Sample(samples);
        for (const auto& s : samples)
            if (s.path == path && s.property == property) return s.value;
        // Recording a failure before returning 0 keeps a missing sample from passing where 0 is
        // the expected value.
        ADD_FAILURE() << "no sample for " << path << " " << ClipPropertyName(property);
        return 0;
    }
    ClipPlayback player;
};

TEST_F(ClipPlaybackTest, PlaysForwardAndStopsAtTheEnd) {
    ASSERT_TRUE(player.SetNormalizedTime("FollowerMove", 0));
    ASSERT_TRUE(player.SetSpeed("FollowerMove", 1));
    ASSERT_TRUE(player.Play("FollowerMove"));
    player.Update(0.5f);
    EXPECT_FLOAT_EQ(player.NormalizedTime("FollowerMove"), 0.25f);
    EXPECT_FLOAT_EQ(Value("body", ClipProperty::PositionX), 1);
    EXPECT_FLOAT_EQ(Value("body/eye", ClipProperty::TintA), 0.75f);
    player.Update(5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.NormalizedTime("FollowerMove"), 1);
    EXPECT_FLOAT_EQ(Value("body", ClipProperty::PositionX), 4) << "holds the last pose";
}

TEST_F(ClipPlaybackTest, RunsBackwardsFromTheEndWithNegativeSpeed) {
    player.SetNormalizedTime("FollowerMove", 1);
    player.SetSpeed("FollowerMove", -1);
    player.Play("FollowerMove");
    // Starting at 2 s, 1.5 s at speed -1 leaves 0.5 s, where x is 0.5 * 2 = 1. The next full
    // second runs past the start and is held at 0.
    player.Update(1.5f);
    EXPECT_FLOAT_EQ(Value("body", ClipProperty::PositionX), 1);
    EXPECT_TRUE(player.IsPlaying("FollowerMove"));
    player.Update(1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.NormalizedTime("FollowerMove"), 0);
    EXPECT_FLOAT_EQ(Value("body", ClipProperty::PositionX), 0);
}

TEST_F(ClipPlaybackTest, LoopingClipWrapsAndKeepsPlaying) {
    player.Play("Spin");
    // 1.25 s in a 1 s loop leaves 0.25 s, a quarter of the way to 360.
    player.Update(1.25f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(Value("", ClipProperty::Rotation), 90, 1e-3f);
}

TEST_F(ClipPlaybackTest, PlayingAnotherClipStopsTheFirstAndUnknownNamesChangeNothing) {
    player.Play("Spin");
    player.Play("FollowerMove");
    EXPECT_FALSE(player.IsPlaying("Spin"));
    EXPECT_TRUE(player.IsPlaying("FollowerMove"));
    EXPECT_FALSE(player.Play("Missing"));
    EXPECT_FALSE(player.SetSpeed("Missing", 2));
    EXPECT_EQ(player.CurrentClip(), "FollowerMove");
}

TEST_F(ClipPlaybackTest, StoppedPlayerDoesNotAdvance) {
    player.Play("FollowerMove");
    player.Stop();
    player.Update(1);
    EXPECT_FLOAT_EQ(player.NormalizedTime("FollowerMove"), 0);
}

}  // namespace
}  // namespace engine
