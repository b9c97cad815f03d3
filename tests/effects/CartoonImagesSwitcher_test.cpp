// The cartoon's story on the real engine, from a small scene: how long a caption stays (real time,
// so also while the game stands still), each picture's particle look applied whole, and particles
// that each draw their own velocity in the picture's range.
#include <algorithm>
#include <string>

#include "effects/CartoonImagesSwitcher.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Runs the story switcher on a scene where frames[i] and props[i] describe the same picture and
// parts refer to one another by id. The fixture loads that scene and steps one frame, so each test
// begins on picture 1 with its first caption showing. From there a test moves the story on by
// letting time pass or by calling OnScreenTap. Results are read from outside: which scene objects
// are active, and which values the shared ParticleSystem now holds.
constexpr const char* kStory = R"({"objects": [
  {"id": "ui", "name": "Story", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
  {"id": "p1", "name": "Picture 1", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIImage"}]},
  {"id": "p2", "name": "Picture 2", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIImage"}]},
  {"id": "c1", "name": "Caption 1", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "one"}]},
  {"id": "c2", "name": "Caption 2", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "two"}]},
  {"id": "c3", "name": "Caption 3", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "three"}]},
  {"id": "cover", "name": "Cover", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIImage", "color": [0, 0, 0, 1]}]},
  {"id": "ps", "name": "Particles", "components": [{"type": "ParticleSystem", "startSpeed": 0, "startLifetime": 5}]},
  {"id": "story", "name": "Cartoon", "components": [{"type": "CartoonImagesSwitcher", "particle": "ps", "FaderPanel": "cover",
     "frames": [{"image": "p1", "texts": ["c1", "c2"]}, {"image": "p2", "texts": ["c3"]}],
     "props": [{"xVelocity": [1, 2], "yVelocity": [-3, -1], "particleEmissionRate": 30, "isNoiseEnabled": true, "maxParticles": 70},
               {"xVelocity": [-1, 0], "yVelocity": [0, 0], "particleEmissionRate": 5, "isNoiseEnabled": false, "maxParticles": 10}]}]}]})";

class CartoonStoryTest : public testsupport::GameFixture {
protected:
    // The frame after loading lets the story begin, and the tests read the first caption and the
    // first particle look without stepping again. A failed ASSERT here keeps gtest from running
    // the test body, so the bodies use both pointers unchecked.
    void SetUp() override {
        ASSERT_TRUE(Load(kStory));
        Frames(1);
        story = Get<CartoonImagesSwitcher>("Cartoon");
        particles = Get<engine::ParticleSystem>("Particles");
        ASSERT_TRUE(story && particles);
    }
    bool Shown(const char* name) { return Find(name) != nullptr; }  // active objects only

    CartoonImagesSwitcher* story = nullptr;
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(CartoonStoryTest, ACaptionStaysThreeAndAHalfSecondsOfRealTimeAlsoWhileTheGameStandsStill) {
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(Shown("Caption 1"));
    // 3.4 and then 3.6 seconds bracket the 3.5 second stay, which leaves room for the frame
    // already spent in SetUp.
    Seconds(3.4);
    EXPECT_TRUE(Shown("Caption 1"));
    EXPECT_FALSE(Shown("Caption 2"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("Caption 1"));
    EXPECT_TRUE(Shown("Caption 2"));
    // The scale is set through a static call, not on the fixture's engine, so it goes back to 1
    // before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(CartoonStoryTest, EachPictureAppliesItsWholeParticleLook) {
    struct Look {
        int maxParticles;
        bool noise;
        float emissionRate;
        engine::Vec2 x, y;
    };
    // The rows follow the order of props in kStory, and the two differ in every field, so a value
    // left over from picture 1 fails on picture 2.
    const Look looks[] = {{70, true, 30, {1, 2}, {-3, -1}}, {10, false, 5, {-1, 0}, {0, 0}}};
    for (int picture = 0; picture < 2; ++picture) {
        SCOPED_TRACE("picture " + std::to_string(picture + 1));
        const Look& l = looks[picture];
        EXPECT_EQ(particles->maxParticles, l.maxParticles);
        EXPECT_EQ(particles->noise, l.noise);
        EXPECT_FLOAT_EQ(particles->emissionRate, l.emissionRate);
        // Expected on for both pictures, even the second, whose y range is just zero.
        EXPECT_TRUE(particles->velocityOverLifetime);
        EXPECT_EQ(particles->velocityX, l.x);
        EXPECT_EQ(particles->velocityY, l.y);
        story->OnScreenTap();  // the first picture's second caption, then the second picture
        story->OnScreenTap();
        Frames(1);
    }
}

TEST_F(CartoonStoryTest, EachParticleDrawsItsOwnVelocityInThePicturesRange) {
    Seconds(1);
    const auto& all = particles->Particles();
    // At 30 particles a second, one second gives about 30. That is below the cap of 70, and with a
    // lifetime of 5 none has expired yet; 20 leaves some slack.
    ASSERT_GE(all.size(), 20u);
    // The starting values lie outside both ranges, so the first particle replaces all four.
    float lowX = 10, highX = -10, lowY = 10, highY = -10;
    for (const engine::Particle& p : all) {
        EXPECT_GE(p.lifetimeVelocity.x, 1.0f);
        EXPECT_LE(p.lifetimeVelocity.x, 2.0f);
        EXPECT_GE(p.lifetimeVelocity.y, -3.0f);
        EXPECT_LE(p.lifetimeVelocity.y, -1.0f);
        lowX = std::min(lowX, p.lifetimeVelocity.x), highX = std::max(highX, p.lifetimeVelocity.x);
        lowY = std::min(lowY, p.lifetimeVelocity.y), highY = std::max(highY, p.lifetimeVelocity.y);
    }
    // Half the width of each range: x spans 1 and y spans 2. One velocity shared by all particles
    // would give a spread of 0.
    EXPECT_GT(highX - lowX, 0.5f) << "the particles move alike";
    EXPECT_GT(highY - lowY, 1.0f) << "the particles move alike";
}

}  // namespace
