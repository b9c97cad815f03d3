// The level dressing helpers: chaos looks, reproducible random sprites, the level builder; and the
// narrow-screen camera fit.
#include <map>
#include <set>
#include <string>

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "level/level_scene.h"
#include "placement/AspectRatioController.h"
#include "placement/ChaosPlatformSwitcher.h"
#include "placement/ObjectBuilderScript.h"
#include "placement/PlatformSelectorCamera.h"
#include "placement/RandomSpriteSelector.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Loads small scenes with one helper each and compares the result with values worked out in the
// test. The chaos platform and the sprite selector choose at random, so the first is tested over
// repeated loads and copies, and the second by repeating its draw with the same seed. The builder
// test follows one platform from marker to guide lines. AspectTest gives the engine a render
// system of a chosen size before the scene loads, so that the cameras fit themselves to that
// screen.
class DressingTest : public testsupport::GameFixture {};

TEST_F(DressingTest, AChaosPlatformShowsExactlyOneOfItsLooks) {
    std::set<std::string> looksSeen;
    // The look is drawn anew on every load; twelve loads give a mixed choice ample room to show
    // up.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "c", "name": "Chaos", "template": "PlatformChaos", "position": [100, 100]})")));
        auto* chaos = Get<ChaosPlatformSwitcher>("Chaos");
        ASSERT_GE(chaos->ChosenLook(), 0);
        int active = 0;
        for (size_t k = 0; k < chaos->platformTypeGOs.size(); ++k) {
            const bool on = chaos->platformTypeGOs[k]->ActiveSelf();
            // A bool adds as 0 or 1, so the sum counts the looks that are switched on.
            active += on;
            EXPECT_EQ(on, static_cast<int>(k) == chaos->ChosenLook());
        }
        EXPECT_EQ(active, 1);
        // The chosen look's plate and picture are the platform's, its plate colour the world tint.
        const size_t look = static_cast<size_t>(chaos->ChosenLook());
        EXPECT_EQ(chaos->backgrSprite.Get(), chaos->platformTypeGOsBackgrounds[look].Get());
        EXPECT_EQ(chaos->mainSprite.Get(), chaos->platformTypeGOsSprites[look].Get());
        // All zeros would mean that the plate colour was never taken over from the chosen look.
        EXPECT_NE(chaos->defaultBackgrColor, (engine::Color{0, 0, 0, 0}));
        EXPECT_FLOAT_EQ(chaos->PlatformSize(), 2.5f);
        looksSeen.insert(chaos->platformTypeGOs[look]->Name());
    }
    EXPECT_GT(looksSeen.size(), 1u) << "a row of them is a mixed sequence";
}

TEST_F(DressingTest, CopiesPaddingARowTakeTheWorldColourOfTheirOwnLook) {
    // The plates' own colours in the template, by look.
    const auto hex = [](int rgb) {
        // Splits 0xRRGGBB into its channels: 0x6a7258 gives red 106 / 255, about 0.42, with full
        // alpha.
        return engine::Color{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
    };
    const std::map<std::string, engine::Color> plate = {{"Moss", hex(0x6a7258)}, {"Wood", hex(0xa07850)}, {"Crystal", hex(0x7fa4b8)}};
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "c", "name": "Chaos", "template": "PlatformChaos", "position": [100, 100]})")));
    auto* first = Get<ChaosPlatformSwitcher>("Chaos");
    std::set<int> looks;
    // The row collector pads a row with copies of its first platform, which is on offer (tinted).
    for (int i = 0; i < 30; ++i) {
        // Every copy is made from the same first platform, whose plate carries the offer tint; a
        // copy that took its world colour from that plate would fail the comparison with the
        // template's colour.
        engine::SceneObject* copy = first->DuplicatePlatform();
        ASSERT_TRUE(copy);
        auto* chaos = copy->GetComponent<ChaosPlatformSwitcher>();
        const size_t look = static_cast<size_t>(chaos->ChosenLook());
        looks.insert(chaos->ChosenLook());
        const std::string name = chaos->platformTypeGOs[look]->Name();
        EXPECT_EQ(chaos->defaultBackgrColor, plate.at(name)) << "copy " << i << ", " << name;
        // The call with false paints the plate in the world colour, which is then compared on the
        // sprite itself.
        chaos->IsSelectable(false);
        EXPECT_EQ(chaos->backgrSprite->color, plate.at(name)) << "copy " << i << " laid in the world";
    }
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(DressingTest, RandomSpritesFollowTheOrderOfCreation) {
    // The k-th selector since the program started draws with seed 7 + 2k; the count goes on.
    const int before = RandomSpriteSelector::seed;
    const std::string scene = testsupport::LevelScene(R"(,
      {"id": "d1", "name": "Deco 1", "components": [{"type": "SpriteRenderer"}, {"type": "RandomSpriteSelector", "sprite": "d1", "sprites": ["pf_moss_top", "pf_wood_top", "pf_crystal_top", "pf_stone_top"]}]},
      {"id": "d2", "name": "Deco 2", "components": [{"type": "SpriteRenderer"}, {"type": "RandomSpriteSelector", "sprite": "d2", "sprites": ["pf_moss_top", "pf_wood_top", "pf_crystal_top", "pf_stone_top"]}]})");
    ASSERT_TRUE(Load(scene));
    // Two selectors at two steps each make 4.
    EXPECT_EQ(RandomSpriteSelector::seed, before + 4);
    const std::string names[] = {"pf_moss_top", "pf_wood_top", "pf_crystal_top", "pf_stone_top"};
    for (int k = 1; k <= 2; ++k) {
        // The first selector draws with before + 2 and the second with before + 4, so the counter
        // moves on before the draw.
        engine::Random r(static_cast<std::uint32_t>(before + 2 * k));
        // The upper bound of Range is exclusive, so the index runs from 0 to 3. The names must
        // keep the order of the sprites lists in the scene, or the same draw would name another
        // sprite.
        EXPECT_EQ(Get<engine::SpriteRenderer>("Deco " + std::to_string(k))->sprite, names[r.Range(0, 4)]) << k;
    }
    ASSERT_TRUE(Load(scene));
    EXPECT_EQ(RandomSpriteSelector::seed, before + 8) << "the count goes on across levels";
}

TEST_F(DressingTest, TheBuilderLaysPlatformsLevelsUpAndMovesPastThem) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
      {"id": "marker", "name": "Marker", "position": [5, 1]},
      {"id": "parent", "name": "Built", "position": [0, 0]},
      {"id": "sample", "name": "Sample", "template": "PlatformMedium", "position": [100, 100]},
      {"id": "b", "name": "Builder", "components": [{"type": "ObjectBuilderScript", "platformHeight": 1.5, "platform": "sample", "currentPosition": "marker", "objParent": "parent"}, {"type": "ObjectBuilderGuides"}]})")));
    auto* builder = Get<ObjectBuilderScript>("Builder");
    engine::SceneObject* laid = builder->AddPlatform(2);
    ASSERT_TRUE(laid);
    // The marker's y of 1 plus two levels of 1.5 gives 4; x stays at the marker's 5.
    EXPECT_EQ(laid->GetTransform().Position(), (engine::Vec3{5, 4, 0}));
    EXPECT_EQ(laid->GetTransform().Parent(), &Find("Built")->GetTransform());
    // The marker moves right by the 2.5 width of the platform just laid, from 5 to 7.5, and keeps
    // its own height.
    EXPECT_EQ(Find("Marker")->GetTransform().Position(), (engine::Vec3{7.5f, 1, 0}));
    auto lines = builder->GuideLines();
    ASSERT_EQ(lines.size(), 6u);
    // The first line ends five levels above the marker, at 1 + 5 * 1.5 = 8.5. The last starts at
    // that point and runs one platform width to the right, to x 10.
    EXPECT_EQ(lines[0].second, (engine::Vec2{7.5f, 8.5f}));
    EXPECT_EQ(lines[5].first, (engine::Vec2{7.5f, 8.5f}));
    EXPECT_EQ(lines[5].second, (engine::Vec2{10, 8.5f}));
}

// Screens of different shapes through a render system of that size.
class AspectTest : public testsupport::GameFixture, public ::testing::WithParamInterface<engine::PixelSize> {};

TEST_P(AspectTest, NarrowScreensShowMoreAndRaiseTheStrip) {
    auto backend = engine::CreateNullBackend(GetParam().w, GetParam().h);
    engine->AddSystem<engine::RenderSystem>(*backend);
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "rig", "template": "PlacementRig"})")));
    Frames(1);
    auto* level = Get<engine::Camera>("Level Camera");
    auto* strip = Get<engine::Camera>("Platform Camera");
    // Whole numbers for a ratio below 16:10: 1024x768 gives 10240 < 12288 and is narrow, while
    // 1280x800 gives 12800 on both sides and is not.
    const bool narrow = GetParam().w * 10 < GetParam().h * 16;
    EXPECT_FLOAT_EQ(level->orthographicSize, narrow ? 6.0f : 5.0f);
    EXPECT_FLOAT_EQ(strip->orthographicSize, narrow ? 6.0f : 5.0f);
    EXPECT_FLOAT_EQ(Get<PlatformSelectorCamera>("Platform Camera")->addYOffset, narrow ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(strip->GetTransform().Position().y, narrow ? 105.0f : 104.0f);
    // The view's half height grows by 1 and the camera rises by 1, so the lower edge stays at -5
    // on either kind of screen.
    EXPECT_FLOAT_EQ(level->GetTransform().Position().y, narrow ? 1.0f : 0.0f);
    // The backend is a local and would be destroyed before the fixture's engine member.
    engine.reset();  // before the backend the render system holds
}

// Covers one screen on each side of the limit and one exactly on it.
INSTANTIATE_TEST_SUITE_P(Screens, AspectTest,
                         ::testing::Values(engine::PixelSize{1024, 768}, engine::PixelSize{1280, 720},
                                           engine::PixelSize{1280, 800}));

}  // namespace
