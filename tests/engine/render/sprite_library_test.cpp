// Sprite definition files: good ones load into meshes with the right bounds; each kind of bad
// file fails with one message that names the file and the place.
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "render_test_util.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Writes sprite definition files into a temporary folder, loads them through a sprite library
// rooted there, and checks either the exact refusal text or the resulting sprite. The refusal
// tests also check that a failed load adds no sprite, because a file may hold good sprites before
// the bad one. The drawing tests go one step further: load, draw with the software backend, end
// the camera, read the pixels back and compare coloured boxes. Each test gets its own fixture, so
// folder, library and error text start fresh. File names are relative to the folder both when
// writing and when loading.
class SpriteFiles : public ::testing::Test {
protected:
    // Makes the parent folders first, since opening a stream for writing does not create them. An
    // existing file of the same name is replaced, which lets one test reuse a single name for many
    // contents.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((std::filesystem::path(dir.Path()) / relative).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a load reads it.
        std::ofstream(std::filesystem::path(dir.Path()) / relative) << text;
    }
    // Must stay above the library: members are initialised in the order of declaration, and the
    // library's initialiser reads this folder's path.
    testsupport::TempDir dir;
    SpriteLibrary library{dir.Path()};
    std::string error;
};

// One row of the table: a label for the failure trace, the file's content and the expected
// complaint. A message that ends in a space is compared as a prefix, so a new row must not end in
// one by accident.
struct BadFile {
    const char* what;
    const char* text;
    const char* message;  // the whole message, after the file name
};

const BadFile kBadFiles[] = {
    {"syntax error: line and column where the unexpected token ends",
     "{\n  \"sprites\": [\n    {\"name\": \"bar\" \"shapes\": []}\n  ]\n}\n",
     ":3:27: syntax error while parsing object - unexpected string literal; expected '}'"},
    {"syntax error: an unfinished file",
     "{\"sprites\": [\n  {\"name\": \"bar\",\n",
     ":3:1: syntax error while parsing object key - unexpected end of input; expected string literal"},
    {"unknown shape kind",
     R"({"sprites": [{"name": "bar", "shapes": [
        {"kind": "circle", "radius": 1, "fill": "#ffffff"},
        {"kind": "elipse", "radii": [1, 2], "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 2: unknown shape kind 'elipse' (known: rect, roundedRect, circle, ellipse, polygon, "
     "line, gradient)"},
    {"missing field in a shape",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 1: missing field 'radius'"},
    {"missing sprite name: the sprite is named by its place",
     R"({"sprites": [{"name": "a", "shapes": [{"kind": "circle", "radius": 1, "fill": "#fff000"}]},
                     {"shapes": []}]})",
     ": sprite 2: missing field 'name'"},
    {"value out of range",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "radius": -0.5, "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 1: 'radius' is -0.5, out of range (must be > 0)"},
    {"corner radius larger than the rectangle allows",
     R"({"sprites": [{"name": "bar", "shapes": [
        {"kind": "roundedRect", "size": [2, 1], "radius": 0.6, "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 1: 'radius' is 0.6, out of range (0 to half the shorter side, 0.5)"},
    {"slice wider than the sprite",
     R"({"sprites": [{"name": "bar", "slice": {"left": 1, "right": 1.5}, "shapes": [
        {"kind": "rect", "size": [2, 1], "fill": "#ffffff", "outline": "none"}]}]})",
     ": sprite 'bar': 'slice' left + right (2.5) out of range (wider than the sprite, 2)"},
    {"misspelt field",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "raduis": 1, "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 1: unknown field 'raduis'"},
    {"bad colour",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "radius": 1, "fill": "red"}]}]})",
     ": sprite 'bar', shape 1: 'fill' must be a colour \"#rrggbb\" or \"#rrggbbaa\", not \"red\""},
    {"wrong value type",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "radius": "big", "fill": "#ffffff"}]}]})",
     ": sprite 'bar', shape 1: 'radius' must be a number"},
    {"self-crossing polygon",
     R"({"sprites": [{"name": "bow", "shapes": [
        {"kind": "polygon", "points": [[0, 0], [1, 1], [1, 0], [0, 1]], "fill": "#ffffff"}]}]})",
     ": sprite 'bow', shape 1: polygon outline crosses itself"},
    {"a name given twice",
     R"({"sprites": [{"name": "bar", "shapes": [{"kind": "circle", "radius": 1, "fill": "#ffffff"}]},
                     {"name": "bar", "shapes": [{"kind": "circle", "radius": 2, "fill": "#ffffff"}]}]})",
     ": sprite 'bar': defined twice in this file"},
    {"missing image file",
     R"({"sprites": [{"name": "photo", "image": "nothere.png"}]})",
     ": sprite 'photo': cannot load image 'nothere.png': "},
    {"not a sprite file at all", "[1, 2, 3]", ": expected an object with a \"sprites\" list"},
};

TEST_F(SpriteFiles, EachKindOfBadFileFailsWithOneMessageNamingFileAndPlace) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        Write("sprites/foo.json", bad.text);
        // A new library for each row, so names or state from an earlier row cannot change the
        // outcome of this one.
        SpriteLibrary fresh(dir.Path());
        std::string message;
        EXPECT_FALSE(fresh.LoadFile("sprites/foo.json", message));
        std::string expected = std::string("sprites/foo.json") + bad.message;
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a prefix test.
        if (expected.back() == ' ') EXPECT_EQ(message.rfind(expected, 0), 0u) << message;  // reason from SDL_image follows
        else EXPECT_EQ(message, expected);
        // Matters most for rows where a valid sprite comes before the fault, such as the name
        // given twice: the first 'bar' is good but must not stay behind.
        EXPECT_EQ(fresh.Size(), 0u) << "a failed file adds nothing";
    }
}

// A polygon's checks grow with the square of its points: a huge one is refused, not ground through.
TEST_F(SpriteFiles, PolygonWithTooManyPointsIsRefused) {
    std::string points;
    // Lays the points out in rows of seven, so point 0 is [0, 0], point 7 is [0, 1] and the last
    // is [1, 5714]. The line that closes the outline, from there back to [0, 0], cuts through the
    // rows. The expected message therefore also shows that the count is tested before the crossing
    // check.
    for (int i = 0; i < 40000; ++i) points += (i ? ", [" : "[") + std::to_string(i % 7) + ", " + std::to_string(i / 7) + "]";
    Write("sprites/foo.json", R"({"sprites": [{"name": "blob", "shapes": [{"kind": "polygon", "fill": "#ffffff", "points": [)" +
                                  points + "]}]}]}");
    EXPECT_FALSE(library.LoadFile("sprites/foo.json", error));
    EXPECT_EQ(error, "sprites/foo.json: sprite 'blob', shape 1: 'points' has 40000 points, out of range (at most 1024)");
}

// Every shape becomes a mesh at start: half a million circles in one sprite, or in many, would
// take gigabytes. Both are refused with one line naming the file and the bound.
TEST_F(SpriteFiles, SpritesOfMoreShapesThanABudgetAreRefused) {
    const std::string circle = R"({"kind": "circle", "radius": 0.1, "fill": "#ffffff"})";
    // Builds a comma-separated list of n circles. It starts with one circle and adds n - 1, so n
    // must be at least 1.
    auto shapes = [&](int n) {
        std::string list = circle;
        for (int i = 1; i < n; ++i) list += ", " + circle;
        return list;
    };
    // Goes over the limit for a single sprite; the message gives the real count, so all 500000
    // entries are known before the refusal.
    Write("sprites/one.json", R"({"sprites": [{"name": "snow", "shapes": [)" + shapes(500000) + "]}]}");
    EXPECT_FALSE(library.LoadFile("sprites/one.json", error));
    EXPECT_EQ(error, "sprites/one.json: sprite 'snow': 'shapes' has 500000 shapes, more than the 2048 a sprite may have");
    std::string many;
    // Each sprite has 2000 shapes, under the 2048 a sprite may have, so just the total for the
    // file can refuse this. Eight sprites make 16000 and the ninth brings 18000, past 16384.
    for (int i = 0; i < 20; ++i)
        many += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "shapes": [)" + shapes(2000) + "]}";
    Write("sprites/many.json", R"({"sprites": [)" + many + "]}");
    EXPECT_FALSE(library.LoadFile("sprites/many.json", error));
    EXPECT_EQ(error, "sprites/many.json: more than 16384 shapes in one file");
    // Covers both refusals at once: neither the oversized sprite nor the first sprites of the
    // second file, which were within the limits, were added.
    EXPECT_EQ(library.Size(), 0u);
}

TEST_F(SpriteFiles, SyntaxErrorAtTheVeryStartIsLineOneColumnOne) {
    Write("sprites/empty.json", "");
    EXPECT_FALSE(library.LoadFile("sprites/empty.json", error));
    // Compares the file name and position alone, leaving the parser's wording open. With no
    // characters to count, the position must still be 1:1 and not 0.
    EXPECT_EQ(error.rfind("sprites/empty.json:1:1: ", 0), 0u) << error;
}

TEST_F(SpriteFiles, FailedFileLeavesEarlierSpritesAlone) {
    Write("sprites/a.json", R"({"sprites": [{"name": "dot", "shapes": [{"kind": "circle", "radius": 1, "fill": "#ffffff"}]}]})");
    // The good sprite "ok" comes before the clash on purpose: if sprites were added while reading,
    // it would show up in the list of names below.
    Write("sprites/b.json", R"({"sprites": [{"name": "ok", "shapes": [{"kind": "circle", "radius": 1, "fill": "#ffffff"}]},
                                            {"name": "dot", "shapes": [{"kind": "circle", "radius": 1, "fill": "#ffffff"}]}]})");
    ASSERT_TRUE(library.LoadFile("sprites/a.json", error)) << error;
    EXPECT_FALSE(library.LoadFile("sprites/b.json", error));
    // The message names the file that defined the sprite first, so the library has to remember
    // where each name came from.
    EXPECT_EQ(error, "sprites/b.json: sprite 'dot': already defined in sprites/a.json");
    EXPECT_EQ(library.Names(), std::vector<std::string>{"dot"});
}

TEST_F(SpriteFiles, VectorSpriteHasPivotBoundsAndDefaultOutline) {
    // The rectangle leaves its outline out to get the default, while the circle turns its own off
    // with "none". The circle spans x 0.25 to 0.75 and y -0.25 to 0.25, inside the rectangle, so
    // it does not affect the bounds.
    Write("sprites/p.json", R"({"sprites": [{"name": "plate", "pivot": [-1, 0.5], "shapes": [
        {"kind": "rect", "size": [2, 1], "fill": "#3fbf5f"},
        {"kind": "circle", "offset": [0.5, 0], "radius": 0.25, "fill": "#ffffff", "outline": "none"}]}]})");
    ASSERT_TRUE(library.LoadFile("sprites/p.json", error)) << error;
    const Sprite* plate = library.Find("plate");
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->shapes.size(), 2u);
    const SpriteShape& rect = plate->shapes[0];
    EXPECT_TRUE(rect.hasOutline);
    EXPECT_FLOAT_EQ(rect.outlineWidth, 0.04f);
    // Green is the strongest channel of this fill, so a darker shade shows clearly there.
    EXPECT_LT(rect.outline.g, rect.fill.g) << "outlines default to a darker shade of the fill";
    EXPECT_FALSE(plate->shapes[1].hasOutline);
    // The rect spans x -1..1, y -0.5..0.5, its outline 0.02 beyond; the pivot (-1, 0.5) becomes the
    // origin, so the top-left corner of the sprite sits at the object's position.
    EXPECT_NEAR(plate->bounds.x, -0.02f, 1e-4f);
    // The lower edge is -0.5 - 0.02 = -0.52, and moving the pivot's y of 0.5 to the origin gives
    // -1.02. Width and height grow by the outline on both sides: 2 + 0.04 and 1 + 0.04.
    EXPECT_NEAR(plate->bounds.y, -1.02f, 1e-4f);
    EXPECT_NEAR(plate->bounds.w, 2.04f, 1e-4f);
    EXPECT_NEAR(plate->bounds.h, 1.04f, 1e-4f);
}

TEST_F(SpriteFiles, TheGameExampleSpritesLoad) {
    // Uses a library of its own, rooted at the real asset folder instead of the temporary one, so
    // a broken example file fails this test with its load message.
    SpriteLibrary assets(NILO_DEFAULT_ASSET_DIR);
    ASSERT_TRUE(assets.LoadDirectory("sprites", error)) << error;
    EXPECT_NE(assets.Find("plate"), nullptr);
}

TEST_F(SpriteFiles, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 2 x 1 plate with 0.3 unit rounded corners drawn 5 units wide: the corner arcs keep their
    // radius, so the pixels of a corner row look the same at both widths.
    Write("sprites/plate.json", R"({"sprites": [{"name": "plate", "slice": 0.3, "shapes": [
        {"kind": "roundedRect", "size": [2, 1], "radius": 0.3, "fill": "#ffffff", "outline": "none"}]}]})");
    ASSERT_TRUE(library.LoadFile("sprites/plate.json", error)) << error;
    const Sprite& plate = *library.Find("plate");
    auto backend = CreateSoftwareBackend(200, 100);
    Renderer renderer(*backend);
    renderer.BeginFrame();
    Camera2D camera;  // 10 px a unit, origin at (100, 50)
    renderer.BeginCamera(camera);
    // The fill is white, so the red tint gives pure red pixels that can be matched exactly.
    renderer.DrawSpriteSliced(plate, {5, 1}, {}, {1, 0, 0, 1});
    renderer.EndCamera();
    Image image;
    ASSERT_TRUE(backend->ReadPixels(image));
    test::Rgba red{255, 0, 0, 255};
    // 5 units at 10 pixels are 50 pixels around x = 100, and 1 unit is 10 pixels around y = 50,
    // hence 75 to 124 across and 45 to 54 down.
    EXPECT_EQ(test::BoxOf(image, red), (PixelRect{75, 45, 50, 10}));
    // The top row is shortened by the corner arcs alike at both ends, by about a radius.
    int first = -1, last = -1;
    // Both assignments belong to the if: last moves with each red pixel, first is set once. With
    // no red pixel both stay -1 and the range checks below fail.
    for (int x = 0; x < 200; ++x)
        if (test::PixelAt(image, x, 45) == red) last = x, first = first < 0 ? x : first;
    // 124 is the last column of the box, so this compares the gap at the right end with the one at
    // the left. One pixel of difference is allowed for rounding at the edges.
    EXPECT_NEAR(first - 75, 124 - last, 1);
    EXPECT_GE(first - 75, 1);
    EXPECT_LE(first - 75, 3);
    // Bounds follow the drawn size, with the pivot kept at the centre.
    EXPECT_EQ(SlicedBounds(plate, {5, 1}), (Rect{-2.5f, -0.5f, 5, 1}));
}

TEST_F(SpriteFiles, ImageSpriteLoadsFromPngNextToTheFile) {
    Image checker;
    checker.width = 4, checker.height = 2;
    // Four bytes a pixel, all 255, make an opaque white image; clearing green and blue in row 0
    // then leaves that row red. Two different rows are what makes an upside-down picture visible.
    checker.rgba.assign(4 * 2 * 4, 255);
    for (int x = 0; x < 4; ++x) checker.At(x, 0)[1] = checker.At(x, 0)[2] = 0;  // top row red
    // The image is saved without going through Write, so the folder has to be made here.
    std::filesystem::create_directories(std::filesystem::path(dir.Path()) / "sprites");
    ASSERT_TRUE(SavePng(checker, (std::filesystem::path(dir.Path()) / "sprites/flag.png").string(), error)) << error;
    Write("sprites/flag.json", R"({"sprites": [{"name": "flag", "image": "flag.png", "pixelsPerUnit": 2, "pivot": [0, 0]}]})");
    ASSERT_TRUE(library.LoadFile("sprites/flag.json", error)) << error;
    const Sprite& flag = *library.Find("flag");
    EXPECT_TRUE(flag.IsImage());
    // 4 by 2 pixels at 2 pixels a unit make 2 by 1 units, and the pivot of [0, 0] puts the image's
    // corner at the origin.
    EXPECT_EQ(flag.bounds, (Rect{0, 0, 2, 1}));

    auto backend = CreateSoftwareBackend(200, 100);
    Renderer renderer(*backend);
    renderer.BeginFrame();
    renderer.BeginCamera(Camera2D{});
    // A white tint leaves the image's own colours unchanged, so the checks can look for exact red
    // and white.
    renderer.DrawSprite(flag, {{1, 1}, 0, {1, 1}}, {1, 1, 1, 1});  // pixels x 110..130, y 30..40
    renderer.EndCamera();
    Image image;
    ASSERT_TRUE(backend->ReadPixels(image));
    // Each image pixel covers 5 by 5 screen pixels here, so the red row takes y 30 to 34 and the
    // white row 35 to 39.
    EXPECT_EQ(test::BoxOf(image, {255, 0, 0, 255}), (PixelRect{110, 30, 20, 5})) << "upright: top row on top";
    EXPECT_EQ(test::BoxOf(image, {255, 255, 255, 255}), (PixelRect{110, 35, 20, 5}));
}

}  // namespace
}  // namespace engine
