// The pickable platform: its two looks, the tap with the one-frame global lock, copies and world shifts.
#include "placement/Platform.h"

#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "level/LevelManager.h"
#include "placement/PlatformReuser.h"
#include "placement_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Two loose platforms (no rows collect them) seen by a strip camera, and a reuser.
const char* kLoosePlatforms = R"(,
  {"id": "cam", "name": "Platform Camera", "position": [101, 101, -10], "components": [{"type": "Camera", "orthographicSize": 3}]},
  {"id": "a", "name": "Offer A", "template": "PlatformMedium", "position": [100, 102]},
  {"id": "b", "name": "Offer B", "template": "PlatformWide", "position": [100, 100]},
  {"id": "reuser", "name": "Reuser", "layer": "Trigger", "position": [-16, 0],
   "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 40]}, {"type": "PlatformReuser"}]})";

// Runs on two loose platforms that no row collects. Each selection event appends the tapped
// platform's height to a list, so one comparison of that list shows which offers were taken, in
// what order and how often.
class PlatformTest : public testsupport::GameFixture {
protected:
    PlatformTest() : GameFixture(nilo::SystemProfile::LogicWithInterface()) {}
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene(kLoosePlatforms)));
        a = Get<Platform>("Offer A");
        b = Get<Platform>("Offer B");
        ASSERT_TRUE(a && b);
        // The event is static and outlives the fixture, while the handler writes into a member. It
        // is registered under this object as key so that TearDown can remove it by the same key.
        Platform::OnPlatformSelected.Add(this, 1, [this](int h) { selected.push_back(h); });
        // Set by hand because no row does it here. The two values differ, so a recorded 1 means
        // the first offer and a recorded 2 the second.
        a->height = 1;
        b->height = 2;
    }
    void TearDown() override { Platform::OnPlatformSelected.RemoveAll(this); }
    // A tap (down and up) at the plate's centre as the strip camera shows it, routed next frame.
    void QueueTap(Platform& p) {
        // Needs a camera of this name in the loaded scene, since the result is used directly.
        engine::Camera* cam = engine::Camera::FindByName("Platform Camera");
        engine::Vec3 s = cam->WorldToScreenPoint(p.GetPlatformCenter());
        auto& state = engine::InputSystem::Of(*engine)->State();
        // Press and release are queued together, so the whole tap falls into one frame. Two calls
        // before the next Frames(1) therefore make two taps in that same frame.
        state.QueuePointer({engine::PointerPhase::Down, 0, {s.x, s.y}});
        state.QueuePointer({engine::PointerPhase::Up, 0, {s.x, s.y}});
    }
    // Both belong to the scene SetUp loads. Tests that load another scene look up their own
    // platform instead.
    Platform* a = nullptr;
    Platform* b = nullptr;
    std::vector<int> selected;
};

TEST_F(PlatformTest, ATransparentWorldTintTakesThePlatesOwnColourAtCreation) {
    // The world tint has alpha 0, so the expected colour is the one on the plate's renderer,
    // #3366cc.
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
      {"id": "p", "name": "Plain", "tag": "Platform", "components": [{"type": "BoxCollider2D"},
        {"type": "Platform", "backgrSprite": "plate", "mainSprite": "pic", "defaultBackgrColor": [0, 0, 0, 0]}]},
      {"id": "plate", "name": "Plate", "parent": "p", "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "drawMode": 1, "size": [3, 0.5], "color": "#3366cc"}]},
      {"id": "pic", "name": "Pic", "parent": "p", "components": [{"type": "SpriteRenderer", "sprite": "pf_stone_top"}]})")));
    auto* p = Get<Platform>("Plain");
    engine::Color plate;
    engine::Color::FromHex("#3366cc", plate);
    EXPECT_EQ(p->defaultBackgrColor, plate);
    // The world width stays 3 even while the plate is drawn at the strip's width, which is checked
    // below.
    EXPECT_FLOAT_EQ(p->PlatformSize(), 3);
    // Strip look: selectable tint, picture hidden, strip width.
    EXPECT_EQ(p->backgrSprite->color, p->selectableColor);
    EXPECT_FALSE(p->mainSprite->Enabled());
    EXPECT_FLOAT_EQ(p->backgrSprite->Width(), p->placementSizeX);
    // With an argument this switches the look; without one it asks whether the platform can be
    // picked. The switch alone does not set the platform moving.
    p->IsSelectable(false);
    EXPECT_EQ(p->backgrSprite->color, plate);
    EXPECT_TRUE(p->mainSprite->Enabled());
    EXPECT_FLOAT_EQ(p->backgrSprite->Width(), 3);
    EXPECT_FALSE(p->isMoving);
}

// Every platform a player can pick: on offer it shows its own look in small on the tinted plate (its
// world colour and its own picture, so ice, glue, cracked stone and wood tell themselves apart, and a
// chaos platform shows the look it drew), and a blocked offer says so by a mark as well as by the
// tint; laid in the world, neither shows.
TEST_F(PlatformTest, EveryOfferShowsItsOwnLookAndABlockedOneItsMark) {
    for (const char* kind : {"PlatformWide", "PlatformMedium", "PlatformNarrow", "BasicPlatform", "CrackedPlatform",
                             "IcePlatform", "IcePlatformGlue", "PlatformChaos"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(Load(testsupport::LevelScene(std::string(R"(,
          {"id": "cam", "name": "Platform Camera", "position": [101, 101, -10], "components": [{"type": "Camera", "orthographicSize": 3}]},
          {"id": "p", "name": "Offer", "template": ")") + kind + R"(", "position": [100, 100]})")));
        auto* p = Get<Platform>("Offer");
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->offerLook && p->blockedMark);
        auto* offerPlate = p->offerLook->GetComponent<engine::SpriteRenderer>();
        // The offer look carries the small plate itself and has exactly one child, the picture.
        // The count is asserted first because front() needs a non-empty list.
        const auto& children = p->offerLook->GetTransform().Children();
        ASSERT_EQ(children.size(), 1u);
        auto* offerPicture = children.front()->Object().GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(offerPlate && offerPicture);
        EXPECT_EQ(offerPlate->color, p->defaultBackgrColor) << "the world's colour";
        EXPECT_EQ(offerPicture->sprite, p->mainSprite->sprite) << "the world's picture";
        EXPECT_TRUE(p->offerLook->ActiveInHierarchy());
        EXPECT_FALSE(p->blockedMark->ActiveInHierarchy());
        // True means blocked, false means free again.
        p->SetState(true);
        EXPECT_EQ(p->backgrSprite->color, p->blockedColor);
        EXPECT_TRUE(p->blockedMark->ActiveInHierarchy());
        p->SetState(false);
        EXPECT_FALSE(p->blockedMark->ActiveInHierarchy());
        // Blocked once more right before it is laid, so the mark has to vanish through the laying
        // itself, and must not come back when the platform returns to the offer.
        p->SetState(true);
        p->IsSelectable(false);  // laid
        EXPECT_FALSE(p->offerLook->ActiveInHierarchy());
        EXPECT_FALSE(p->blockedMark->ActiveInHierarchy());
        EXPECT_TRUE(p->mainSprite->Enabled());
        p->IsSelectable(true);  // back in the pool, on offer again
        EXPECT_TRUE(p->offerLook->ActiveInHierarchy());
        EXPECT_FALSE(p->blockedMark->ActiveInHierarchy());
    }
}

TEST_F(PlatformTest, OfTwoOffersTappedInOneFrameOnlyTheFirstIsTaken) {
    // The queue order decides the winner: the first tap takes height 1 and sets the global lock,
    // so the second, routed in the same frame, leaves its platform still and selectable.
    QueueTap(*a);
    QueueTap(*b);
    Frames(1);
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_TRUE(a->isMoving);
    EXPECT_FALSE(a->IsSelectable());
    EXPECT_FALSE(b->isMoving);
    EXPECT_TRUE(b->IsSelectable());
    // The lock lasts one frame: the next frame's tap is taken.
    Frames(1);
    QueueTap(*b);
    Frames(1);
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
}

TEST_F(PlatformTest, TheLockHoldsWhileTimeStandsStill) {
    // At time scale 0 a tap is still taken, but the lock it sets is not released.
    engine->SetTimeScale(0);
    QueueTap(*a);
    Frames(1);
    ASSERT_EQ(selected, std::vector<int>{1});
    // Far more frames than the single one the lock lasts while time runs.
    for (int i = 0; i < 30; ++i) Frames(1);
    EXPECT_TRUE(Platform::isBlockedForSelection);
    QueueTap(*b);
    Frames(1);
    EXPECT_EQ(selected, std::vector<int>{1});
    engine->SetTimeScale(1);
    // One frame of running time releases the lock; the next tap is queued only after that.
    Frames(1);
    EXPECT_FALSE(Platform::isBlockedForSelection);
    QueueTap(*b);
    Frames(1);
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
}

TEST_F(PlatformTest, ABlockedOrLaidPlatformIgnoresTaps) {
    b->SetState(true);
    EXPECT_EQ(b->backgrSprite->color, b->blockedColor);
    QueueTap(*b);
    Frames(2);
    EXPECT_TRUE(selected.empty());
    a->OnTapped();
    // Lets the lock run out, so the second tap is refused because the platform is laid and not
    // because of the lock.
    Frames(2);
    a->OnTapped();  // already laid
    EXPECT_EQ(selected, std::vector<int>{1});
}

TEST_F(PlatformTest, ACopyTakesTheWorldWidthNotTheStripWidth) {
    // Makes sure the source shows the strip width, so that a copy measuring 3.5 must have taken
    // the world width.
    ASSERT_FLOAT_EQ(b->backgrSprite->Width(), b->placementSizeX);  // strip look now
    // The count is static and shared by all platforms, so the copy is checked as one more than
    // before.
    const int before = Platform::platformCount;
    engine::SceneObject* copy = b->DuplicatePlatform();
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Platform>();
    EXPECT_FLOAT_EQ(c->PlatformSize(), 3.5f);
    EXPECT_EQ(Platform::platformCount, before + 1);
    EXPECT_EQ(b->untouchedPlatformGO.Get(), &b->Object());
    EXPECT_EQ(copy->GetTransform().Position(), b->GetTransform().Position());
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
}

TEST_F(PlatformTest, AWorldShiftSendsLaidPlatformsToTheReuserAndLeavesPooledOnes) {
    a->OnTapped();
    const engine::Vec3 pooled = b->GetTransform().Position();
    // The laid platform is not moved by 4 but lands on the reuser's own position, while the one
    // still on offer stays exactly where it was.
    LevelManager::singleton->SetOffset(4);
    EXPECT_EQ(a->GetTransform().Position(), Find("Reuser")->GetTransform().Position());
    EXPECT_EQ(b->GetTransform().Position(), pooled);
}

TEST_F(PlatformTest, DestroyingAnyPlatformClearsTheCountAndTheLock) {
    a->OnTapped();
    ASSERT_TRUE(Platform::isBlockedForSelection);
    ASSERT_GT(Platform::platformCount, 0);
    // The destroyed platform is not the tapped one: the count and the lock are shared, and the end
    // of either platform resets them. The count goes to zero although only one platform is
    // destroyed.
    engine->Destroy(&b->Object());
    Frames(1);
    EXPECT_EQ(Platform::platformCount, 0);
    EXPECT_FALSE(Platform::isBlockedForSelection);
}

}  // namespace
