// What stands behind the path in every shipped level: the floating props of the backdrop (the
// flask with its eye, the ghost, balloons and ice crystals) keep above the band she runs and
// jumps in, so nothing behind her reads as an obstacle on the path; and inside a world no two
// neighbouring levels show the same backdrop (light, which props, where they stand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/GlobalParams.h"
#include "effects/BallonAnimationStarter.h"
#include "effects/FlaskEyeAnimation.h"
#include "effects/Ghost.h"
#include "effects/Parallax.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "scenes/SceneManagerData.h"
#include "support/shipped_levels.h"
#include "support/hosted_game.h"

namespace {

// The top of the path's band: the highest row of the path lies at the start's height plus two
// levels (y 0), she stands a unit tall on it and a jump takes her about another unit up.
constexpr float kBandTop = 2.0f;

using testsupport::ShippedLevel;
using testsupport::ShippedLevels;

// One level loaded in the real game host, a few frames in.
class LoadedLevel {
public:
    explicit LoadedLevel(const std::string& name) {
        if (!game_.Open(name)) {
            error_ = name + ": not loaded";
            return;
        }
        game_.Frames(5);
        backdrop_ = game_.Engine().FindComponent<nilo::Parallax>();
        if (!backdrop_) error_ = name + ": no backdrop";
    }
    const std::string& Error() const { return error_; }
    engine::SceneObject& Backdrop() const { return backdrop_->Object(); }
    engine::Engine& Engine() { return game_.Engine(); }

private:
    testsupport::HostedGame game_;
    std::string error_;
    nilo::Parallax* backdrop_ = nullptr;
};

// Everything the backdrop draws, as a line per sprite: what, where and in which light.
std::string LookOf(const engine::SceneObject& backdrop) {
    std::ostringstream out;
    for (auto* s : backdrop.GetComponentsInChildren<engine::SpriteRenderer>()) {
        const engine::SceneObject& o = s->Object();
        const auto p = o.GetTransform().LocalPosition();
        out << o.Name() << " " << std::lround(p.x * 10) << "," << std::lround(p.y * 10) << " "
            << std::lround(s->color.r * 100) << "," << std::lround(s->color.g * 100) << ","
            << std::lround(s->color.b * 100) << "\n";
    }
    return out.str();
}

class LevelScenery : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelScenery, FloatingPropsStayAboveThePathsBand) {
    LoadedLevel level(GetParam().scene);
    ASSERT_EQ(level.Error(), "");
    std::vector<engine::SceneObject*> props;
    engine::SceneObject& backdrop = level.Backdrop();
    for (auto* c : backdrop.GetComponentsInChildren<nilo::FlaskEyeAnimation>()) props.push_back(&c->Object());
    for (auto* c : backdrop.GetComponentsInChildren<nilo::Ghost>()) props.push_back(&c->Object());
    for (auto* c : backdrop.GetComponentsInChildren<nilo::BallonAnimationStarter>()) props.push_back(&c->Object());
    for (engine::SceneObject* prop : props)
        for (auto* s : prop->GetComponentsInChildren<engine::SpriteRenderer>()) {
            const engine::Rect b = s->Bounds();
            EXPECT_GE(b.y, kBandTop) << GetParam().scene << ": " << s->Object().Name()
                                     << " reaches down to y " << b.y << ", into the path's band";
        }
}

// Every solid box she can run into is drawn where it stands: she meets a box from the left or from
// above in a run, so the sprites of its object (or, for a collider on a part of a platform, of the
// platform) cover the box's left side and its top, and a push back always has something to show.
// The pool's platforms count too, wherever they wait.
TEST_P(LevelScenery, WhatBlocksHerIsDrawnWhereItBlocks) {
    LoadedLevel level(GetParam().scene);
    ASSERT_EQ(level.Error(), "");
    constexpr float kSlack = 0.1f;  // the collider's own skin and a rounded corner
    int boxes = 0;
    for (engine::BoxCollider2D* box : level.Engine().FindComponents<engine::BoxCollider2D>()) {
        const engine::SceneObject* o = &box->Object();
        if (box->IsTrigger() || !o->ActiveInHierarchy() || o->Tag() == nilo::GlobalParams::TAG_PLAYER) continue;
        const engine::Rect c = box->Bounds();
        if (o->GetComponentsInChildren<engine::SpriteRenderer>().empty() && o->Parent()) o = o->Parent();
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (auto* s : o->GetComponentsInChildren<engine::SpriteRenderer>()) {
            if (s->color.a <= 0.05f) continue;
            const engine::Rect b = s->Bounds();
            left = std::min(left, b.x), bottom = std::min(bottom, b.y);
            right = std::max(right, b.x + b.w), top = std::max(top, b.y + b.h);
        }
        ++boxes;
        EXPECT_TRUE(left <= c.x + kSlack && right >= c.x + kSlack && bottom <= c.y + c.h - kSlack &&
                    top >= c.y + c.h - kSlack)
            << GetParam().scene << ": " << o->Name() << " blocks over " << c.x << ".." << c.x + c.w << " x " << c.y
            << ".." << c.y + c.h << " but is drawn over " << left << ".." << right << " x " << bottom << ".." << top;
    }
    EXPECT_GT(boxes, 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelScenery, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) {
                             std::string n;
                             for (char c : info.param.scene)
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

TEST(LevelSceneryAcrossAWorld, NeighbouringLevelsShowDifferentBackdrops) {
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_GT(levels.size(), 2u);
    std::string previousLook;
    for (size_t i = 0; i < levels.size(); ++i) {
        LoadedLevel level(levels[i].scene);
        ASSERT_EQ(level.Error(), "");
        const std::string look = LookOf(level.Backdrop());
        if (i > 0 && levels[i].world == levels[i - 1].world) {
            EXPECT_NE(look, previousLook) << levels[i - 1].scene << " and " << levels[i].scene << " look alike";
        }
        previousLook = look;
    }
}

}  // namespace
