#include "engine/render/software_triangles.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));

namespace {

// SDL keeps triangle corners in fixed point with one fraction bit, so pixel centres are odd numbers.
constexpr int kFixedBits = 1;
constexpr int kFixedScale = 1 << kFixedBits;
// Corners within this many pixels of the origin keep every edge function of SDL's far inside a
// 32-bit int; a triangle reaching further is left to SDL, overflow and all.
constexpr float kReach = 4096.0f;

struct Fixed {
    int x, y;
};

// AB x AC, as SDL's cross_product.
std::int64_t Cross(Fixed a, Fixed b, std::int64_t cx, std::int64_t cy) {
    return std::int64_t(b.x - a.x) * (cy - a.y) - std::int64_t(b.y - a.y) * (cx - a.x);
}

// SDL's top-left rule: which edges own the pixel centres lying exactly on them.
bool IsTopLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// SDL_IntersectRect, negative sizes included: SDL draws nothing for them, and neither do we.
SDL_Rect IntersectLikeSdl(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {a.x, a.y, 0, 0};
    SDL_Rect r;
    r.x = std::max(a.x, b.x);
    r.w = std::min(a.x + a.w, b.x + b.w) - r.x;
    r.y = std::max(a.y, b.y);
    r.h = std::min(a.y + a.h, b.y + b.h) - r.y;
    return r;
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
    std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Where SDL would blend from (its scratch surface's layout) and where to: 8-bit channels at byte
// offsets, the blend done byte lane by byte lane as SDL's per-pixel-alpha blit does.
struct Layout {
    int rShift, gShift, bShift, aShift;  // of the scratch pixel; the target's colour lanes match
};

// The layout for a target format, or false when SDL would blend onto it by another routine.
bool LayoutFor(const SDL_PixelFormat& target, Layout& out) {
    if (target.BytesPerPixel != 4 || target.palette) return false;
    // SDL's scratch surface takes the target's format, or ARGB8888 when the target has no alpha.
    SDL_PixelFormat* scratch = target.Amask ? nullptr : SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    const SDL_PixelFormat& s = scratch ? *scratch : target;
    const bool ok = s.BytesPerPixel == 4 && s.Rmask == target.Rmask && s.Gmask == target.Gmask &&
                    s.Bmask == target.Bmask && s.Amask != 0 && s.Rloss == 0 && s.Gloss == 0 && s.Bloss == 0 &&
                    s.Aloss == 0 && s.Rshift % 8 == 0 && s.Gshift % 8 == 0 && s.Bshift % 8 == 0 && s.Ashift % 8 == 0;
    out = {s.Rshift, s.Gshift, s.Bshift, s.Ashift};
    if (scratch) SDL_FreeFormat(scratch);
    return ok;
}

// One source pixel over one target pixel, as SDL's 32-bit per-pixel-alpha blit: a transparent
// source leaves the target, an opaque one replaces it, otherwise every byte lane is
// (source * alpha >> 8) + (target * (255 - alpha) >> 8), the alpha lane's source taken whole.
struct BlendedSource {
    std::uint32_t pixel = 0;
    std::uint32_t alpha = 0;
    std::uint32_t keep = 0;      // 255 - alpha
    std::uint32_t share[4] = {};  // each lane's source term

    BlendedSource(std::uint32_t s, const Layout& layout) : pixel(s), alpha((s >> layout.aShift) & 0xff), keep(255 - alpha) {
        const int alphaLane = layout.aShift / 8;
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t value = (s >> (8 * lane)) & 0xff;
            share[lane] = (value * (lane == alphaLane ? 255u : alpha)) >> 8;
        }
    }
    void Over(std::uint32_t& d) const {
        if (alpha == 0) return;
        if (alpha == 255) {
            d = pixel;
            return;
        }
        std::uint32_t out = 0;
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t t = (d >> (8 * lane)) & 0xff;
            out |= (share[lane] + ((t * keep) >> 8)) << (8 * lane);
        }
        d = out;
    }
};

struct Target {
    SDL_Surface* surface;
    SDL_Rect clip;  // already within the surface
    Layout layout;
};

std::uint32_t Pack(const Layout& l, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (r << l.rShift) | (g << l.gShift) | (b << l.bShift) | (a << l.aShift);
}

// SDL_SW_FillTriangle in blend mode followed by its blit, fused.
void FillTriangle(const Target& target, Fixed d0, Fixed d1, Fixed d2, SDL_Color c0, SDL_Color c1, SDL_Color c2) {
    std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const bool uniform = std::memcmp(&c0, &c1, 4) == 0 && std::memcmp(&c1, &c2, 4) == 0;

    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits, (maxY - minY) >> kFixedBits};
    box = IntersectLikeSdl(box, {0, 0, target.surface->w, target.surface->h});
    box = IntersectLikeSdl(box, target.clip);
    if (box.w <= 0 || box.h <= 0) return;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Per pixel to the right (step) and per row down (rowStep) of each edge function.
    const std::int64_t step[3] = {sign * std::int64_t(d1.y - d2.y) * kFixedScale,
                                  sign * std::int64_t(d2.y - d0.y) * kFixedScale,
                                  sign * std::int64_t(d0.y - d1.y) * kFixedScale};
    const std::int64_t rowStep[3] = {sign * std::int64_t(d2.x - d1.x) * kFixedScale,
                                     sign * std::int64_t(d0.x - d2.x) * kFixedScale,
                                     sign * std::int64_t(d1.x - d0.x) * kFixedScale};
    const std::int64_t px = std::int64_t(box.x) * kFixedScale + kFixedScale / 2;
    const std::int64_t py = std::int64_t(box.y) * kFixedScale + kFixedScale / 2;
    std::int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const std::int64_t bias[3] = {IsTopLeft(d1, d2, clockwise) ? 0 : -1, IsTopLeft(d2, d0, clockwise) ? 0 : -1,
                                  IsTopLeft(d0, d1, clockwise) ? 0 : -1};

    const Layout& layout = target.layout;
    const BlendedSource flat(Pack(layout, c0.r, c0.g, c0.b, c0.a), layout);
    const std::int64_t c[3][4] = {{c0.r, c0.g, c0.b, c0.a}, {c1.r, c1.g, c1.b, c1.a}, {c2.r, c2.g, c2.b, c2.a}};
    std::int64_t colourStep[4];
    for (int k = 0; k < 4; ++k) colourStep[k] = step[0] * c[0][k] + step[1] * c[1][k] + step[2] * c[2][k];

    auto* base = static_cast<std::uint8_t*>(target.surface->pixels);
    const int pitch = target.surface->pitch;
    for (int y = 0; y < box.h; ++y, row[0] += rowStep[0], row[1] += rowStep[1], row[2] += rowStep[2]) {
        // The pixels where every edge function (plus its bias) is at least 0: one interval.
        std::int64_t first = 0, last = box.w - 1;
        for (int k = 0; k < 3 && first <= last; ++k) {
            const std::int64_t at = row[k] + bias[k];
            if (step[k] > 0) first = std::max(first, -FloorDiv(at, step[k]));
            else if (step[k] < 0) last = std::min(last, FloorDiv(at, -step[k]));
            else if (at < 0) last = -1;
        }
        if (first > last) continue;
        auto* out = reinterpret_cast<std::uint32_t*>(base + std::size_t(box.y + y) * pitch) + box.x;
        auto fillRow = [&](const BlendedSource& source) {
            if (source.alpha == 255) std::fill(out + first, out + last + 1, source.pixel);
            else if (source.alpha != 0)
                for (std::int64_t x = first; x <= last; ++x) source.Over(out[x]);
        };
        if (uniform) {
            fillRow(flat);
            continue;
        }
        // Each channel is (w0 c0 + w1 c1 + w2 c2) / area, the numerator growing by colourStep a
        // pixel: its quotient and remainder are stepped instead of dividing at every pixel.
        std::int64_t quotient[4], remainder[4], quotientStep[4], remainderStep[4];
        for (int k = 0; k < 4; ++k) {
            const std::int64_t n = (row[0] + first * step[0]) * c[0][k] + (row[1] + first * step[1]) * c[1][k] +
                                   (row[2] + first * step[2]) * c[2][k];
            quotient[k] = n / area, remainder[k] = n % area;
            quotientStep[k] = FloorDiv(colourStep[k], area);
            remainderStep[k] = colourStep[k] - quotientStep[k] * area;
        }
        const auto packed = [&] {
            return Pack(layout, std::uint32_t(quotient[0]), std::uint32_t(quotient[1]), std::uint32_t(quotient[2]),
                        std::uint32_t(quotient[3]));
        };
        // A vertical gradient's colour does not change along a row.
        if (colourStep[0] == 0 && colourStep[1] == 0 && colourStep[2] == 0 && colourStep[3] == 0) {
            fillRow(BlendedSource(packed(), layout));
            continue;
        }
        for (std::int64_t x = first;; ++x) {
            const std::uint32_t pixel = packed();
            const std::uint32_t alpha = quotient[3];
            if (alpha == 255) out[x] = pixel;
            else if (alpha != 0) BlendedSource(pixel, layout).Over(out[x]);
            if (x == last) break;
            for (int k = 0; k < 4; ++k) {
                quotient[k] += quotientStep[k];
                remainder[k] += remainderStep[k];
                if (remainder[k] >= area) remainder[k] -= area, ++quotient[k];
            }
        }
    }
}

bool WithinReach(const Vertex& v) { return std::fabs(v.x) <= kReach && std::fabs(v.y) <= kReach; }

Fixed ToFixed(const Vertex& v) {
    // SDL truncates to whole pixels (its renderer scale is 1) and shifts in the fraction bit.
    return {static_cast<int>(v.x) * kFixedScale, static_cast<int>(v.y) * kFixedScale};
}

SDL_Color ColourOf(const Vertex& v) { return {v.r, v.g, v.b, v.a}; }

std::uint32_t ColourBits(const Vertex& v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v.r, 4);
    return bits;
}

// SDL's own drawing of one triangle, for the ones out of reach.
void OneTriangleThroughSdl(SDL_Renderer* renderer, const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex three[3] = {a, b, c};
    const int order[3] = {0, 1, 2};
    DrawTrianglesThroughSdl(renderer, three, order);
}

}  // namespace

void DrawTrianglesThroughSdl(SDL_Renderer* renderer, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

namespace {

// A surface this can draw on, limited to clip; false for one it cannot.
bool TargetFor(SDL_Surface* surface, const PixelRect* clip, Target& target) {
    if (!surface || SDL_MUSTLOCK(surface) || surface->w > kReach || surface->h > kReach) return false;
    target = {surface, {0, 0, surface->w, surface->h}, {}};
    if (!LayoutFor(*surface->format, target.layout)) return false;
    if (clip) target.clip = IntersectLikeSdl({clip->x, clip->y, clip->w, clip->h}, target.clip);
    return true;
}

bool IndicesFit(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    return true;
}

void DrawLikeSdl(SDL_Renderer* renderer, const Target& target, std::span<const Vertex> vertices,
                 std::span<const int> indices) {
    // Whatever SDL still holds queued lands first.
    SDL_RenderFlush(renderer);

    SDL_BlendMode savedBlend;
    Uint8 savedR, savedG, savedB, savedA;
    SDL_GetRenderDrawBlendMode(renderer, &savedBlend);
    SDL_GetRenderDrawColor(renderer, &savedR, &savedG, &savedB, &savedA);
    auto fill = [&](const int* k) {
        const Vertex &a = vertices[k[0]], &b = vertices[k[1]], &c = vertices[k[2]];
        if (WithinReach(a) && WithinReach(b) && WithinReach(c))
            FillTriangle(target, ToFixed(a), ToFixed(b), ToFixed(c), ColourOf(a), ColourOf(b), ColourOf(c));
        else
            OneTriangleThroughSdl(renderer, a, b, c);
    };
    // SDL's software path reads the list two triangles at a time: a pair that makes an
    // axis-aligned rectangle of one colour becomes a rectangle fill. The same pairing, in order.
    std::array<int, 3> prev{-1, -1, -1};
    for (size_t i = 0; i < indices.size(); i += 3) {
        const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
        if (prev[0] == -1) {
            prev = {k0, k1, k2};
            continue;
        }
        int shared = 0;
        for (int p : prev) shared += p == k0 || p == k1 || p == k2;
        bool quad = shared == 2;
        int A = -1, B = -1;
        if (quad) {
            const Vertex &v0 = vertices[k0], &v1 = vertices[k1], &v2 = vertices[k2];
            if (v0.x <= v1.x && v0.y <= v1.y) A = (v0.x <= v2.x && v0.y <= v2.y) ? k0 : k2;
            else A = (v1.x <= v2.x && v1.y <= v2.y) ? k1 : k2;
            if (v0.x >= v1.x && v0.y >= v1.y) B = (v0.x >= v2.x && v0.y >= v2.y) ? k0 : k2;
            else B = (v1.x >= v2.x && v1.y >= v2.y) ? k1 : k2;
            const int C = (k0 != A && k0 != B) ? k0 : (k1 != A && k1 != B) ? k1 : k2;
            const int C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
            const Vertex &a = vertices[A], &b = vertices[B];
            auto rectangle = [&](const Vertex& c) { return (a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x); };
            quad = rectangle(vertices[C]) && rectangle(vertices[C2]);
            quad = quad && ColourBits(a) == ColourBits(b) && ColourBits(a) == ColourBits(vertices[C]) &&
                   ColourBits(a) == ColourBits(vertices[C2]);
        }
        if (quad) {
            const Vertex &a = vertices[A], &b = vertices[B], &first = vertices[k0];
            const SDL_FRect d{a.x, a.y, b.x - a.x, b.y - a.y};
            if (d.w != 0.0f && d.h != 0.0f) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, first.r, first.g, first.b, first.a);
                SDL_RenderFillRectF(renderer, &d);
                SDL_RenderFlush(renderer);
            }
            prev[0] = -1;
        } else {
            fill(prev.data());
            prev = {k0, k1, k2};
        }
    }
    if (prev[0] != -1) fill(prev.data());
    SDL_SetRenderDrawBlendMode(renderer, savedBlend);
    SDL_SetRenderDrawColor(renderer, savedR, savedG, savedB, savedA);
}

}  // namespace

bool SoftwareTriangles::Draw(SDL_Renderer* renderer, SDL_Surface* surface, const PixelRect* clip,
                             std::span<const Vertex> vertices, std::span<const int> indices) {
    Target target;
    if (!TargetFor(surface, clip, target) || !IndicesFit(vertices, indices) || !Reproduces(surface->format->format))
        return false;
    DrawLikeSdl(renderer, target, vertices, indices);
    return true;
}

namespace {

// A small generator of the check's test triangles: the same on every run.
struct Lcg {
    std::uint32_t state = 12345;
    std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<std::uint32_t>(n)); }
};

void FillPattern(SDL_Surface* s, Lcg& random) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = random.Next();
    }
}

}  // namespace

bool SoftwareTriangles::Reproduces(unsigned pixelFormat) {
    for (const Known& k : formats_)
        if (k.format == pixelFormat) return k.same;
    // Two copies of a patterned surface, one drawn by SDL and one here: slivers, fans, both
    // windings, shared edges, rectangles, gradients, every kind of alpha, clipped and not.
    constexpr int kW = 61, kH = 47;
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, pixelFormat);
    SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, pixelFormat);
    SDL_Renderer* sdlRenderer = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
    SDL_Renderer* ourRenderer = byUs ? SDL_CreateSoftwareRenderer(byUs) : nullptr;
    Target target;
    bool same = sdlRenderer && ourRenderer && TargetFor(byUs, nullptr, target);
    if (same) {
        Lcg random;
        FillPattern(bySdl, random);
        std::memcpy(byUs->pixels, bySdl->pixels, std::size_t(bySdl->pitch) * kH);
        for (SDL_Renderer* r : {sdlRenderer, ourRenderer}) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        const std::uint8_t alphas[] = {0, 255, 1, 128, 254, 77};
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        for (int batch = 0; batch < 40 && same; ++batch) {
            vertices.clear(), indices.clear();
            for (int t = 0; t < 6; ++t) {
                const int at = static_cast<int>(vertices.size());
                const bool flat = random.Below(2) == 0;
                Vertex v;
                v.r = std::uint8_t(random.Next() >> 24), v.g = std::uint8_t(random.Next() >> 24);
                v.b = std::uint8_t(random.Next() >> 24), v.a = alphas[random.Below(6)];
                if (t % 3 == 2) {  // a rectangle as two triangles
                    const float x = float(random.Below(kW + 20) - 10), y = float(random.Below(kH + 20) - 10);
                    const float w = float(random.Below(30)), h = float(random.Below(30));
                    for (Vec2 corner : {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}}) {
                        v.x = corner.x, v.y = corner.y;
                        vertices.push_back(v);
                    }
                    indices.insert(indices.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
                    continue;
                }
                for (int corner = 0; corner < 3; ++corner) {
                    v.x = float(random.Below(kW + 40) - 20), v.y = float(random.Below(kH + 40) - 20);
                    if (!flat) v.r = std::uint8_t(random.Next() >> 24), v.a = alphas[random.Below(6)];
                    vertices.push_back(v);
                }
                if (random.Below(3) == 0) vertices[at + 1].y = vertices[at].y;  // a level edge
                indices.insert(indices.end(), {at, at + 1, at + 2});
            }
            const PixelRect clip{random.Below(kW / 2), random.Below(kH / 2), random.Below(kW), random.Below(kH)};
            const bool clipped = batch % 2 == 1 && !clip.Empty();
            const SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(sdlRenderer, clipped ? &sdlClip : nullptr);
            DrawTrianglesThroughSdl(sdlRenderer, vertices, indices);
            SDL_RenderFlush(sdlRenderer);
            SDL_RenderSetClipRect(ourRenderer, clipped ? &sdlClip : nullptr);
            TargetFor(byUs, clipped ? &clip : nullptr, target);
            DrawLikeSdl(ourRenderer, target, vertices, indices);
            same = std::memcmp(bySdl->pixels, byUs->pixels, std::size_t(bySdl->pitch) * kH) == 0;
        }
    }
    formats_.push_back({pixelFormat, same});
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (ourRenderer) SDL_DestroyRenderer(ourRenderer);
    if (bySdl) SDL_FreeSurface(bySdl);
    if (byUs) SDL_FreeSurface(byUs);
    return same;
}

}  // namespace engine
