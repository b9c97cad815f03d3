// The software target fills plain triangles itself instead of through SDL's routine. Everything it
// draws must come out byte for byte as SDL draws it: the same scenes are drawn through both ways
// and every pixel compared.
#include "engine/render/software_triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "render_test_util.h"

namespace engine {
namespace {

constexpr int kWidth = 320, kHeight = 180;

class DirectTriangles : public ::testing::Test {
protected:
    // Draws the same thing on a target that fills triangles itself and on one that asks SDL.
    void DrawBoth(const std::function<void(Renderer&)>& draw) {
        for (Renderer* r : {&direct, &throughSdl}) {
            r->BeginFrame({0.1f, 0.2f, 0.3f, 1});
            // A background with every colour and no two rows alike, so each blend shows.
            r->BeginScreenSpace();
            r->FillVerticalGradient({0, 0, float(kWidth), float(kHeight)}, {1, 0.8f, 0, 1}, {0, 0.3f, 1, 1}, {});
            draw(*r);
            r->EndFrame();
        }
    }
    // The first pixel that differs, or "" when none does.
    std::string Difference() {
        Image a, b;
        if (!directBackend->ReadPixels(a) || !sdlBackend->ReadPixels(b)) return "no pixels";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(test::PixelAt(a, x, y) == test::PixelAt(b, x, y))) {
                    auto p = test::PixelAt(a, x, y), q = test::PixelAt(b, x, y);
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.r) +
                           "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) +
                           " against SDL's " + std::to_string(q.r) + "," + std::to_string(q.g) + "," +
                           std::to_string(q.b) + "," + std::to_string(q.a);
                }
        return "";
    }

    std::unique_ptr<RenderBackend> directBackend = CreateSoftwareBackend(kWidth, kHeight, SoftwareTriangleFill::Direct);
    std::unique_ptr<RenderBackend> sdlBackend = CreateSoftwareBackend(kWidth, kHeight, SoftwareTriangleFill::ThroughSdl);
    Renderer direct{*directBackend};
    Renderer throughSdl{*sdlBackend};
};

Camera2D CameraOf(Vec2 at, float size, Rect viewport = {0, 0, 1, 1}) {
    Camera2D c;
    c.position = at;
    c.orthographicSize = size;
    c.viewport = viewport;
    c.clearBackground = false;
    return c;
}

// Every sprite the game ships, at the sizes and places it is seen: small and large, turned,
// mirrored, cut by the screen's edges and by a clip, faded.
TEST_F(DirectTriangles, EveryShippedSpriteLooksAsSdlDrawsIt) {
    SpriteLibrary library(NILO_DEFAULT_ASSET_DIR);
    std::string error;
    ASSERT_TRUE(library.LoadDirectory(std::filesystem::path(NILO_DEFAULT_ASSET_DIR) / "sprites", error)) << error;
    struct Placement {
        const char* what;
        float size;  // the camera's half height
        Vec2 at;
        Transform2D xf;
        Color tint;
        bool clipped;
    };
    const Placement placements[] = {
        {"as in a level", 6, {0, 0}, {}, {1, 1, 1, 1}, false},
        {"large, off the top left", 0.9f, {0.7f, -0.4f}, {}, {1, 1, 1, 1}, false},
        {"small, turned and mirrored", 14, {0.3f, 0.2f}, {{0.1f, 0.05f}, 23, {-1.3f, 0.8f}}, {1, 1, 1, 1}, false},
        {"faded and tinted under a clip", 3, {0, 0}, {{0.37f, -0.21f}, -8, {1, 1}}, {0.6f, 1, 0.8f, 0.55f}, true},
    };
    int drawn = 0;
    for (const std::string& name : library.Names()) {
        const Sprite* sprite = library.Find(name);
        if (sprite->image) continue;  // textured: SDL's own drawing either way
        for (const Placement& p : placements) {
            DrawBoth([&](Renderer& r) {
                r.BeginCamera(CameraOf(p.at, p.size));
                if (p.clipped) r.PushClip({-1.1f, -0.7f, 1.9f, 1.3f});
                r.DrawSprite(*sprite, p.xf, p.tint);
                r.EndCamera();
            });
            ASSERT_EQ(Difference(), "") << "sprite '" << name << "' " << p.what;
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 100);
}

// Triangles no sprite makes: random slivers and fans with corners off the target, both windings,
// level and upright edges, per-corner colours and every kind of alpha, clipped and not, and
// corners so far out that SDL's own arithmetic is the only reference.
TEST_F(DirectTriangles, RandomTrianglesLookAsSdlDrawsThem) {
    std::uint32_t state = 7;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    auto below = [&](int n) { return static_cast<int>((next() >> 8) % static_cast<std::uint32_t>(n)); };
    const float alphas[] = {0, 1, 1.0f / 255, 0.5f, 254.0f / 255, 0.3f};
    for (int batch = 0; batch < 300; ++batch) {
        Mesh mesh;
        const bool flat = batch % 3 == 0;
        Color colour{(next() >> 24) / 255.0f, (next() >> 24) / 255.0f, (next() >> 24) / 255.0f, alphas[below(6)]};
        for (int t = 0; t < 8; ++t) {
            int corners[3];
            for (int& corner : corners) {
                const float reach = batch % 50 == 49 ? 20000.0f : 0;  // now and then far out of reach
                Vec2 at{float(below(kWidth + 80) - 40), float(below(kHeight + 80) - 40)};
                if (reach > 0 && &corner == &corners[0]) at.x += reach;
                if (!flat) colour = {(next() >> 24) / 255.0f, colour.g, (next() >> 24) / 255.0f, alphas[below(6)]};
                corner = mesh.Add(at, colour);
            }
            if (below(3) == 0) mesh.vertices[corners[1]].position.y = mesh.vertices[corners[0]].position.y;
            if (below(4) == 0) mesh.vertices[corners[2]].position.x = mesh.vertices[corners[1]].position.x;
            mesh.Triangle(corners[0], corners[1], corners[2]);
        }
        const bool clipped = batch % 2 == 1;
        const Rect clip{float(below(kWidth / 2)), float(below(kHeight / 2)), float(below(kWidth)), float(below(kHeight))};
        DrawBoth([&](Renderer& r) {
            if (clipped) r.PushClip(clip);
            r.DrawMesh(mesh, {}, {1, 1, 1, 1});
        });
        ASSERT_EQ(Difference(), "") << "batch " << batch;
    }
}

// The direct fill is taken only where it was found to agree with SDL: the formats of the software
// target and of the usual window surfaces, and none whose blend SDL does by another routine.
TEST(DirectTriangleFormats, TakenForTheTargetsFormatsAndNoOther) {
    SoftwareTriangles triangles;
    EXPECT_TRUE(triangles.Reproduces(SDL_PIXELFORMAT_RGBA32)) << "the software target's own";
    EXPECT_TRUE(triangles.Reproduces(SDL_PIXELFORMAT_RGB888)) << "a window surface without alpha";
    EXPECT_TRUE(triangles.Reproduces(SDL_PIXELFORMAT_ARGB8888));
    SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    ASSERT_NE(narrow, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(narrow);
    const Vertex corners[3] = {{0, 0}, {8, 0}, {0, 8}};
    const int order[3] = {0, 1, 2};
    EXPECT_FALSE(triangles.Draw(renderer, narrow, nullptr, corners, order)) << "16-bit pixels are SDL's to draw";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(narrow);
}

}  // namespace
}  // namespace engine
