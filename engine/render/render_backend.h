#pragma once
// The one interface every drawing goes through. Three implementations: an SDL window, a software
// offscreen target (pixels in memory, pixel-exact, for screenshots and tests) and a null backend
// that draws nothing. Everything here is in target pixels, y down; world units and cameras live
// one level up, in Renderer.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/render_types.h"
#include "engine/render/window_placement.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    // False for a backend that throws geometry away: the draw pass then builds none.
    virtual bool ConsumesGeometry() const { return true; }

    // Size of the screen (the window's drawable area or the offscreen framebuffer).
    virtual PixelSize ScreenSize() const = 0;
    // Size of what is drawn into now: the screen or the bound off-screen target.
    virtual PixelSize TargetSize() const = 0;

    // Fills the clip area (or the whole target with no clip) with a colour.
    virtual void Clear(const Color& color) = 0;
    // Limits drawing to a rectangle of the current target; nullptr lifts the limit.
    virtual void SetClip(const PixelRect* clip) = 0;

    // Triangles with per-vertex colour (alpha-blended), optionally textured (colour modulates
    // the texture). indices may be empty: then every three vertices make a triangle.
    virtual void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                              TextureId texture = kNoTexture) = 0;
    // A texture copied to an axis-aligned pixel rectangle: exact texel-to-pixel copies at 1:1,
    // which keeps text crisp. tint multiplies the texture's colour and alpha.
    virtual void DrawTexture(TextureId texture, float x, float y, float w, float h, const Color& tint) = 0;

    // Textures. A render target is drawn into by SetTarget and then drawn like any texture.
    virtual TextureId CreateTexture(const Image& image) = 0;
    virtual TextureId CreateRenderTarget(int width, int height) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual PixelSize TextureSize(TextureId texture) const = 0;
    // Binds an off-screen target (kNoTexture: the screen). Returns false for an unknown id.
    virtual bool SetTarget(TextureId target) = 0;
    virtual TextureId CurrentTarget() const = 0;

    // Reads the current target's pixels. Call before Present: a window's back buffer is undefined
    // afterwards. Returns false where nothing can be read (the null backend).
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;
};

// Writes the current target as a PNG. On failure returns false and says why in error.
bool SaveScreenshot(RenderBackend& backend, const std::string& path, std::string& error);

struct WindowOptions {
    std::string title;  // the window's caption, given by the program
    // The desktop's name for the program, matching its menu entry, so the desktop shows the
    // entry's icon for the window (empty: the executable's name).
    std::string appId;
    // A size asked for (0: none). Without one the window opens at the placement below, or at the
    // largest 16:9 size that fits the display (window_placement.h).
    int width = 0;
    int height = 0;
    std::optional<WindowPlacement> placement;
    bool vsync = true;
    bool resizable = true;  // down to kMinimumWindowSize
    bool fullscreen = false;
};

// Opens a window with an SDL_Renderer. Fails (nullptr, reason in error) when there is no display,
// rather than quietly drawing into SDL's invisible offscreen driver.
std::unique_ptr<RenderBackend> CreateWindowBackend(const WindowOptions& options, std::string& error);
// How the software target fills plain triangles: straight into its pixels, or through SDL's own
// routine (the slower reference, which gives the same pixels).
enum class SoftwareTriangleFill { Direct, ThroughSdl };
// An RGBA framebuffer in memory drawn by SDL's software renderer: identical pixels on every machine.
std::unique_ptr<RenderBackend> CreateSoftwareBackend(int width, int height,
                                                     SoftwareTriangleFill fill = SoftwareTriangleFill::Direct);
// Accepts every call and draws nothing.
std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height);

// The window backend's extra services (the frame loop and the application layer use them).
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Where the window is now; in full screen, the windowed place it returns to.
    virtual WindowPlacement Placement() const = 0;
};
// The window services of a backend, or nullptr when it has no window.
WindowControl* AsWindow(RenderBackend& backend);

}  // namespace engine
