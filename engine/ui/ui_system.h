#pragma once
// The interface pass of the frame loop.
//   Step 3 (OnPointer): layouts are applied, then each pointer down and up of the frame is routed.
//     A tap goes to the interface first: the topmost UIGraphic with raycastTarget under it (in a
//     branch whose CanvasGroups block raycasts) takes it. A tap the interface does not take goes
//     through the cameras whose viewports hold the point, highest depth first, to the topmost
//     collider under it. Either way the ITapHandler components of the first object from the one
//     hit up through its parents that has any receive down, up and click.
//   Drawing: after every camera, through the render system's screen-space overlay, canvases by
//     sortingOrder, each element after its parent, siblings in order.
//   Keys and gamepads: after the taps, the focus (UIFocus) moves over the buttons a tap could reach
//   and presses the focused one on Return, Space or the gamepad's South button; its ring is drawn
//   over the interface.
// Systems may be added in any order relative to the render system; the overlay hook is made as
// soon as both exist.
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_event.h"
#include "engine/input/tap_handler.h"
#include "engine/ui/ui_focus.h"

namespace engine {

class Canvas;
class UIGraphic;
class Camera;
class Collider;
class Renderer;
class RenderSystem;
class InputState;
struct LifeFlag;

// Where a pointer landed.
struct TapHit {
    SceneObject* hit = nullptr;      // the graphic's or collider's object
    SceneObject* handler = nullptr;  // the object whose ITapHandlers hear it (may be null)
    bool onInterface = false;        // taken by the interface
    Camera* camera = nullptr;        // the camera it went through (world taps)
    Vec2 world;                      // the world point (world taps)
};

class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    // Adds the system (and the InputSystem it reads) unless the engine has them.
    static UISystem& Install(Engine& engine);
    static UISystem* Of(Engine& engine);

    void OnInput(Engine& engine) override;
    void OnPointer(Engine& engine) override;

    // What a pointer at this screen point (pixels, y down) would reach now.
    TapHit Pick(Vec2 screen);
    // A tap at this point made by a key or a gamepad button: if a tap there would reach `expected`
    // (the handler object), its tap handlers hear down, up and click now, as from a pointer, and
    // it is true. The pointer, the focus and the pointer's presses are left alone.
    bool PressAt(Vec2 screen, const SceneObject& expected);
    // Lays out every canvas now (the frame does it before routing and drawing).
    void ApplyLayouts();
    // Draws every canvas in screen space (the overlay hook calls this).
    void DrawInterface(Renderer& renderer);
    // Root canvases of the engine in draw order.
    std::vector<Canvas*> Canvases() const;
    void Canvases(std::vector<Canvas*>& roots) const;

    // The buttons keys and gamepads can reach now: navigable, interactable, and what a tap at
    // their centre would press (not under a popup), in draw order.
    void FocusTargets(std::vector<FocusTarget>& out);
    UIFocus& Focus() { return focus_; }
    // Whether the last frame's interface showed buttons to move over (a menu, a panel, a popup).
    bool ShowsFocusTargets() const { return showsTargets_; }

private:
    void Hook();
    void ApplyLayouts(const std::vector<Canvas*>& canvases);
    void Route(const PointerEvent& e);
    void UpdateFocus(InputState& input);
    void DrawFocusRing(Renderer& renderer);
    bool PickInterface(Vec2 screen, TapHit& out);
    bool PickWorld(Vec2 screen, TapHit& out);

    struct Press {
        int pointerId = 0;
        Ref<SceneObject> handler;
        bool onInterface = false;
    };

    Engine& engine_;
    RenderSystem* hooked_ = nullptr;
    std::shared_ptr<LifeFlag> life_;
    std::vector<Press> presses_;
    std::vector<Canvas*> drawCanvases_;     // kept between drawn frames
    std::vector<UIGraphic*> drawGraphics_;  // one object's graphics at a time
    UIFocus focus_;
    std::vector<FocusTarget> focusTargets_;
    std::vector<Canvas*> focusCanvases_;
    std::vector<Canvas*> layoutCanvases_;  // kept between layout passes
    bool layingOut_ = false;               // while layoutCanvases_ is being walked
    // What a tap's pick walks, kept between taps.
    std::vector<Canvas*> pickCanvases_;
    std::vector<UIGraphic*> pickGraphics_;
    std::vector<Camera*> pickCameras_;
    std::vector<Collider*> pickColliders_;
    bool showsTargets_ = false;
};

// The ITapHandler components of an object that are active and enabled.
std::vector<ITapHandler*> TapHandlersOf(SceneObject& object);

}  // namespace engine
