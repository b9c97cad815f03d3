// Level 1 played up to its raised island as a player does: row-one platforms laid by taps over the
// first gap, then a jump onto the island early, late (into its side) or not at all. The world scrolls
// toward her and she keeps her x, so the island's side carries her back once her front meets it;
// here that push is measured step by step, and the sign of it (the bump mark at the side, once per
// contact, and the line asking for a jump when she ran into it) is checked where the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/LevelManager.h"
#include "level/PlatformSet.h"
#include "level/SideBump.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "scenarios/fixed_ground.h"
#include "support/hosted_game.h"
#include "ui/PlayNotice.h"

namespace {

using testsupport::GroundBox;

struct Approach {
    const char* what;
    std::optional<float> jumpAt;  // her front this far before the island's side; none: no jump
    int bumps;                    // marks shown
    bool toldToJump;              // the line over the level asks for a jump
    bool landsOnTop;
};

class SideBumpRun : public ::testing::TestWithParam<Approach> {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Open("Level 1"));
        ASSERT_TRUE(game_.UntilLevelStart(600));
        lm_ = nilo::LevelManager::singleton;
        nilo_ = Engine().FindComponent<nilo::PlatformerCharacter2D>();
        cursor_ = Engine().FindComponent<nilo::PlatformPlacerUI>();
        bump_ = Engine().FindComponent<nilo::SideBump>();
        notice_ = Engine().FindComponent<nilo::PlayNotice>();
        ASSERT_TRUE(notice_);
        ASSERT_TRUE(nilo_ && cursor_ && cursor_->platformSet);
        ASSERT_TRUE(bump_) << "the level has nothing that shows a side stopping her";
        bump_->OnBumped.Add(this, 1, [this](engine::Vec3 at) {
            bumpsAt_.push_back(at);
            // Where the side is and how far up she is at that moment.
            const GroundBox side = Island();
            if (std::fabs(at.x - side.left) > 0.05f || at.y < Feet() - 0.01f || at.y > side.top + 0.01f)
                ADD_FAILURE() << "the mark stands at (" << at.x << ", " << at.y << "), the side at " << side.left
                              << " from her feet at " << Feet() << " up to " << side.top;
        });
        // The first ground of the level's own that stands higher than the ground she starts on.
        const float startTop = Feet() + 0.05f;
        for (engine::BoxCollider2D* c : Engine().FindComponents<engine::BoxCollider2D>()) {
            const engine::SceneObject& o = c->Object();
            if (c->IsTrigger() || o.Tag() != nilo::GlobalParams::TAG_PLATFORMS || o.GetComponent<nilo::Platform>()) continue;
            const GroundBox g = testsupport::BoxOf(o);
            if (g.top > startTop + 0.5f && g.left > X() && (!island_ || g.left < testsupport::BoxOf(island_->Object()).left))
                island_ = c;
        }
        ASSERT_TRUE(island_) << "Level 1 has a raised island to jump onto";
    }
    void TearDown() override {
        if (bump_) bump_->OnBumped.RemoveAll(this);
    }

    engine::Engine& Engine() { return game_.Engine(); }
    float X() const { return nilo_->GetTransform().Position().x; }
    float Feet() const { return nilo_->GetComponent<engine::BoxCollider2D>()->Bounds().y; }
    float Front() const {
        const engine::Rect r = nilo_->GetComponent<engine::BoxCollider2D>()->Bounds();
        return r.x + r.w;
    }
    GroundBox Island() const { return testsupport::BoxOf(island_->Object()); }
    float MarkAlpha() {
        for (engine::SpriteRenderer* s : bump_->Object().GetComponentsInChildren<engine::SpriteRenderer>()) return s->color.a;
        return 0;
    }
    // A tap on the first row's offer whenever the path ends close ahead of her and short of the
    // island: her path to it is laid, as a player lays it.
    void LayTheWayToTheIsland() {
        if (cursor_->currentXPosition > X() + 5 || cursor_->currentXPosition > Island().left - 0.5f) return;
        const nilo::PlatformSet::Queue* q = cursor_->platformSet->GetList(1);
        if (!q || q->empty()) return;
        if (auto* offer = q->front().Get()->GetComponent<nilo::Platform>(); offer && offer->IsSelectable()) offer->OnTapped();
    }

    testsupport::HostedGame game_;
    nilo::LevelManager* lm_ = nullptr;
    nilo::PlatformerCharacter2D* nilo_ = nullptr;
    nilo::PlatformPlacerUI* cursor_ = nullptr;
    nilo::SideBump* bump_ = nullptr;
    nilo::PlayNotice* notice_ = nullptr;
    engine::BoxCollider2D* island_ = nullptr;
    std::vector<engine::Vec3> bumpsAt_;
};

TEST_P(SideBumpRun, ASideCarriesHerBackAtTheWorldsPaceAndShowsABumpWhereSheMeetsIt) {
    const Approach& a = GetParam();
    SCOPED_TRACE(a.what);
    const float home = X();
    bool jumped = false;
    bool markSeen = false;
    bool toldToJump = false;
    float lowestX = home;
    float worstExtraPush = 0;  // back beyond the world's own scroll in one step
    int touchedSteps = 0;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        LayTheWayToTheIsland();
        const GroundBox before = Island();
        const float x = X();
        const bool touching = std::fabs(Front() - before.left) < 0.03f && Feet() < before.top - 0.02f;
        if (a.jumpAt && !jumped && before.left - Front() < *a.jumpAt) {
            engine::VirtualButtons::Press("Jump");
            jumped = true;
        } else {
            engine::VirtualButtons::Release("Jump");
        }
        Engine().RunFrame(1.0 / 60);
        const float scrolled = before.left - Island().left;
        if (touching && scrolled > 0) ++touchedSteps;
        worstExtraPush = std::max(worstExtraPush, (x - X()) - scrolled);
        lowestX = std::min(lowestX, X());
        if (!bumpsAt_.empty() && MarkAlpha() > 0.5f) markSeen = true;
        if (notice_ && notice_->Showing() == notice_->sideKey) toldToJump = true;
        if (a.landsOnTop && nilo_->m_Grounded() && Feet() > Island().top - 0.05f) break;
        if (!a.jumpAt && X() < home - 2) break;
    }
    EXPECT_EQ(static_cast<int>(bumpsAt_.size()), a.bumps) << "one mark for each time she meets the side";
    EXPECT_EQ(toldToJump, a.toldToJump) << "a jump is asked for when she runs into the side, not when a jump meets it";
    if (a.bumps > 0) {
        ASSERT_FALSE(bumpsAt_.empty());
        EXPECT_GT(touchedSteps, 0);
        EXPECT_TRUE(markSeen) << "the mark shows";
        EXPECT_LT(lowestX, home - 0.1f) << "the side carried her back";
    } else {
        EXPECT_EQ(touchedSteps, 0);
        EXPECT_GT(lowestX, home - 0.01f) << "a jump in time is not pushed back";
    }
    // Nothing but the scrolling moves her back: the side gives her no shove of its own.
    EXPECT_LT(worstExtraPush, 0.002f);
    if (a.landsOnTop) {
        EXPECT_TRUE(nilo_->m_Grounded() && Feet() > Island().top - 0.05f) << "she ends on the island";
    }
}

const Approach kApproaches[] = {
    {"a jump in time", 0.8f, 0, false, true},
    {"a late jump, into the island's side", 0.05f, 1, false, true},
    {"no jump: she runs into the side", std::nullopt, 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Level1, SideBumpRun, ::testing::ValuesIn(kApproaches),
                         [](const ::testing::TestParamInfo<Approach>& info) {
                             return std::string(info.index == 0 ? "InTime" : info.index == 1 ? "Late" : "NoJump");
                         });

}  // namespace
