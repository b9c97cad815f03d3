#pragma once
// An orthographic camera on a scene object: the object's position and rotation are the view's;
// size, viewport and depth are designer fields. Cameras are found by their object's name or
// through Camera::AllCameras.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera2d.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;     // half the visible height in world units
    Rect rect{0, 0, 1, 1};          // viewport in 0..1 of the screen, lower-left origin
    float depth = 0;                // lower draws first
    Color backgroundColor{0.11f, 0.106f, 0.227f, 1};
    bool clearBackground = true;
    int cullingMask = -1;           // layers it draws (bit per layer)

    Camera2D ToCamera2D() const;
    // Pixels of the screen (or of the target texture), y down; z passes through unchanged.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    bool ViewportContains(Vec2 screen) const;
    PixelRect PixelRectangle() const;
    Rect VisibleWorldRect() const;
    float Aspect() const;
    PixelSize TargetSize() const;

    // Drawing into an off-screen target instead of the screen (kNoTexture: the screen).
    void SetTargetTexture(TextureId target) { target_ = target; }
    TextureId TargetTexture() const { return target_; }
    // Clears the target texture to transparent.
    void DiscardTargetContents();

    // Active and enabled cameras of the running engine, by depth (stable for equal depths).
    static std::vector<Camera*> AllCameras();
    // The same into a list kept by the caller (the draw pass, once a frame: no allocation).
    static void AllCameras(std::vector<Camera*>& out);
    // The camera tagged "MainCamera", else the first by depth; nullptr when there is none.
    static Camera* Main();
    // The camera on the active object of that name, or nullptr.
    static Camera* FindByName(const std::string& objectName);

    void OnEnabled() override;
    void OnDisabled() override;
    ~Camera() override;

private:
    TextureId target_ = kNoTexture;
};

}  // namespace engine
