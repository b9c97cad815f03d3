#pragma once
// The draw pass of the frame loop: every active camera, by depth, draws the active renderers it can
// see, sorted by layer and order, into its viewport; then the screen-space overlay (the interface)
// draws on top. The frame loop calls OnDraw; the driver reads pixels and presents afterwards.
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/render/renderer.h"

namespace engine {

class Engine;
class Camera;
class RendererComponent;

class RenderSystem : public EngineSystem {
public:
    // The backend must outlive the system (and so the engine that holds it)...
    explicit RenderSystem(RenderBackend& backend);
    // ...or the system owns it.
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    void OnDraw(Engine& engine) override { DrawFrame(engine); }
    void DrawFrame(Engine& engine);

    Renderer& GetRenderer() { return *renderer_; }
    RenderBackend& Backend() { return backend_; }
    PixelSize ScreenSize() const { return backend_.ScreenSize(); }

    // Screen-space drawing after all cameras (pixels, origin bottom-left, y up).
    Event<Renderer&> drawOverlay;
    // Whether the coming frames will be seen. A headless run that saves one picture clears it for
    // every other frame; a backend that consumes no geometry is never drawn for.
    bool frameWanted = true;
    bool DrawsFrames() const { return frameWanted && backend_.ConsumesGeometry(); }
    // Raised instead of the pass on a frame that is not drawn, so the interface still lays itself
    // out as it would have while drawing.
    Event<> frameSkipped;

    // Colour of screen parts no camera covers.
    Color clearColor{0, 0, 0, 1};

    struct FrameStats {
        int cameras = 0;
        int renderersDrawn = 0;  // summed over cameras
        int renderersCulled = 0;
    };
    const FrameStats& LastFrame() const { return stats_; }

    // The render system of an engine, or nullptr when it draws nothing.
    static RenderSystem* Of(Engine& engine);

private:
    void DrawCamera(Engine& engine, Camera& camera);

    std::unique_ptr<RenderBackend> owned_;  // declared first: destroyed after the renderer
    RenderBackend& backend_;
    std::unique_ptr<Renderer> renderer_;
    FrameStats stats_;
    // Lists of the pass, kept from frame to frame so a frame allocates nothing.
    struct Entry {
        RendererComponent* renderer;
        float z;
        size_t order;
    };
    std::vector<Camera*> cameras_;
    std::vector<Entry> entries_;
};

// The screen size cameras convert with: the engine's render system's, or 1280 x 720 without one
// (headless logic with nothing drawn still converts the same way).
PixelSize ScreenSizeOf(Engine& engine);

}  // namespace engine
