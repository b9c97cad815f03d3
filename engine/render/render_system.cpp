/*
 * Runs one frame's drawing: DrawFrame resets the counters, then either raises frameSkipped or
 * begins the frame, draws the engine's cameras in depth order, raises the overlay and ends the
 * frame. DrawCamera collects the renderers a camera shows from the shared live list, sorts them
 * and lets each draw itself between BeginCamera and EndCamera. The camera and entry lists are
 * members refilled on each use, so a pass must not start inside another.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_component.h"

namespace engine {

RenderSystem::RenderSystem(RenderBackend& backend) : backend_(backend), renderer_(std::make_unique<Renderer>(backend)) {}

// Members are initialised in declaration order: owned_ takes the backend first, so that backend_
// can refer to it and the renderer can be built on it.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : owned_(std::move(backend)), backend_(*owned_), renderer_(std::make_unique<Renderer>(backend_)) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(Engine& engine) { return engine.GetSystem<RenderSystem>(); }

PixelSize ScreenSizeOf(Engine& engine) {
    if (RenderSystem* rs = RenderSystem::Of(engine)) return rs->ScreenSize();
    return {1280, 720};
}

void RenderSystem::DrawFrame(Engine& engine) {
    stats_ = {};
    if (!DrawsFrames()) {
        frameSkipped.Raise();
        return;
    }
    renderer_->BeginFrame(clearColor);
    Camera::AllCameras(cameras_);
    // AllCameras filters by the current engine, and not at all without one; this holds the pass to
    // the engine it was given.
    std::erase_if(cameras_, [&](Camera* c) { return &c->GetEngine() != &engine; });
    for (Camera* camera : cameras_) DrawCamera(engine, *camera);
    if (!drawOverlay.Empty()) {
        renderer_->BeginScreenSpace();
        drawOverlay.Raise(*renderer_);
        renderer_->EndScreenSpace();
    }
    renderer_->EndFrame();
}

void RenderSystem::DrawCamera(Engine& engine, Camera& camera) {
    ++stats_.cameras;
    Camera2D view = camera.ToCamera2D();
    renderer_->BeginCamera(view);
    Rect visible = VisibleWorldRect(view, renderer_->TargetSize());
    // The default of -1 becomes all bits set.
    unsigned mask = static_cast<unsigned>(camera.cullingMask);

    std::vector<Entry>& entries = entries_;
    entries.clear();
    const auto& live = RendererComponent::Live();
    // Room for every renderer there is: more coming into view than ever before allocates nothing.
    entries.reserve(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        RendererComponent* r = live[i];
        if (&r->GetEngine() != &engine || !r->IsActiveAndEnabled()) continue;
        if ((mask & Layers::Mask(r->Object().Layer())) == 0) continue;
        if (!Overlaps(r->Bounds(), visible)) {
            ++stats_.renderersCulled;
            continue;
        }
        entries.push_back({r, r->GetTransform().Position().z, i});
    }
    // Layer, then order; on a tie the farther object (larger z) first, then the one enabled first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingLayer != b.renderer->sortingLayer) return a.renderer->sortingLayer < b.renderer->sortingLayer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        // std::sort may reorder equals; the place in the live list settles the last ties, so
        // overlapping renderers do not swap between frames.
        return a.order < b.order;
    });
    for (const Entry& e : entries) e.renderer->Draw(*renderer_);
    stats_.renderersDrawn += static_cast<int>(entries.size());
    renderer_->EndCamera();
}

}  // namespace engine
