// The faint outline of each row's next platform where a tap would lay it, in a real level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/PlacementPreview.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "support/temp_dir.h"

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Open("Level 3"));
        Frames(40);  // past the start delay: the world moves
        preview = game.Engine().FindComponent<nilo::PlacementPreview>();
        cursor = game.Engine().FindComponent<nilo::PlatformPlacerUI>();
        ASSERT_TRUE(preview && cursor);
    }
    void Frames(int n) { game.Frames(n); }
    nilo::Platform* Front(int height) {
        const auto* queue = cursor->platformSet->GetList(height);
        return queue && !queue->empty() ? queue->front()->GetComponent<nilo::Platform>() : nullptr;
    }
    // Each outline stands at the cursor, at its row's height, in its front platform's world look.
    void ExpectOutlinesAtTheCursor() {
        ASSERT_FALSE(preview->Ghosts().empty());
        for (const auto& ghost : preview->Ghosts()) {
            SCOPED_TRACE("height " + std::to_string(ghost.height));
            nilo::Platform* front = Front(ghost.height);
            ASSERT_TRUE(front);
            ASSERT_TRUE(ghost.root->ActiveInHierarchy());
            const engine::Vec3 at = ghost.root->GetTransform().Position();
            EXPECT_NEAR(at.x, cursor->currentXPosition, 1e-4f);
            EXPECT_NEAR(at.y, cursor->startPosition.y + cursor->platformLevelHeight * (ghost.height - 1), 1e-4f);
            EXPECT_EQ(ghost.picture->sprite, front->mainSprite->sprite);
            EXPECT_EQ(ghost.plate->sprite, front->backgrSprite->sprite);
            EXPECT_NEAR(ghost.plate->Width(), front->PlatformSize(), 1e-4f) << "the world width, not the strip's";
            EXPECT_LE(ghost.plate->color.a, front->defaultBackgrColor.a * preview->opacity + 1e-4f);
            EXPECT_NEAR(ghost.plate->color.r, front->defaultBackgrColor.r, 1e-4f) << "the world tint, not the offer's green";
        }
    }

    testsupport::HostedGame game;
    nilo::PlacementPreview* preview = nullptr;
    nilo::PlatformPlacerUI* cursor = nullptr;
};

TEST_F(PreviewTest, EachRowsNextPlatformIsOutlinedAtTheCursorAndFollowsTaps) {
    ExpectOutlinesAtTheCursor();
    // A tap on the offer of height 2 lays it where its outline stood; the outlines move past it and
    // show the next platforms.
    nilo::Platform* offer = Front(2);
    ASSERT_TRUE(offer);
    // Any outline would do here, since the check above found them at one shared x. The position is
    // copied before the tap, as the outline moves afterwards.
    const engine::Vec3 outlined = preview->Ghosts()[0].root->GetTransform().Position();
    // Read before the tap, because laying the platform moves the cursor on past it.
    const float before = cursor->currentXPosition;
    offer->OnTapped();
    EXPECT_NEAR(offer->GetTransform().Position().x, before, 1e-4f);
    Frames(10);
    EXPECT_GT(cursor->currentXPosition, outlined.x);
    ExpectOutlinesAtTheCursor();
}

TEST_F(PreviewTest, AClosedStripHidesTheOutlinesAndARespawnBringsThemBack) {
    nilo::PlacementOccupationChecker::OnFinishDetected.Raise();
    Frames(1);
    for (const auto& ghost : preview->Ghosts()) EXPECT_FALSE(ghost.root->ActiveInHierarchy()) << ghost.height;
    auto* strip = game.Engine().FindComponent<nilo::ElementSetPlacerUI>();
    ASSERT_TRUE(strip);
    strip->OnRespawnHandler({0, 0, 0}, 1);
    Frames(1);
    ExpectOutlinesAtTheCursor();
}

}  // namespace
