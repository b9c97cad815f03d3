#pragma once
// A pickable platform. It lives through one cycle: collected into the pool at level start, waits
// hidden or on offer in the strip, is tapped, laid in the path, scrolls with the world and is taken
// back into the pool once it has passed. It owns its two looks (the strip's plate and the world's
// picture), the tap with its one-frame global lock and the selection event that starts placement.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/input/tap_handler.h"
#include "engine/render/sprite_renderer.h"
#include "level/MovableObject.h"


namespace nilo {

class Platform : public MovableObject, public engine::ITapHandler {
public:
    // Platforms created and not yet collected into the pool; the row collectors wait for 0.
    static inline int platformCount = 0;
    // The global selection lock, held for one frame after a tap.
    static inline bool isBlockedForSelection = false;
    static inline engine::Event<int> OnPlatformSelected;
    static inline engine::Event<engine::Vec3> OnPlayEffect;
    // A tap on an offer shown blocked: nothing is laid; the offer shakes and a sound answers it.
    static inline engine::Event<engine::Vec3> OnSelectionRefused;
    static constexpr float refusedShakeSeconds = 0.3f;  // real time: the strip answers in a pause too
    static constexpr float refusedShakeWidth = 0.12f;

    // Designer-set.
    float placementSizeX = 3;
    int height = -1;

    float startSizeX = 0;
    bool isSelectable = true;

    float PlatformSize() const { return startSizeX; }
    bool IsSelectable() const { return isSelectable; }
    // true: the strip look (plate tinted selectable, picture hidden, strip width);
    // false: the world look (plate in its world tint, picture shown, world width).
    void IsSelectable(bool value);
    // Blocks or frees an offer: only the tint and the selectable flag change.
    void SetState(bool isBlocked);
    engine::SceneObject* DuplicatePlatform();
    // The transform's position plus the background's half size, right and down: the plate's centre
    // for a platform whose origin is the plate's top-left corner.
    engine::Vec3 GetPlatformCenter() const;
    void OnAddOffsetToAllObjectsHandler(float offset) override;

    void OnPointerClick(const engine::PointerEventData&) override { OnTapped(); }
    // The tap as the strip camera delivers it.
    void OnTapped();
    void removeBlock() { isBlockedForSelection = false; }
    // How far the refused shake has moved the offer's look to the side now (0 at rest).
    float RefusedShakeOffset() const { return shakeOffset_; }

    void OnCreate() override { PlatformCreate(); }
    void OnDestroyed() override;

    // Designer-set looks. Public so the scene files' field registry can reach them.
    engine::Ref<engine::SpriteRenderer> mainSprite;    // the world picture
    engine::Ref<engine::SpriteRenderer> backgrSprite;  // the plate; its tint shows the state
    engine::Color selectableColor{0, 1, 0, 1};
    engine::Color blockedColor{1, 0, 0, 1};
    // Fully transparent means "the plate's own colour", taken at creation.
    engine::Color defaultBackgrColor{0, 0, 0, 0};
    // What DuplicatePlatform copies; this platform itself when empty.
    engine::Ref<engine::SceneObject> untouchedPlatformGO;
    // Optional. Shown in the strip look only: the platform's own look in small on the tinted plate,
    // so an offer shows its kind and length and the tint stays around it as a rim.
    engine::Ref<engine::SceneObject> offerLook;
    // Optional. Shown while the offer is blocked: the state by its shape as well as by the tint.
    engine::Ref<engine::SceneObject> blockedMark;

protected:
    // The creation step, run by subclasses after their own.
    void PlatformCreate();
    bool BackgroundIsSliced() const;
    void SetBackgroundWidth(float width);

private:
    engine::Routine ShakeRefused();
    void ShiftLook(float dx);
    float shakeOffset_ = 0;
    engine::RoutineHandle shake_;
};

}  // namespace nilo
