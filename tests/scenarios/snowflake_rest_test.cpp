// Level 1 played by taps as a player may: where a snowflake floats in the first row's band, the
// path climbs to the second row instead. The second row's platform is laid over the flake; the flake
// comes to rest on its top, where she runs through it and takes it, instead of hanging inside the
// platform out of her reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "level/LevelManager.h"
#include "level/PlatformSet.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "progress/Collectable.h"
#include "scenarios/fixed_ground.h"
#include "support/hosted_game.h"

namespace {

class SnowflakeUnderAPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Open("Level 1"));
        ASSERT_TRUE(game_.UntilLevelStart(600));
        nilo_ = Engine().FindComponent<nilo::PlatformerCharacter2D>();
        cursor_ = Engine().FindComponent<nilo::PlatformPlacerUI>();
        ASSERT_TRUE(nilo_ && cursor_ && cursor_->platformSet);
        // The first flake ahead that floats in the first row's band, at her waist as she runs there.
        const float waist = Feet() + 0.5f;
        for (nilo::Collectable* c : Engine().FindComponents<nilo::Collectable>()) {
            const engine::Vec3 at = c->GetTransform().Position();
            if (std::fabs(at.y - waist) < 0.1f && at.x > X() + 6 && (!flake_ || at.x < FlakeAt().x)) flake_ = &c->Object();
        }
        ASSERT_TRUE(flake_) << "Level 1 has a snowflake in the first row's band";
    }

    engine::Engine& Engine() { return game_.Engine(); }
    float X() const { return nilo_->GetTransform().Position().x; }
    float Feet() const { return nilo_->GetComponent<engine::BoxCollider2D>()->Bounds().y; }
    float Front() const {
        const engine::Rect r = nilo_->GetComponent<engine::BoxCollider2D>()->Bounds();
        return r.x + r.w;
    }
    engine::Vec3 FlakeAt() const { return flake_->GetTransform().Position(); }
    float FrontWidth(int height) const {
        const nilo::PlatformSet::Queue* q = cursor_->platformSet->GetList(height);
        return q && !q->empty() ? nilo::PlatformPlacerUI::GetPlatformOffset(*q->front().Get()) : 0;
    }
    // Taps the offer of that row; the platform it lays.
    engine::SceneObject* Tap(int height) {
        const nilo::PlatformSet::Queue* q = cursor_->platformSet->GetList(height);
        if (!q || q->empty()) return nullptr;
        auto* offer = q->front().Get()->GetComponent<nilo::Platform>();
        if (!offer || !offer->IsSelectable()) return nullptr;
        offer->OnTapped();
        return &offer->Object();
    }

    testsupport::HostedGame game_;
    nilo::PlatformerCharacter2D* nilo_ = nullptr;
    nilo::PlatformPlacerUI* cursor_ = nullptr;
    engine::SceneObject* flake_ = nullptr;
};

TEST_F(SnowflakeUnderAPlatform, APlatformLaidOverAFlakeLiftsItOntoItsTopWhereSheTakesIt) {
    const float home = X();
    engine::SceneObject* firstHigh = nullptr;  // the first platform of the second row
    engine::SceneObject* cover = nullptr;      // the one laid over the flake
    bool jumped = false;
    bool taken = false;
    for (int frame = 0; frame < 60 * 10 && !taken; ++frame) {
        // The path: the first row while the next one still ends short of the flake, then the second
        // row until a platform of it reaches over the flake, then the first row again.
        if (cursor_->currentXPosition < X() + 6) {
            const float flakeX = FlakeAt().x;
            engine::SceneObject* laid = nullptr;
            if (!cover && !firstHigh && cursor_->currentXPosition + FrontWidth(1) <= flakeX - 0.3f) laid = Tap(1);
            else if (!cover) {
                const float from = cursor_->currentXPosition;
                const float width = FrontWidth(2);
                laid = Tap(2);
                if (laid && !firstHigh) firstHigh = laid;
                if (laid && from < flakeX && from + width > flakeX) cover = laid;
            } else if (cursor_->currentXPosition < X() + 3) laid = Tap(1);
            (void)laid;
        }
        // A jump onto the second row in time.
        const bool jumpNow = firstHigh && !jumped && testsupport::BoxOf(*firstHigh).left - Front() < 0.8f;
        if (jumpNow) {
            engine::VirtualButtons::Press("Jump");
            jumped = true;
        } else {
            engine::VirtualButtons::Release("Jump");
        }
        Engine().RunFrame(1.0 / 60);
        taken = !flake_->ActiveSelf();
        if (X() < home - 1.5f) break;  // she was stopped: the run went wrong
    }
    ASSERT_TRUE(cover) << "a second-row platform was laid over the flake";
    if (!taken) {
        const testsupport::GroundBox b = testsupport::BoxOf(*cover);
        ADD_FAILURE() << "the flake still floats at y " << FlakeAt().y << ", under the top " << b.top
                      << " of the platform laid over it (" << b.left << ".." << b.right << ")";
    }
    EXPECT_TRUE(taken) << "she runs through the flake on the platform's top";
}

}  // namespace
