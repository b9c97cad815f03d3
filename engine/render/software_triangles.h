#pragma once
// Untextured triangles written straight into a 32-bit SDL surface, to the pixel as SDL 2's software
// renderer draws them through SDL_RenderGeometry in blend mode, but at a fraction of the cost.
//
// SDL rasterises every blended triangle into a scratch surface the size of its bounding box, which
// it allocates, clears, fills by testing each pixel of the box, blits onto the target and frees.
// The backdrop's hills are fans of long thin triangles whose boxes span half the screen, so a
// frame spent most of its time on pixels no triangle covers. Here each row is filled only between
// the triangle's edges (the same integer edge functions and top-left rule, solved for the row's
// first and last pixel), colours are interpolated with the same integer division stepped along
// the row, and the blend is SDL's own per-pixel arithmetic.
//
// What stays SDL's: triangle pairs that SDL turns into rectangle fills, triangles too far out for
// its integer maths to be reproduced, and any pixel format whose blit SDL does another way. A
// format is used only after drawing a set of awkward triangles both ways and finding every byte
// the same, so a different SDL build can only make drawing slower, never different.
#include <span>
#include <vector>

#include "engine/render/render_types.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SoftwareTriangles {
public:
    // Draws the indexed triangles onto surface (the renderer's current target), limited to clip
    // (nullptr: the whole surface), as SDL_RenderGeometry on renderer would. False when this
    // surface's pixel format is not one it reproduces: nothing is drawn then, the caller asks SDL.
    bool Draw(SDL_Renderer* renderer, SDL_Surface* surface, const PixelRect* clip,
              std::span<const Vertex> vertices, std::span<const int> indices);

    // Whether the surfaces of this SDL pixel format are drawn exactly as SDL draws them (worked out
    // once per format by drawing test triangles both ways).
    bool Reproduces(unsigned pixelFormat);

private:
    struct Known {
        unsigned format;
        bool same;
    };
    std::vector<Known> formats_;
};

// The same triangles drawn through SDL, the reference the fast path is held to.
void DrawTrianglesThroughSdl(SDL_Renderer* renderer, std::span<const Vertex> vertices, std::span<const int> indices);

}  // namespace engine
