// The backdrop, interface and jump button templates a level places: they load without a word in
// the log, draw only sprites that exist, and the backdrop's layers can share one wrap threshold.
#include <string>

#include "effects/BackgrReturner.h"
#include "effects/Parallax.h"
#include "effects/ZorimButtonHandler.h"
#include "engine/core/log.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Places ready-made templates in a level and inspects what they turn into. The parameterised test
// runs once for each template name and walks all objects of the scene, so the level's own sprites
// are looked at too. The later tests load one template each and follow the links between its
// components.
class LookTemplateTest : public testsupport::GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LookTemplateTest, LoadsInALevelQuietlyAndDrawsOnlyKnownSprites) {
    // Created before the load, so that messages logged while loading count as well.
    engine::LogCapture log;
    ASSERT_TRUE(Load(testsupport::LevelScene(std::string(R"(, {"id": "t", "template": ")") + GetParam() + R"("},
        {"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": 3}]})")));
    Frames(3);
    int drawn = 0;
    engine->ForEachObject([&](engine::SceneObject& o) {
        for (auto* s : o.GetComponents<engine::SpriteRenderer>()) {
            ++drawn;
            EXPECT_TRUE(s->GetSprite()) << "sprite '" << s->sprite << "' on " << o.Name();
        }
        for (auto* i : o.GetComponents<engine::UIImage>()) {
            ++drawn;
            // An interface image may go without a sprite name; a sprite renderer above gets no
            // such allowance.
            if (!i->sprite.empty()) {
                EXPECT_TRUE(engine::SpritesOf(*engine).Find(i->sprite)) << "sprite '" << i->sprite << "' on " << o.Name();
            }
        }
    });
    // Keeps the test from passing because the walk found nothing to look at.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Look, LookTemplateTest, ::testing::Values("Backdrop", "HUD", "JumpButton"));

using BackdropTemplate = testsupport::GameFixture;

TEST_F(BackdropTemplate, EveryLayerStartsAtTheSameXWithTheSameWidthSoTheSharedThresholdFitsAll) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "t", "template": "Backdrop"})")));
    Frames(2);
    auto* parallax = Get<Parallax>("Backdrop");
    ASSERT_TRUE(parallax);
    // With fewer than two layers there would be nothing to share.
    ASSERT_GE(parallax->backgrounds.size(), 2u);
    for (const auto& layer : parallax->backgrounds) {
        ASSERT_TRUE(layer);
        auto* r = layer->GetComponent<BackgrReturner>();
        ASSERT_TRUE(r) << layer->Name();
        EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, 0) << layer->Name();
        // The threshold is a static member, one value for all layers, so a layer of another width
        // would wrap at the wrong place. A width of 30, for example, calls for a threshold of -30.
        EXPECT_NEAR(BackgrReturner::sidePositionX, -r->spriteWidth, 1e-4) << layer->Name();
        // Wider than the widest view (a 21:9 window at the 4:3 camera size would show 28 units).
        EXPECT_GE(r->spriteWidth, 28) << layer->Name();
        EXPECT_TRUE(r->secondSpriteGO) << layer->Name();
    }
}

TEST_F(BackdropTemplate, TheHudCarriesLivesCounterAndAJumpButtonThatDrivesJump) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "t", "template": "HUD"},
        {"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": 3}]})")));
    Frames(1);
    EXPECT_TRUE(Find("LifeUI"));
    EXPECT_TRUE(Find("CollectableUI"));
    auto* handler = Get<ZorimButtonHandler>("JumpButton");
    ASSERT_TRUE(handler);
    // This has to be the very name under which the game asks the input for a jump.
    EXPECT_EQ(handler->Name, "Jump");
}

}  // namespace
