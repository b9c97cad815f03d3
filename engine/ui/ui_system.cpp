#include "engine/ui/ui_system.h"

#include <algorithm>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/small_stable_sort.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Depth first, the object before its children, siblings in order, active objects only.
template <class F>
void VisitActive(SceneObject& o, F&& fn) {
    if (!o.ActiveInHierarchy()) return;
    fn(o);
    for (Transform* child : o.GetTransform().Children()) VisitActive(child->Object(), fn);
}

// What TapHandlersOf would find something in, without making the list: every tap asks it.
bool HasTapHandler(SceneObject& object) {
    for (auto& c : object.Components())
        if (dynamic_cast<ITapHandler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The first object from o up through its parents with a live tap handler.
SceneObject* HandlerObject(SceneObject* o) {
    for (Transform* t = o ? &o->GetTransform() : nullptr; t; t = t->Parent())
        if (HasTapHandler(t->Object())) return &t->Object();
    return nullptr;
}

// Higher sorting draws on top; at equal sorting the nearer object (smaller z) does.
bool DrawnAbove(const Collider& a, const Collider& b) {
    auto keys = [](const Collider& c) {
        const RendererComponent* r = c.Object().GetComponent<RendererComponent>();
        return std::pair<int, int>(r ? r->sortingLayer : 0, r ? r->sortingOrder : 0);
    };
    auto ka = keys(a), kb = keys(b);
    if (ka != kb) return ka > kb;
    return a.GetTransform().Position().z < b.GetTransform().Position().z;
}

}  // namespace

std::vector<ITapHandler*> TapHandlersOf(SceneObject& object) {
    std::vector<ITapHandler*> out;
    for (auto& c : object.Components())
        if (auto* h = dynamic_cast<ITapHandler*>(c.get()); h && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}

UISystem::UISystem(Engine& engine) : engine_(engine), life_(std::make_shared<LifeFlag>()) {}

UISystem::~UISystem() { life_->alive = false; }

UISystem& UISystem::Install(Engine& engine) {
    InputSystem::Install(engine);
    if (UISystem* s = Of(engine)) return *s;
    UISystem* s = engine.AddSystem<UISystem>(engine);
    s->Hook();
    return *s;
}

UISystem* UISystem::Of(Engine& engine) { return engine.GetSystem<UISystem>(); }

void UISystem::Hook() {
    RenderSystem* rs = RenderSystem::Of(engine_);
    if (!rs || rs == hooked_) return;
    // A handler tied to our life flag: the render system may outlive us or go first, either is safe.
    rs->drawOverlay.Add(this, 0, [this](Renderer& r) { DrawInterface(r); }, life_);
    rs->frameSkipped.Add(this, 0, [this] { ApplyLayouts(); }, life_);
    hooked_ = rs;
}

void UISystem::OnInput(Engine&) { Hook(); }

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> roots;
    Canvases(roots);
    return roots;
}

void UISystem::Canvases(std::vector<Canvas*>& roots) const {
    engine_.FindComponents(roots);
    std::erase_if(roots, [](Canvas* c) { return !c->IsActiveAndEnabled() || Canvas::RootOf(c->Object()) != c; });
    SmallStableSort(roots, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UISystem::ApplyLayouts() {
    // Called every frame (whenever the interface may have changed): the list is kept, unless a
    // layout lays out again from inside its own pass.
    if (layingOut_) return ApplyLayouts(Canvases());
    layingOut_ = true;
    Canvases(layoutCanvases_);
    ApplyLayouts(layoutCanvases_);
    layingOut_ = false;
}

void UISystem::ApplyLayouts(const std::vector<Canvas*>& canvases) {
    for (Canvas* canvas : canvases)
        VisitActive(canvas->Object(), [](SceneObject& o) {
            // A destroyed group is no longer active and enabled.
            for (const auto& c : o.Components())
                if (LayoutGroup* g = ComponentAs<LayoutGroup>(c.get()); g && g->IsActiveAndEnabled()) g->Apply();
        });
}

void UISystem::DrawInterface(Renderer& renderer) {
    // Laying out moves rectangles only, so the canvases found once serve both passes. The lists
    // are kept from frame to frame: a drawn frame allocates nothing for them once warm.
    Canvases(drawCanvases_);
    ApplyLayouts(drawCanvases_);
    for (Canvas* canvas : drawCanvases_) {
        const float scale = canvas->ScaleFactor();
        VisitActive(canvas->Object(), [&](SceneObject& o) {
            UIRect* rect = o.GetComponent<UIRect>();
            if (!rect) return;
            std::vector<UIGraphic*>& graphics = drawGraphics_;
            o.GetComponents(graphics);
            if (graphics.empty()) return;
            UIDrawContext ctx;
            ctx.pixels = rect->PixelRect();
            ctx.scale = scale;
            ctx.transform = rect->PixelTransform();
            const GroupState group = GroupStateOf(o);
            if (group.alpha <= 0) return;
            Color tint{1, 1, 1, group.alpha};
            if (UIButton* button = o.GetComponent<UIButton>(); button && button->Enabled()) tint = Multiply(tint, button->CurrentTint());
            ctx.tint = tint;
            for (UIGraphic* g : graphics)
                if (g->IsActiveAndEnabled()) g->Draw(renderer, ctx);
        });
    }
    DrawFocusRing(renderer);
}

void UISystem::DrawFocusRing(Renderer& renderer) {
    if (!focus_.Visible()) return;
    SceneObject* o = focus_.Focused();
    UIRect* rect = o && o->ActiveInHierarchy() ? o->GetComponent<UIRect>() : nullptr;
    if (!rect) return;
    const Canvas* canvas = Canvas::RootOf(*o);
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // A gold ring a little outside the button, on a dark one, so it reads on light and dark plates.
    const float gap = 7 * scale, width = 4 * scale;
    Rect r = rect->PixelRect();
    r = {r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap};
    float radius = 10 * scale;
    if (const UIImage* image = o->GetComponent<UIImage>(); image && image->shape == UIImageShape::RoundedRect)
        radius = image->cornerRadius * scale + gap;
    // A button over the whole screen (a cartoon's "tap to go on") is the screen itself: no ring.
    const PixelSize screen = ScreenSizeOf(engine_);
    if (r.w >= 0.9f * static_cast<float>(screen.w) + 2 * gap && r.h >= 0.9f * static_cast<float>(screen.h) + 2 * gap) return;
    const Transform2D xf = rect->PixelTransform();
    renderer.OutlineRoundedRect({r.x - width, r.y - width, r.w + 2 * width, r.h + 2 * width}, radius + width, width * 0.75f, xf,
                                {0.05f, 0.04f, 0.1f, 0.85f});
    renderer.OutlineRoundedRect(r, radius, width, xf, {1.0f, 0.8f, 0.2f, 1});
}

void UISystem::FocusTargets(std::vector<FocusTarget>& out) {
    out.clear();
    Canvases(focusCanvases_);
    ApplyLayouts(focusCanvases_);
    const PixelSize screen = ScreenSizeOf(engine_);
    const float width = static_cast<float>(screen.w), height = static_cast<float>(screen.h);
    for (Canvas* canvas : focusCanvases_)
        VisitActive(canvas->Object(), [&](SceneObject& o) {
            UIButton* button = o.GetComponent<UIButton>();
            if (!button || !button->IsActiveAndEnabled() || !button->navigable || !button->IsInteractable()) return;
            UIRect* rect = o.GetComponent<UIRect>();
            Vec2 centre;
            if (!rect || !rect->ScreenCentre(centre)) return;
            if (centre.x < 0 || centre.y < 0 || centre.x > width || centre.y > height) return;  // off screen
            TapHit hit;
            if (!PickInterface(centre, hit) || hit.handler != &o) return;
            const Rect r = rect->PixelRect();
            const Vec2 size = rect->PixelTransform().scale;
            out.push_back({&o, {centre.x - r.w * size.x / 2, centre.y - r.h * size.y / 2, r.w * size.x, r.h * size.y},
                           button->startsFocus});
        });
}

void UISystem::UpdateFocus(InputState& input) {
    FocusInput in;
    in.pointerUsed = input.PointerDownThisFrame();
    const bool shift = input.KeyHeld(Key::Shift);
    if (input.KeyDown(Key::Up) || input.GamepadButtonDown(GamepadButton::DpadUp)) in.move = FocusMove::Up;
    else if (input.KeyDown(Key::Down) || input.GamepadButtonDown(GamepadButton::DpadDown)) in.move = FocusMove::Down;
    else if (input.KeyDown(Key::Left) || input.GamepadButtonDown(GamepadButton::DpadLeft)) in.move = FocusMove::Left;
    else if (input.KeyDown(Key::Right) || input.GamepadButtonDown(GamepadButton::DpadRight)) in.move = FocusMove::Right;
    else if (input.KeyDown(Key::Tab)) in.move = shift ? FocusMove::Previous : FocusMove::Next;
    in.submit = input.KeyDown(Key::Enter) || input.KeyDown(Key::KeypadEnter) || input.KeyDown(Key::Space) ||
                input.GamepadButtonDown(GamepadButton::South);
    in.keysUsed = in.move != FocusMove::None || in.submit || input.KeyDown(Key::Escape) || input.KeyDown(Key::AndroidBack) ||
                  input.GamepadButtonDown(GamepadButton::East) || input.GamepadButtonDown(GamepadButton::Start);
    const bool asked = in.keysUsed;
    // Nobody using keys: the targets are not needed, and the pointer hides the ring.
    if (!asked && !focus_.ByKeys()) {
        if (in.pointerUsed) focus_.PointerUsed();
        showsTargets_ = false;
        input.SetMenuShown(false);
        return;
    }
    FocusTargets(focusTargets_);
    showsTargets_ = !focusTargets_.empty();
    // The gamepad's East button walks back only where there is an interface to walk back through;
    // in play it lays a row.
    input.SetMenuShown(showsTargets_);
    if (SceneObject* pressed = focus_.Update(focusTargets_, in))
        if (UIButton* button = pressed->GetComponent<UIButton>()) button->Submit();
}

bool UISystem::PickInterface(Vec2 screen, TapHit& out) {
    // The lists are kept: every tap asks.
    std::vector<Canvas*>& canvases = pickCanvases_;
    Canvases(canvases);
    // Walk in draw order and keep the last hit: it is the one drawn on top.
    SceneObject* top = nullptr;
    for (Canvas* canvas : canvases)
        VisitActive(canvas->Object(), [&](SceneObject& o) {
            UIRect* rect = o.GetComponent<UIRect>();
            if (!rect) return;
            bool target = false;
            o.GetComponents(pickGraphics_);
            for (UIGraphic* g : pickGraphics_) target = target || (g->IsActiveAndEnabled() && g->raycastTarget);
            if (!target || !GroupStateOf(o).blocksRaycasts) return;
            if (rect->ContainsScreenPoint(screen)) top = &o;
        });
    if (!top) return false;
    out.hit = top;
    out.handler = HandlerObject(top);
    out.onInterface = true;
    out.world = screen;
    return true;
}

bool UISystem::PickWorld(Vec2 screen, TapHit& out) {
    std::vector<Camera*>& cameras = pickCameras_;
    Camera::AllCameras(cameras);
    std::erase_if(cameras, [&](Camera* c) { return &c->GetEngine() != &engine_ || c->TargetTexture() != kNoTexture; });
    std::reverse(cameras.begin(), cameras.end());  // highest depth first: drawn last, seen on top
    for (Camera* camera : cameras) {
        if (!camera->ViewportContains(screen)) continue;
        const Vec2 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
        Collider* best = nullptr;
        Physics2D::OverlapCircleAll(world, 1e-3f, static_cast<LayerMask>(camera->cullingMask), pickColliders_);
        for (Collider* c : pickColliders_) {
            if (!c->IsActiveAndEnabled() || !c->OverlapPoint(world)) continue;
            if (!best || DrawnAbove(*c, *best)) best = c;
        }
        if (!best) continue;  // nothing here through this camera: the ones beneath may show something
        out.hit = &best->Object();
        out.handler = HandlerObject(out.hit);
        out.onInterface = false;
        out.camera = camera;
        out.world = world;
        return true;
    }
    return false;
}

TapHit UISystem::Pick(Vec2 screen) {
    TapHit hit;
    if (PickInterface(screen, hit)) return hit;
    PickWorld(screen, hit);
    return hit;
}

bool UISystem::PressAt(Vec2 screen, const SceneObject& expected) {
    ApplyLayouts();
    const TapHit hit = Pick(screen);
    if (hit.handler != &expected) return false;
    // Not a pointer: an id no pointer has.
    constexpr int kKeyPress = -100;
    PointerEventData data;
    data.pointerId = kKeyPress;
    data.screenPosition = screen;
    data.camera = hit.camera;
    data.worldPosition = hit.world;
    Ref<SceneObject> handler = hit.handler;
    for (void (ITapHandler::*what)(const PointerEventData&) :
         {&ITapHandler::OnPointerDown, &ITapHandler::OnPointerUp, &ITapHandler::OnPointerClick}) {
        SceneObject* o = handler.Get();
        if (!o) break;  // a handler took its object away
        for (ITapHandler* h : TapHandlersOf(*o)) (h->*what)(data);
    }
    return true;
}

void UISystem::OnPointer(Engine&) {
    Hook();
    InputSystem* input = InputSystem::Of(engine_);
    if (!input) return;
    // Copied: a handler may queue input, which must not disturb this frame's list.
    const std::vector<PointerEvent> events = input->State().PointerEvents();
    if (!events.empty()) {
        ApplyLayouts();
        for (const PointerEvent& e : events) Route(e);
    }
    UpdateFocus(input->State());
}

void UISystem::Route(const PointerEvent& e) {
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.screenPosition = e.position;
    auto deliver = [&](SceneObject* o, void (ITapHandler::*what)(const PointerEventData&)) {
        if (!o) return;
        for (ITapHandler* h : TapHandlersOf(*o)) (h->*what)(data);
    };
    if (e.phase == PointerPhase::Down) {
        std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
        TapHit hit = Pick(e.position);
        if (!hit.hit) return;
        data.camera = hit.camera;
        data.worldPosition = hit.world;
        presses_.push_back({e.pointerId, hit.handler, hit.onInterface});
        deliver(hit.handler, &ITapHandler::OnPointerDown);
        return;
    }
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == e.pointerId; });
    if (it == presses_.end()) return;
    Press press = *it;
    presses_.erase(it);
    SceneObject* handler = press.handler.Get();
    if (!handler) return;
    // The up goes where the down went, wherever the pointer is now; a click only if it is still there.
    TapHit now;
    if (press.onInterface) PickInterface(e.position, now);
    else if (!PickInterface(e.position, now)) PickWorld(e.position, now);
    data.camera = now.camera;
    data.worldPosition = now.world;
    deliver(handler, &ITapHandler::OnPointerUp);
    if (now.handler == handler && press.handler.Get()) deliver(handler, &ITapHandler::OnPointerClick);
}

}  // namespace engine
