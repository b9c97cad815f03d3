/*
 * Turns shapes, sprites and text into pixel-space triangles and texture copies for a
 * RenderBackend. BeginCamera or BeginScreenSpace sets up the view, the scale and the clip stack,
 * and the draw calls that follow depend on them until the pass ends. Shape methods build a mesh in
 * the shared scratch_, Submit converts it into vertices_, and Send issues the draw call. Upright
 * textures and text skip the triangles and are copied directly. Image textures and render targets
 * made here belong to the renderer until it destroys them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Renderer::Renderer(RenderBackend& backend) : backend_(backend), text_(std::make_unique<TextCache>(backend)) {}

// The textures are destroyed through backend_, so the backend must still be alive at this point.
Renderer::~Renderer() {
    text_.reset();
    for (auto& [key, entry] : images_) backend_.DestroyTexture(entry.second);
    for (TextureId t : targets_) backend_.DestroyTexture(t);
}

void Renderer::BeginFrame(const Color& clear) {
    stats_ = {};
    // The backend's Clear fills only the current target's clip area, so the screen is bound and
    // the clip lifted before clearing.
    backend_.SetTarget(kNoTexture);
    clips_.clear();
    backend_.SetClip(nullptr);
    backend_.Clear(clear);
}

void Renderer::EndFrame() {
    // Closes a pass the caller left open. EndCamera resets both flags, so at most one of these two
    // calls runs.
    if (inCamera_) EndCamera();
    if (screenSpace_) EndScreenSpace();
    text_->EndFrame();
}

void Renderer::BeginCamera(const Camera2D& camera) {
    if (inCamera_ || screenSpace_) EndCamera();
    camera_ = camera;
    inCamera_ = true;
    // An unknown target falls back to the screen. The size is read only after binding, so the
    // viewport and scale fit the target really in use.
    if (!backend_.SetTarget(camera.target)) backend_.SetTarget(kNoTexture);
    PixelSize size = backend_.TargetSize();
    PixelRect vp = ViewportPixels(camera, size);
    ppu_ = engine::PixelsPerUnit(camera, size);
    float rad = camera.rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float cx = vp.x + vp.w * 0.5f, cy = vp.y + vp.h * 0.5f;
    // Pixel x is a * x + c * y + tx and pixel y is b * x + d * y + ty; the minus in d turns y-up
    // world units into y-down pixels. With 100 pixels per unit, no rotation, the camera at (2, 1)
    // and the viewport centre at (640, 360), tx is 440 and ty is 460, so the camera's own position
    // lands on (640, 360).
    view_.a = ppu_ * cs, view_.c = ppu_ * sn, view_.b = ppu_ * sn, view_.d = -ppu_ * cs;
    view_.tx = cx - (view_.a * camera.position.x + view_.c * camera.position.y);
    view_.ty = cy - (view_.b * camera.position.x + view_.d * camera.position.y);
    // The viewport becomes the base of the clip stack. It must be applied before the background
    // clear, which would otherwise fill the whole target.
    clips_.assign(1, vp);
    ApplyClip();
    if (camera.clearBackground) backend_.Clear(camera.background);
}

// Ends either kind of pass: drops the clips, returns to the screen target and resets the view and
// scale, so nothing carries over into the next pass.
void Renderer::EndCamera() {
    inCamera_ = false;
    screenSpace_ = false;
    clips_.clear();
    backend_.SetClip(nullptr);
    if (backend_.CurrentTarget() != kNoTexture) backend_.SetTarget(kNoTexture);
    view_ = {};
    ppu_ = 1;
}

void Renderer::BeginScreenSpace() {
    if (inCamera_) EndCamera();
    screenSpace_ = true;
    backend_.SetTarget(kNoTexture);
    PixelSize size = backend_.TargetSize();
    // Pixels with y up from the bottom edge, like world units: sprites and text stay upright.
    view_ = {};
    view_.d = -1;
    // With a height of 720, y = 0 maps to pixel row 720, the bottom edge, and y = 20 maps to 700.
    view_.ty = static_cast<float>(size.h);
    ppu_ = 1;
    clips_.assign(1, PixelRect{0, 0, size.w, size.h});
    ApplyClip();
}

void Renderer::EndScreenSpace() { EndCamera(); }

// Hands the innermost clip to the backend. It has to follow each change to clips_, or the backend
// goes on using the previous rectangle.
void Renderer::ApplyClip() {
    if (clips_.empty()) backend_.SetClip(nullptr);
    else backend_.SetClip(&clips_.back());
}

// Converts all four corners because a rotated camera tilts the rectangle; the clip is then the
// upright box around them, which is larger than the rectangle itself.
void Renderer::PushClip(const Rect& rect) {
    Vec2 corners[4] = {ToPixels({rect.x, rect.y}), ToPixels({rect.x + rect.w, rect.y}),
                       ToPixels({rect.x, rect.y + rect.h}), ToPixels({rect.x + rect.w, rect.y + rect.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (Vec2 c : corners) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    // The size comes from the rounded edges, not from a rounded width, so rectangles that share an
    // edge also share it in pixels. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    PixelRect r{ix0, iy0, static_cast<int>(std::lround(x1)) - ix0, static_cast<int>(std::lround(y1)) - iy0};
    PixelSize size = backend_.TargetSize();
    PixelRect outer = clips_.empty() ? PixelRect{0, 0, size.w, size.h} : clips_.back();
    // Intersecting with the enclosing clip means a nested clip can shrink the drawing area but
    // never extend it.
    clips_.push_back(Intersect(outer, r));
    ApplyClip();
}

void Renderer::PopClip() {
    // The viewport (the first entry) stays until the camera ends.
    if (clips_.size() > 1) clips_.pop_back();
    ApplyClip();
}

// Expresses a quarter of a pixel in local units, the curve tolerance handed to the path builders.
// At 100 pixels per unit and a scale of 2 it is 0.25 / 200 = 0.00125. The lower bound keeps a zero
// scale from dividing by zero.
float Renderer::LocalTolerance(const Transform2D& xf) const {
    float pixelsPerLocal = std::max(ppu_ * xf.UniformScale(), 1e-4f);
    return 0.25f / pixelsPerLocal;
}

bool Renderer::NothingShows(const Mesh& mesh, const Color& tint) const {
    return mesh.Empty() || tint.a <= 0 || (!clips_.empty() && clips_.back().Empty());
}

// Positions go from local space, warped first when sliced, through the transform and then the view
// into pixels. The tint is multiplied into the vertex colours. sliced and slicedTo must be given
// together, since slicedTo is dereferenced whenever sliced is set.
void Renderer::Submit(const Mesh& mesh, const Transform2D& xf, const Color& tint, TextureId texture,
                      const Sprite* sliced, const Rect* slicedTo) {
    if (NothingShows(mesh, tint)) return;
    const PointPlacer place(xf);
    vertices_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& m = mesh.vertices[i];
        Vec2 local = sliced ? WarpSliced(*sliced, *slicedTo, m.position) : m.position;
        Vec2 p = ToPixels(place(local));
        Vertex& v = vertices_[i];
        v.x = p.x, v.y = p.y;
        v.r = ColorByte(m.color.r * tint.r), v.g = ColorByte(m.color.g * tint.g);
        v.b = ColorByte(m.color.b * tint.b), v.a = ColorByte(m.color.a * tint.a);
        v.u = m.uv.x, v.v = m.uv.y;
    }
    Send(mesh.indices, texture);
}

// Does the work of Submit in two halves. Warped local positions, tinted colours and texture
// coordinates are rebuilt only when the cache no longer matches the sprite, tint and slicing;
// placement is redone on each call, so a moving object or camera needs no rebuild.
void Renderer::SubmitCached(const Sprite& sprite, const Transform2D& xf, const Color& tint, TextureId texture,
                            const Rect* slicedTo, SpriteVertexCache& cache) {
    const Mesh& mesh = sprite.mesh;
    if (NothingShows(mesh, tint)) return;
    if (!cache.Matches(sprite, tint, slicedTo)) {
        cache.local_.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const MeshVertex& m = mesh.vertices[i];
            Vec2 local = slicedTo ? WarpSliced(sprite, *slicedTo, m.position) : m.position;
            Vertex& v = cache.local_[i];
            v.x = local.x, v.y = local.y;
            v.r = ColorByte(m.color.r * tint.r), v.g = ColorByte(m.color.g * tint.g);
            v.b = ColorByte(m.color.b * tint.b), v.a = ColorByte(m.color.a * tint.a);
            v.u = m.uv.x, v.v = m.uv.y;
        }
        // Records what the vertices were built from. The sprite is remembered by address, not
        // copied.
        cache.sprite_ = &sprite;
        cache.tint_ = tint;
        cache.sliced_ = slicedTo != nullptr;
        if (slicedTo) cache.slicedTo_ = *slicedTo;
    }
    const PointPlacer place(xf);
    // Works on a copy, because the cache must stay in local space: writing pixel positions back
    // would transform them again on the next draw.
    vertices_.assign(cache.local_.begin(), cache.local_.end());
    for (Vertex& v : vertices_) {
        Vec2 p = ToPixels(place({v.x, v.y}));
        v.x = p.x, v.y = p.y;
    }
    Send(mesh.indices, texture);
}

// Draws whatever vertices_ holds at the moment, so the caller must fill it first and the indices
// must refer to those vertices.
void Renderer::Send(std::span<const int> indices, TextureId texture) {
    backend_.DrawGeometry(vertices_, indices, texture);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indices.size() / 3);
}

void Renderer::DrawMesh(const Mesh& mesh, const Transform2D& xf, const Color& tint, TextureId texture) {
    Submit(mesh, xf, tint, texture);
}

void Renderer::FillRect(const Rect& rect, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    AddRect(scratch_, rect, color);
    // The colour is already in the mesh's vertices, so the tint is white; passing the colour here
    // too would multiply it in twice. The other shape methods do the same.
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::OutlineRect(const Rect& rect, float width, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    AddPolyline(scratch_, RectPath(rect), width, true, color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    AddRoundedRect(scratch_, rect, radius, LocalTolerance(xf), color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::OutlineRoundedRect(const Rect& rect, float radius, float width, const Transform2D& xf,
                                  const Color& color) {
    scratch_.Clear();
    AddPolyline(scratch_, RoundedRectPath(rect, radius, LocalTolerance(xf)), width, true, color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::FillEllipse(Vec2 center, Vec2 radii, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    // A fan is enough here because an ellipse is convex; FillPolygon goes through AddPolygon
    // instead.
    AddConvexFan(scratch_, EllipsePath(center, radii, LocalTolerance(xf)), color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::OutlineEllipse(Vec2 center, Vec2 radii, float width, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    AddPolyline(scratch_, EllipsePath(center, radii, LocalTolerance(xf)), width, true, color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

// Returns false, with nothing sent, when AddPolygon cannot build the shape. True does not promise
// visible pixels, as Submit still skips drawing under an empty clip.
bool Renderer::FillPolygon(std::span<const Vec2> points, const Transform2D& xf, const Color& color) {
    scratch_.Clear();
    if (!AddPolygon(scratch_, points, color)) return false;
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
    return true;
}

void Renderer::DrawPolyline(std::span<const Vec2> points, float width, bool closed, const Transform2D& xf,
                            const Color& color) {
    scratch_.Clear();
    AddPolyline(scratch_, points, width, closed, color);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, float width, const Transform2D& xf, const Color& color) {
    Vec2 points[2] = {a, b};
    DrawPolyline(points, width, false, xf, color);
}

void Renderer::FillVerticalGradient(const Rect& rect, const Color& top, const Color& bottom, const Transform2D& xf) {
    scratch_.Clear();
    AddVerticalGradient(scratch_, rect, top, bottom);
    Submit(scratch_, xf, {1, 1, 1, 1}, kNoTexture);
}

// Uploads an image on first use and then finds its texture by the image's address. The pixels are
// not compared, so changing an image in place does not refresh its texture. The image must not be
// null.
TextureId Renderer::TextureFor(const std::shared_ptr<const Image>& image) {
    auto it = images_.find(image.get());
    if (it != images_.end()) return it->second.second;
    TextureId id = backend_.CreateTexture(*image);
    // Holding the image keeps its address from being reused by another while the entry lives.
    images_[image.get()] = {image, id};
    return id;
}

void Renderer::DrawSprite(const Sprite& sprite, const Transform2D& xf, const Color& tint, SpriteVertexCache* cache) {
    // A sprite with an image is drawn as one textured rectangle over its bounds; its mesh and the
    // vertex cache are not used.
    if (sprite.image) {
        DrawTexture(TextureFor(sprite.image), sprite.bounds, xf, tint);
        return;
    }
    if (cache) SubmitCached(sprite, xf, tint, kNoTexture, nullptr, *cache);
    else Submit(sprite.mesh, xf, tint, kNoTexture);
}

void Renderer::DrawSpriteSliced(const Sprite& sprite, Vec2 size, const Transform2D& xf, const Color& tint,
                                SpriteVertexCache* cache) {
    // Unlike DrawSprite, an image sprite goes through its mesh here, because slicing works by
    // moving the mesh's vertices.
    TextureId texture = sprite.image ? TextureFor(sprite.image) : kNoTexture;
    Rect to = SlicedBounds(sprite, size);
    if (cache) SubmitCached(sprite, xf, tint, texture, &to, *cache);
    else Submit(sprite.mesh, xf, tint, texture, &sprite, &to);
}

void Renderer::DrawTexture(TextureId texture, const Rect& rect, const Transform2D& xf, const Color& tint) {
    if (tint.a <= 0 || (!clips_.empty() && clips_.back().Empty())) return;
    // Upright and unmirrored: a straight copy, exact to the pixel (SDL's textured triangles are
    // not). Anything turned or flipped goes through triangles.
    bool upright = xf.rotation == 0 && view_.b == 0 && view_.c == 0 && xf.scale.x > 0 && xf.scale.y > 0;
    if (upright) {
        // World y points up, so the top-left pixel corner comes from rect.y + rect.h. In screen
        // space on a 720 pixel high target, y = 20 and h = 50 give rows 650 to 700. Both corners
        // are rounded before subtracting, so touching rectangles leave no gap.
        Vec2 a = ToPixels(xf.Apply({rect.x, rect.y + rect.h})), b = ToPixels(xf.Apply({rect.x + rect.w, rect.y}));
        float x0 = std::round(a.x), y0 = std::round(a.y), x1 = std::round(b.x), y1 = std::round(b.y);
        backend_.DrawTexture(texture, x0, y0, x1 - x0, y1 - y0, tint);
        ++stats_.drawCalls;
        stats_.triangles += 2;
        return;
    }
    scratch_.Clear();
    AddRect(scratch_, rect, {1, 1, 1, 1});
    Submit(scratch_, xf, tint, texture);
}

// Draws text centred vertically on the point, which is its left edge, middle or right edge
// depending on the alignment. The returned rectangle is in target pixels, y down, and is all zeros
// when the text cache gives no entry. The glyphs stay upright even under a rotated camera.
PixelRect Renderer::DrawText(std::string_view text, const TextStyle& style, Vec2 point) {
    // Inside a camera the style's size is in world units, so 0.5 at 64 pixels per unit gives 32
    // pixels; otherwise it is already in pixels.
    float pixelSize = inCamera_ ? style.size * ppu_ : style.size;
    int px = static_cast<int>(std::lround(pixelSize));
    const TextCache::Entry* e = text_->Get(text, px, style.weight, style.align);
    if (!e) return {};
    Vec2 at = ToPixels(point);
    float x = at.x;
    if (style.align == TextAlign::Center) x -= e->size.w * 0.5f;
    if (style.align == TextAlign::Right) x -= static_cast<float>(e->size.w);
    float y = at.y - e->size.h * 0.5f;
    // Whole pixels: the glyphs land on the grid they were rendered for.
    PixelRect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e->size.w, e->size.h};
    // The rectangle is returned even when the clip hides the text, so the caller can still use its
    // measurements.
    if (!clips_.empty() && clips_.back().Empty()) return r;
    backend_.DrawTexture(e->texture, float(r.x), float(r.y), float(r.w), float(r.h), style.color);
    ++stats_.drawCalls;
    return r;
}

TextureId Renderer::CreateRenderTarget(int width, int height) {
    TextureId t = backend_.CreateRenderTarget(width, height);
    // Only targets that were really created are recorded, so the destructor never passes
    // kNoTexture on from this list.
    if (t != kNoTexture) targets_.push_back(t);
    return t;
}

void Renderer::DestroyRenderTarget(TextureId target) {
    auto it = std::find(targets_.begin(), targets_.end(), target);
    // Ids not in the list are ignored, which makes a second call harmless and keeps image textures
    // from being destroyed here.
    if (it == targets_.end()) return;
    targets_.erase(it);
    backend_.DestroyTexture(target);
}

// Clears a target to transparent, even in the middle of a pass. The clip is lifted because it
// would limit the clear; afterwards the previous target and the current clip are put back. An
// unknown target changes nothing.
void Renderer::ClearRenderTarget(TextureId target) {
    TextureId previous = backend_.CurrentTarget();
    if (!backend_.SetTarget(target)) return;
    backend_.SetClip(nullptr);
    backend_.Clear({0, 0, 0, 0});
    backend_.SetTarget(previous);
    ApplyClip();
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    TextureId previous = backend_.CurrentTarget();
    backend_.SetTarget(kNoTexture);
    // The qualifier selects the free function, since the bare name would find this member. The
    // screen is bound just before because that function writes the current target.
    bool ok = engine::SaveScreenshot(backend_, path, error);
    backend_.SetTarget(previous);
    ApplyClip();
    return ok;
}

}  // namespace engine
