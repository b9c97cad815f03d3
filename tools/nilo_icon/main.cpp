// nilo-icon: makes the application icon from its vector definition, at build time.
//   nilo-icon DEFINITION SPRITE OUTDIR NAME SIZE...
// writes OUTDIR/NAME.svg and, for each SIZE, OUTDIR/SIZExSIZE/NAME.png drawn by the game's own
// renderer. Exit status: 0 done, 1 a file could not be read or written, 2 usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "nilo_icon/sprite_svg.h"

namespace {

// The icon's shapes fill the square from -1 to 1 in its own units.
constexpr float kHalfExtent = 1.0f;
// The software rasteriser has no antialiasing: draw four times larger and average down.
constexpr int kSupersample = 4;

// Returns the exit status as well as printing, so main can leave with one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "nilo-icon: %s\n", message.c_str());
    return 1;
}

// Averages factor×factor blocks, weighting colour by coverage so edges do not darken.
engine::Image Downsample(const engine::Image& big, int factor) {
    engine::Image small;
    // The division must come out even, or the last rows and columns are dropped. DrawPng keeps to
    // this by drawing at size times the same factor.
    small.width = big.width / factor;
    small.height = big.height / factor;
    // Starting from zeros matters for blocks with no coverage: their colour bytes are not written
    // below and stay 0.
    small.rgba.assign(static_cast<size_t>(small.width) * small.height * 4, 0);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const unsigned char* p =
                        &big.rgba[(static_cast<size_t>(y * factor + dy) * big.width + x * factor + dx) * 4];
                    // Take a 4×4 block with 8 opaque white pixels and 8 clear ones: r and a add up
                    // to 2040 and 8, so the colour stays 2040 / 8 = 255, and only the alpha drops,
                    // to 8 / 16 of 255, rounded to 128. A plain average would have greyed the
                    // white.
                    const double alpha = p[3] / 255.0;
                    r += p[0] * alpha, g += p[1] * alpha, b += p[2] * alpha, a += alpha;
                }
            unsigned char* q = &small.rgba[(static_cast<size_t>(y) * small.width + x) * 4];
            // A wholly transparent block has a = 0, and dividing by it would give no number to
            // store.
            if (a > 0)
                q[0] = static_cast<unsigned char>(r / a + 0.5),
                q[1] = static_cast<unsigned char>(g / a + 0.5),
                q[2] = static_cast<unsigned char>(b / a + 0.5);
            // The cast cuts off the fraction, so 0.5 is added first to round to the nearest byte.
            q[3] = static_cast<unsigned char>(a / (factor * factor) * 255 + 0.5);
        }
    return small;
}

// Draws the sprite once at four times the size, for example 4096 pixels a side for a 1024 icon,
// then shrinks the pixels and saves them. On false, error says why.
bool DrawPng(const engine::Sprite& sprite, int size, const std::filesystem::path& file, std::string& error) {
    auto backend = engine::CreateSoftwareBackend(size * kSupersample, size * kSupersample);
    if (!backend) {
        error = "cannot make a " + std::to_string(size) + " px drawing surface";
        return false;
    }
    engine::Image big;
    {
        engine::Renderer renderer(*backend);
        renderer.BeginFrame({0, 0, 0, 0});
        engine::Camera2D camera;
        camera.orthographicSize = kHalfExtent;
        // The background has alpha 0, so what the shapes leave uncovered stays see-through in the
        // PNG and edge blocks get partial coverage in Downsample.
        camera.background = {0, 0, 0, 0};
        renderer.BeginCamera(camera);
        renderer.DrawSprite(sprite, {}, {1, 1, 1, 1});
        renderer.EndCamera();
        if (!backend->ReadPixels(big)) {
            error = "cannot read the drawn pixels";
            return false;
        }
        renderer.EndFrame();
    }
    // Makes the folder for this size; one that is already there is no error.
    std::filesystem::create_directories(file.parent_path());
    return engine::SavePng(Downsample(big, kSupersample), file.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
    // Six is the program's name, the four fixed arguments and at least one size.
    if (argc < 6) {
        std::fprintf(stderr, "usage: nilo-icon DEFINITION SPRITE OUTDIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path definition = argv[1], outDir = argv[3];
    const std::string spriteName = argv[2], name = argv[4];
    std::vector<int> sizes;
    for (int i = 5; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so such an argument falls below 8 and is
        // refused here too. All sizes are checked before the first file is written.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "nilo-icon: size '%s': expected 8 to 1024 pixels\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }

    engine::SpriteLibrary library(definition.parent_path());
    std::string error;
    if (!library.LoadFile(definition, error)) return Fail(error);
    const engine::Sprite* sprite = library.Find(spriteName);
    if (!sprite) return Fail(definition.string() + ": no sprite named '" + spriteName + "'");

    std::filesystem::create_directories(outDir);
    const std::filesystem::path svgFile = outDir / (name + ".svg");
    std::ofstream svg(svgFile, std::ios::binary);
    // Uses the same half extent as the PNG camera, so both show the same square of the sprite; 256
    // is only the SVG's nominal size.
    svg << nilo_icon::SpriteToSvg(*sprite, kHalfExtent, 256);
    // Flushing forces the buffered text out, so a write error shows now. A file that could not be
    // opened is caught here as well, because the stream stays in its failed state.
    if (!svg.flush()) return Fail(svgFile.string() + ": cannot write");
    // Size 48 goes to OUTDIR/48x48/NAME.png. The first failure ends the run and leaves the files
    // already written.
    for (int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!DrawPng(*sprite, size, outDir / folder / (name + ".png"), error)) return Fail(error);
    }
    return 0;
}
