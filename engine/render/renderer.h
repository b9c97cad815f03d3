#pragma once
// The drawing API: shapes, sprites, textures and text in world units through an orthographic
// camera (or in pixels in screen space), on top of any RenderBackend.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/camera2d.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_vertex_cache.h"
#include "engine/render/text.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
};

class Renderer {
public:
    explicit Renderer(RenderBackend& backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend& Backend() { return backend_; }
    TextCache& Text() { return *text_; }

    // A frame: BeginFrame clears the screen; EndFrame ends it (call SaveScreenshot in between
    // or after, then Present).
    void BeginFrame(const Color& clear = {0, 0, 0, 1});
    void EndFrame();
    void Present() { backend_.Present(); }
    const RenderStats& Stats() const { return stats_; }

    // Everything drawn between these goes through the camera into its viewport (and its target).
    void BeginCamera(const Camera2D& camera);
    void EndCamera();
    // Screen pixels for interface drawing: origin at the bottom-left corner, y up (as in the
    // world, so sprites, textures and text come out upright).
    void BeginScreenSpace();
    void EndScreenSpace();
    bool InCamera() const { return inCamera_; }
    const Camera2D& CurrentCamera() const { return camera_; }
    PixelSize TargetSize() const { return backend_.TargetSize(); }
    float PixelsPerUnit() const { return ppu_; }

    // Draws only inside a rectangle, in the current space (world units or screen pixels), nested
    // within the viewport and any outer clip. A rotated rectangle clips to its bounding box.
    void PushClip(const Rect& rect);
    void PopClip();

    // Primitives; local shapes placed by the transform, coloured (alpha blends).
    void FillRect(const Rect& rect, const Transform2D& xf, const Color& color);
    void OutlineRect(const Rect& rect, float width, const Transform2D& xf, const Color& color);
    void FillRoundedRect(const Rect& rect, float radius, const Transform2D& xf, const Color& color);
    void OutlineRoundedRect(const Rect& rect, float radius, float width, const Transform2D& xf, const Color& color);
    void FillEllipse(Vec2 center, Vec2 radii, const Transform2D& xf, const Color& color);
    void OutlineEllipse(Vec2 center, Vec2 radii, float width, const Transform2D& xf, const Color& color);
    void FillCircle(Vec2 center, float radius, const Transform2D& xf, const Color& color) {
        FillEllipse(center, {radius, radius}, xf, color);
    }
    // Convex or simple concave outlines; returns false (drawing nothing) for a self-crossing one.
    bool FillPolygon(std::span<const Vec2> points, const Transform2D& xf, const Color& color);
    void DrawPolyline(std::span<const Vec2> points, float width, bool closed, const Transform2D& xf,
                      const Color& color);
    void DrawLine(Vec2 a, Vec2 b, float width, const Transform2D& xf, const Color& color);
    void FillVerticalGradient(const Rect& rect, const Color& top, const Color& bottom, const Transform2D& xf);

    // A mesh in local units; vertex colours are multiplied by tint.
    void DrawMesh(const Mesh& mesh, const Transform2D& xf, const Color& tint, TextureId texture = kNoTexture);

    // Sprites: drawn at their own size, or nine-sliced to a size (corners kept, middle stretched).
    // With a cache the sprite's coloured vertices are kept there for the next frame's draw.
    void DrawSprite(const Sprite& sprite, const Transform2D& xf, const Color& tint,
                    SpriteVertexCache* cache = nullptr);
    void DrawSpriteSliced(const Sprite& sprite, Vec2 size, const Transform2D& xf, const Color& tint,
                          SpriteVertexCache* cache = nullptr);

    // A texture (image, text or render target) on a local rectangle.
    void DrawTexture(TextureId texture, const Rect& rect, const Transform2D& xf, const Color& tint);

    // Text. In screen space size and point are in pixels; inside a camera size is in world units
    // and point a world point. The text is aligned horizontally at point.x as the style says and
    // centred vertically on point.y. Returns the target pixels covered (y down, top-left origin).
    PixelRect DrawText(std::string_view text, const TextStyle& style, Vec2 point);

    // Off-screen targets: BeginCamera with camera.target set draws into one; DrawTexture shows it.
    TextureId CreateRenderTarget(int width, int height);
    void DestroyRenderTarget(TextureId target);
    // Clears a target to transparent (its contents are discarded).
    void ClearRenderTarget(TextureId target);

    bool SaveScreenshot(const std::string& path, std::string& error);

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    };
    Vec2 ToPixels(Vec2 world) const { return view_(world); }
    // Curve tolerance in local units for a shape drawn with this transform: a quarter pixel.
    float LocalTolerance(const Transform2D& xf) const;
    bool NothingShows(const Mesh& mesh, const Color& tint) const;
    void Submit(const Mesh& mesh, const Transform2D& xf, const Color& tint, TextureId texture,
                const Sprite* sliced = nullptr, const Rect* slicedTo = nullptr);
    // A sprite through its cache: the local vertices rebuilt only when their key changed.
    void SubmitCached(const Sprite& sprite, const Transform2D& xf, const Color& tint, TextureId texture,
                      const Rect* slicedTo, SpriteVertexCache& cache);
    void Send(std::span<const int> indices, TextureId texture);
    void ApplyClip();
    TextureId TextureFor(const std::shared_ptr<const Image>& image);

    RenderBackend& backend_;
    std::unique_ptr<TextCache> text_;
    Camera2D camera_;
    bool inCamera_ = false;
    bool screenSpace_ = false;
    Affine view_;
    float ppu_ = 1;
    std::vector<PixelRect> clips_;
    Mesh scratch_;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Image*, std::pair<std::shared_ptr<const Image>, TextureId>> images_;
    std::vector<TextureId> targets_;
    RenderStats stats_;
};

}  // namespace engine
