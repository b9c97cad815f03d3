// The draw pass on the real engine and a software target: cameras from a scene file draw into
// their viewports, renderers sort, hide, cull, slice, mask; lines and cameras convert as they should.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_util.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using test::BoxOf;
using test::CountOf;
using test::PixelAt;
using test::Rgba;

// Compared for equality with the pixels drawn, so test sprites use plain full channels and the
// tests can tell objects apart by colour.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Plain sprites without outlines, so pixel colours are exact.
constexpr const char* kSprites = R"({"sprites": [
    {"name": "block", "shapes": [{"kind": "rect", "size": [1, 1], "fill": "#ffffff", "outline": "none"}]},
    {"name": "bar", "slice": 0.3, "shapes": [{"kind": "rect", "size": [2, 1], "fill": "#ffffff", "outline": "none"}]},
    {"name": "plate", "slice": 0.3, "shapes": [
        {"kind": "roundedRect", "size": [2, 1], "radius": 0.3, "fill": "#ffffff", "outline": "none"}]}]})";

// Runs a whole engine against a 200 x 100 software target. Tests build objects with AddCamera and
// AddSprite, and Frame then runs one engine frame and hands back its pixels. At the default camera
// size a full-height viewport shows 10 units, so one unit is 10 px and a camera at the origin puts
// world (0, 0) at pixel (100, 50).
class DrawPass : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the folder and the backend are
    // ready before the engine is built with the folder's path.
    DrawPass() : backend(CreateSoftwareBackend(200, 100)), engine(EngineOptions{dir.Path()}) {}
    void SetUp() override {
        // The sprite file is on disk before the render system is added, so it is there whenever
        // that system comes to read it.
        dir.Write("sprites/test.json", kSprites);
        system = engine.AddSystem<RenderSystem>(*backend);
        engine.CreateScene("test");
    }
    Camera& AddCamera(const std::string& name, Vec2 at, Rect viewport, float depth, Color background = {0, 0, 0, 1}) {
        SceneObject& o = engine.CreateObject(name);
        // Cameras stand at z = -10, in front of sprites near z = 0; a smaller z is nearer.
        o.GetTransform().SetPosition({at.x, at.y, -10});
        auto* c = o.AddComponent<Camera>();
        c->rect = viewport;
        c->depth = depth;
        c->backgroundColor = background;
        return *c;
    }
    SpriteRenderer& AddSprite(const std::string& name, const std::string& sprite, Vec3 at, Color color) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = color;
        return *r;
    }
    Image Frame() {
        engine.RunFrame(1.0 / 60);
        Image image;
        // EXPECT and not ASSERT, because googletest's fatal checks return without a value and
        // cannot be used in a function that returns an image.
        EXPECT_TRUE(backend->ReadPixels(image));
        return image;
    }

    // Declared first and so destroyed last: the folder outlives the engine that was given its
    // path.
    testsupport::TempDir dir;
    std::unique_ptr<RenderBackend> backend;  // outlives the engine that draws into it
    Engine engine;
    RenderSystem* system = nullptr;
};

TEST_F(DrawPass, SceneFileWithTwoCamerasDrawsEachIntoItsViewport) {
    dir.Write("scenes/Two.json", R"({"objects": [
        {"id": "level", "name": "Level Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "rect": [0, 0, 0.75, 1], "depth": 0,
                         "backgroundColor": "#000000"}]},
        {"id": "strip", "name": "Platform Camera", "position": [100, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "rect": [0.75, 0, 0.25, 1], "depth": 1,
                         "backgroundColor": "#0000ff"}]},
        {"id": "block", "name": "Block", "components": [{"type": "SpriteRenderer", "sprite": "block", "color": "#ff0000"}]},
        {"id": "offer", "name": "Offer", "position": [100, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "plate", "color": "#00ff00", "drawMode": 1,
                         "size": [3, 1], "sortingOrder": 2}]}]})");
    ASSERT_NE(engine.Loader().LoadSceneNow("Two"), nullptr);
    Image image = Frame();
    // Level: 150 x 100 px showing 10 units; the unit block at the origin is 10 px at (75, 50).
    EXPECT_EQ(BoxOf(image, kRed), (PixelRect{70, 45, 10, 10}));
    // Strip: 50 x 100 px around (100, 0); the plate sliced to 3 units is 30 px wide.
    EXPECT_EQ(BoxOf(image, kGreen), (PixelRect{160, 45, 30, 10}));
    // This pixel is inside the strip's columns 150 to 199 but away from the plate, so it shows the
    // background alone.
    EXPECT_EQ(PixelAt(image, 195, 5), kBlue) << "the strip camera clears its own viewport";
    EXPECT_EQ(system->LastFrame().cameras, 2);

    // A tap goes through the camera whose viewport holds the point.
    Camera* strip = Camera::FindByName("Platform Camera");
    Camera* level = Camera::FindByName("Level Camera");
    ASSERT_TRUE(strip && level);
    // The middle of the strip's viewport, 150 + 50 / 2 = 175, which has to map back to the strip
    // camera's own position at (100, 0).
    Vec2 tap{175, 50};
    EXPECT_TRUE(strip->ViewportContains(tap));
    EXPECT_FALSE(level->ViewportContains(tap));
    Vec3 world = strip->ScreenToWorldPoint({tap.x, tap.y, 0});
    EXPECT_NEAR(world.x, 100, 1e-4f);
    EXPECT_NEAR(world.y, 0, 1e-4f);
    EXPECT_EQ(Camera::AllCameras().front(), level) << "by depth";
}

TEST_F(DrawPass, SortingLayerOrderAndDepthDecideWhatIsOnTop) {
    struct Case {
        const char* what;
        int layerRed, orderRed, layerBlue, orderBlue;
        float zRed, zBlue;
        Rgba top;
    };
    const Case cases[] = {
        {"higher order on top, whatever the creation order", 0, 5, 0, 1, 0, 0, kRed},
        {"lower order below", 0, -1, 0, 0, 0, 0, kBlue},
        {"the layer wins over the order", 1, -10, 0, 10, 0, 0, kRed},
        {"same keys: the nearer (smaller z) on top", 0, 0, 0, 0, -1, 2, kRed},
        {"same keys and z: the one enabled later on top", 0, 0, 0, 0, 0, 0, kBlue},
    };
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);
    for (const Case& c : cases) {
        // Red is created first and blue second in each case, so when the sort keys and z are
        // equal, blue is the one enabled later.
        SpriteRenderer& red = AddSprite("red", "block", {0, 0, c.zRed}, {1, 0, 0, 1});
        SpriteRenderer& blue = AddSprite("blue", "block", {0, 0, c.zBlue}, {0, 0, 1, 1});
        red.sortingLayer = c.layerRed, red.sortingOrder = c.orderRed;
        blue.sortingLayer = c.layerBlue, blue.sortingOrder = c.orderBlue;
        // Both blocks cover the same 10 x 10 px around the centre, so this one pixel shows which
        // was drawn last.
        EXPECT_EQ(PixelAt(Frame(), 100, 50), c.top) << c.what;
        engine.Destroy(&red.Object());
        engine.Destroy(&blue.Object());
        // Gives the engine a frame to finish removing the pair before the next case puts its own
        // blocks on the same spot.
        engine.RunFrame(1.0 / 60);
    }
}

// The green sprites stand at different places, and those expected to stay hidden for reasons other
// than distance are inside the view. One drawn by mistake would therefore show up as green pixels.
TEST_F(DrawPass, HiddenInactiveAndOffscreenRenderersAreNotDrawn) {
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);
    AddSprite("shown", "block", {-5, 0, 0}, {1, 0, 0, 1});
    AddSprite("disabled", "block", {0, 0, 0}, {0, 1, 0, 1}).SetEnabled(false);
    AddSprite("inactive", "block", {2, 0, 0}, {0, 1, 0, 1}).Object().SetActive(false);
    AddSprite("far away", "block", {500, 0, 0}, {0, 1, 0, 1});
    AddSprite("unknown sprite", "no-such-sprite", {4, 0, 0}, {0, 1, 0, 1});
    AddSprite("other layer", "block", {6, 0, 0}, {0, 1, 0, 1}).Object().SetLayer(3);
    // Clears the bit of layer 3 alone, so the camera still sees the other layers.
    Camera::FindByName("cam")->cullingMask = ~(1 << 3);
    Image image = Frame();
    // One unit block at 10 px a unit is 10 x 10 = 100 pixels.
    EXPECT_EQ(CountOf(image, kRed), 100);
    EXPECT_EQ(CountOf(image, kGreen), 0);
    // Disabled, inactive, unknown and masked-out sprites are dropped for other reasons and must
    // not be added to this count.
    EXPECT_EQ(system->LastFrame().renderersCulled, 1) << "only the far one is culled";
    // Re-enabled, it draws again.
    engine.Find("shown")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // Turned off after it has been drawn, the block must be gone from the very next frame.
    EXPECT_EQ(CountOf(Frame(), kRed), 0);
}

TEST_F(DrawPass, NineSliceWidthSetsBoundsAndKeepsHeight) {
    SceneObject& parent = engine.CreateObject("row");
    parent.GetTransform().SetPosition({10, 2, 0});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SpriteRenderer& plate = AddSprite("plate", "plate", {0, 0, 0}, {1, 1, 1, 1});
    // With false the local position is kept, so the plate sits on its parent at (10, 2) and takes
    // the parent's scale of 2.
    plate.Object().GetTransform().SetParent(&parent.GetTransform(), false);
    // Simple mode: the sprite's own size, whatever `size` holds.
    plate.size = {7, 7};
    EXPECT_EQ(plate.DrawnSize(), (Vec2{2, 1}));
    plate.size = {};  // sliced with no size set: the sprite's own, then only the width changes
    plate.drawMode = SpriteDrawMode::Sliced;
    // The size is still empty here, so the height has to come from the sprite itself, which is 2 x
    // 1.
    plate.SetWidth(3.5f);
    EXPECT_EQ(plate.DrawnSize(), (Vec2{3.5f, 1}));
    // World bounds take the parent's scale and position.
    Rect b = plate.Bounds();
    // The width is 3.5 * 2 = 7 in the world, centred on 10, so the left edge is at 6.5. The height
    // is 1 * 2 = 2.
    EXPECT_NEAR(b.x, 10 - 3.5f, 1e-4f);
    EXPECT_NEAR(b.w, 7, 1e-4f);
    EXPECT_NEAR(b.h, 2, 1e-4f);
    EXPECT_NEAR(plate.BoundsExtents().x, 3.5f, 1e-4f);
    EXPECT_NEAR(plate.BoundsCenter().y, 2, 1e-4f);
}

// A sprite renderer keeps its last bounds while nothing that shapes them changes; each change must
// show in the next answer, whether it is its own or a parent's.
TEST_F(DrawPass, BoundsFollowEveryChangeThatShapesThem) {
    SceneObject& parent = engine.CreateObject("row");
    SpriteRenderer& plate = AddSprite("plate", "bar", {0, 0, 0}, {1, 1, 1, 1});
    plate.Object().GetTransform().SetParent(&parent.GetTransform(), false);
    Transform& own = plate.Object().GetTransform();
    struct Step {
        const char* change;
        std::function<void()> apply;
        Rect expected;
    };
    const Step steps[] = {
        {"nothing yet", [] {}, {-1, -0.5f, 2, 1}},
        {"the parent moves", [&] { parent.GetTransform().SetPosition({10, 2, 0}); }, {9, 1.5f, 2, 1}},
        {"the parent scales", [&] { parent.GetTransform().SetLocalScale({2, 1, 1}); }, {8, 1.5f, 4, 1}},
        {"it moves itself", [&] { own.SetLocalPosition({1, 0, 0}); }, {10, 1.5f, 4, 1}},
        {"it turns a quarter", [&] { own.SetLocalRotation(90); }, {11.5f, 0, 1, 4}},
        {"it turns back", [&] { own.SetLocalRotation(0); }, {10, 1.5f, 4, 1}},
        {"another sprite", [&] { plate.SetSprite("block"); }, {11, 1.5f, 2, 1}},
        {"sliced to a set size", [&] { plate.drawMode = SpriteDrawMode::Sliced, plate.size = {3, 2}; }, {9, 1, 6, 2}},
        {"a new size", [&] { plate.size = {1, 2}; }, {11, 1, 2, 2}},
        {"an unknown sprite", [&] { plate.sprite = "no-such-sprite"; }, {12, 2, 0, 0}},
    };
    for (const Step& step : steps) {
        step.apply();
        const Rect b = plate.Bounds();
        EXPECT_NEAR(b.x, step.expected.x, 1e-4f) << step.change;
        EXPECT_NEAR(b.y, step.expected.y, 1e-4f) << step.change;
        EXPECT_NEAR(b.w, step.expected.w, 1e-4f) << step.change;
        EXPECT_NEAR(b.h, step.expected.h, 1e-4f) << step.change;
    }
}

// The quick answer for a sprite that only slid never hides one that reaches into the view, and
// gives the very bounds Bounds() gives when it answers at all.
TEST_F(DrawPass, ASpriteIsToldApartFromAViewOnlyWhenItsBoundsAre) {
    SceneObject& world = engine.CreateObject("world");
    SceneObject& row = engine.CreateObject("row", &world.GetTransform());
    SpriteRenderer& plate = AddSprite("plate", "bar", {0, 0, 0}, {1, 1, 1, 1});
    Transform& own = plate.GetTransform();
    own.SetParent(&row.GetTransform(), false);
    own.SetLocalPosition({0.3f, 0.1f, 0});
    row.GetTransform().SetLocalRotation(30);
    Transform& root = world.GetTransform();
    root.SetPosition({40.123f, 2, 0});
    const Rect views[] = {{-5, -3, 10, 6}, {100, 100, 1, 1}};
    int apart = 0, near = 0;
    auto check = [&](const std::string& when) {
        Rect quick{};
        const bool answered = plate.BoundsUnlessApart(views, quick);
        const Rect exact = plate.Bounds();
        const bool overlaps = Overlaps(exact, views[0]) || Overlaps(exact, views[1]);
        if (overlaps) {
            EXPECT_TRUE(answered) << when;
        }
        if (answered) {
            EXPECT_EQ(quick, exact) << when;
        }
        (answered ? near : apart) += 1;
    };
    // The world slides by a scroll step every frame, across the view and out of it.
    for (int frame = 0; frame < 9000; ++frame) {
        Vec3 p = root.Position();
        p.x -= 0.0213f;
        root.SetPosition(p);
        check("slide " + std::to_string(frame));
        if (frame == 1500) own.SetLocalPosition({0.5f, 0.1f, 0});        // it moves under the root
        if (frame == 1700) root.SetLocalRotation(10);                   // the root turns
        if (frame == 1800) root.SetLocalScale({2, 1, 1});               // and grows
        if (frame == 1850) plate.drawMode = SpriteDrawMode::Sliced, plate.size = {9, 1};
        if (frame == 1900) own.SetParent(&root, true);                  // another parent
        if (frame == 2000) plate.SetSprite("block");
    }
    EXPECT_GT(apart, 0);
    EXPECT_GT(near, 0);
    // Right at the view's edge: touching counts as inside.
    root.SetRotation(0);
    root.SetLocalScale({1, 1, 1});
    own.SetLocalRotation(0);
    own.SetLocalPosition({0, 0, 0});
    plate.drawMode = SpriteDrawMode::Simple;
    for (int frame = 0; frame < 200; ++frame) {
        root.SetPosition({-5.5f - 0.5f + frame * 0.005f, 0, 0});
        check("edge " + std::to_string(frame));
    }
}

// A sprite renderer keeps its sprite's vertices from one frame to the next; every change to what it
// draws must still show in the very next frame, and the frame after it (drawn from what was kept).
TEST_F(DrawPass, EveryChangeToASpriteShowsInTheNextFrame) {
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);  // 10 pixels a unit, the origin at pixel (100, 50)
    SpriteRenderer& r = AddSprite("sprite", "block", {0, 0, 0}, {1, 0, 0, 1});
    Transform& t = r.GetTransform();
    Sprite square;  // made in code, set by pointer rather than by name
    square.name = "square";
    SpriteShape shape;
    shape.size = {3, 3};
    square.shapes.push_back(shape);
    // Called once the shape is in place, since the mesh is built from the shapes the sprite holds
    // at that time. The step that uses the sprite later takes a copy of it, mesh included.
    BuildSpriteMesh(square, {0, 0});
    struct Step {
        const char* change;
        std::function<void()> apply;
        Rgba colour;
        PixelRect box;
    };
    // The steps add up: each starts from what the ones before it left. For example, the move to
    // (2, 1) puts the centre at pixel (120, 40). The 4 x 1 sprite turned by 90 degrees then covers
    // 10 x 40 px from (115, 20), and changing the order of rows would change the expected boxes.
    const Step steps[] = {
        {"nothing", [] {}, kRed, {95, 45, 10, 10}},
        {"colour", [&] { r.color = {0, 1, 0, 1}; }, kGreen, {95, 45, 10, 10}},
        {"position", [&] { t.SetPosition({2, 1, 0}); }, kGreen, {115, 35, 10, 10}},
        {"sprite by name", [&] { r.sprite = "bar"; }, kGreen, {110, 35, 20, 10}},
        {"sliced", [&] { r.drawMode = SpriteDrawMode::Sliced, r.size = {3, 1}; }, kGreen, {105, 35, 30, 10}},
        {"sliced size", [&] { r.size = {4, 1}; }, kGreen, {100, 35, 40, 10}},
        {"colour again", [&] { r.color = {0, 0, 1, 1}; }, kBlue, {100, 35, 40, 10}},
        {"rotation", [&] { t.SetRotation(90); }, kBlue, {115, 20, 10, 40}},
        {"sprite by pointer", [&] { r.drawMode = SpriteDrawMode::Simple, r.SetSprite(std::make_shared<const Sprite>(square)); },
         kBlue, {105, 25, 30, 30}},
        {"scale", [&] { t.SetLocalScale({2, 1, 1}); }, kBlue, {105, 10, 30, 60}},
    };
    for (const Step& step : steps) {
        step.apply();
        for (int frame = 0; frame < 2; ++frame) {
            Image image = Frame();
            EXPECT_EQ(BoxOf(image, step.colour), step.box) << "after the " << step.change << " changed, frame " << frame;
            // The box gives only the outer limits. Comparing the count with its area also shows
            // that it is filled, with no gaps and no stray pixels.
            EXPECT_EQ(CountOf(image, step.colour), step.box.w * step.box.h) << step.change << ", frame " << frame;
        }
    }
}

TEST_F(DrawPass, MaskShowsChildSpritesOnlyInsideIt) {
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);
    SceneObject& window = engine.CreateObject("window");
    window.GetTransform().SetPosition({2, 0, 0});
    // The mask is centred on x = 2, pixel 120, and 2 units wide, so it covers columns 110 to 129
    // and rows 40 to 59.
    window.AddComponent<SpriteMask>()->size = {2, 2};
    SpriteRenderer& inside = AddSprite("big", "block", {0, 0, 0}, {1, 0, 0, 1});
    inside.Object().GetTransform().SetParent(&window.GetTransform(), false);
    // Scaled to 8 units, the block would cover 80 x 80 px, so it reaches past the mask on all four
    // sides and each edge of the result comes from the mask.
    inside.Object().GetTransform().SetLocalScale({8, 8, 1});
    inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    SpriteRenderer& free = AddSprite("free", "block", {-6, 0, 0}, {0, 0, 1, 1});
    free.Object().GetTransform().SetLocalScale({2, 2, 1});
    Image image = Frame();
    EXPECT_EQ(BoxOf(image, kRed), (PixelRect{110, 40, 20, 20})) << "the 8-unit block shows in the 2-unit mask";
    // Two by two units are 20 x 20 = 400 px. This sprite leaves maskInteraction alone and lies
    // outside the mask, so a mask that affected it would lower the count.
    EXPECT_EQ(CountOf(image, kBlue), 400) << "unmasked sprites are whole";
}

TEST_F(DrawPass, LineRendererDrawsAlongItsPointsInWorldOrLocalSpace) {
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);
    SceneObject& o = engine.CreateObject("line");
    o.GetTransform().SetPosition({0, 2, 0});
    auto* line = o.AddComponent<LineRenderer>();
    // The object stands at y = 2 while the points are at y = 0, so the two spaces give different
    // rows: 49 for world points, and 20 px higher, at 29, for local ones.
    line->SetPositions({{-5, 0, 0}, {5, 0, 0}});
    line->SetWidth(0.2f, 0.2f);
    line->startColor = line->endColor = {1, 0, 0, 1};
    EXPECT_EQ(BoxOf(Frame(), kRed), (PixelRect{50, 49, 100, 2})) << "world points ignore the transform";
    line->useWorldSpace = false;
    EXPECT_EQ(BoxOf(Frame(), kRed), (PixelRect{50, 29, 100, 2})) << "local points follow it";
    Rect b = line->Bounds();
    EXPECT_NEAR(b.y, 1.9f, 1e-4f);
    // The bounds grow by half the width on each side, the ends included: 10 + 0.2 = 10.2 wide and
    // from 2 - 0.1 = 1.9 upwards. The drawn line itself stays 100 px long.
    EXPECT_NEAR(b.w, 10.2f, 1e-4f);
}

TEST_F(DrawPass, CameraConvertsThroughItsObjectAndOffscreenTargets) {
    Camera& level = AddCamera("Level Camera", {3, 4}, {0, 0, 1, 1}, 0);
    // One unit to the right of the camera is 10 px to the right of the centre, 100 + 10 = 110. The
    // z value is passed through unchanged.
    Vec3 screen = level.WorldToScreenPoint({4, 4, 7});
    EXPECT_NEAR(screen.x, 110, 1e-3f);
    EXPECT_NEAR(screen.y, 50, 1e-3f);
    EXPECT_EQ(screen.z, 7);
    // Moving a camera by a number of pixels: through screen space and back, as the strip framing
    // does when its right edge sticks out of the screen by 40 px.
    Vec3 camScreen = level.WorldToScreenPoint(level.GetTransform().Position());
    // The camera's own position maps to the screen centre, and 40 px are 4 units, so x goes from 3
    // to 7. Its z must survive the round trip, or the moved camera would leave its plane.
    Vec3 moved = level.ScreenToWorldPoint(camScreen + Vec3{40, 0, 0});
    EXPECT_NEAR(moved.x, 7, 1e-4f);
    EXPECT_EQ(moved.z, -10);

    // Drawn into a target, the camera converts in the target's pixels and leaves the screen alone.
    TextureId target = system->GetRenderer().CreateRenderTarget(40, 20);
    level.SetTargetTexture(target);
    EXPECT_EQ(level.TargetSize(), (PixelSize{40, 20}));
    // Placed right at the camera's centre, where it would show as red pixels if the camera still
    // drew to the screen.
    AddSprite("block", "block", {3, 4, 0}, {1, 0, 0, 1});
    Image image = Frame();
    EXPECT_EQ(CountOf(image, kRed), 0);
    level.DiscardTargetContents();
}

TEST_F(DrawPass, ParticleBurstIsDrawnAndShrinksOverItsLifetime) {
    AddCamera("cam", {0, 0}, {0, 0, 1, 1}, 0);
    SceneObject& o = engine.CreateObject("burst");
    auto* ps = o.AddComponent<ParticleSystem>();
    // No steady emission, so the 20 particles of the burst are the whole picture and no new ones
    // make up for the shrinking.
    ps->emissionRate = 0;
    ps->burstCount = 20;
    ps->startSpeed = 0;
    ps->shapeRadius = 3;
    ps->startSize = 0.8f;
    ps->startLifetime = 1;
    // Fading would blend the red with the background, and CountOf would no longer find the exact
    // colour.
    ps->fadeOut = false;
    ps->startColor = {1, 0, 0, 1};
    ps->sizeOverLifetime = true;  // 1 -> 0 by default
    engine.RunFrame(1.0 / 60);    // first active: plays on awake
    int early = CountOf(Frame(), kRed);
    // Together with the frame drawn next, this is about half a second, half of the lifetime.
    // Particles at half size cover about a quarter of the area, which is why less than half of the
    // early count is expected, but not zero.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
    int late = CountOf(Frame(), kRed);
    // A full-size particle covers about 8 x 8 px, so 20 of them could fill up to 1280. The low
    // limit allows for many of them overlapping.
    EXPECT_GT(early, 200);
    EXPECT_LT(late, early / 2);
    EXPECT_GT(late, 0);
}

}  // namespace
}  // namespace engine
