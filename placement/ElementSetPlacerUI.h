#pragma once
// The selection strip: one offer per height, the front platform of that height's queue in the pool,
// placed in that height's slot around `placementPosition` and seen through the "Platform Camera".
// It refills a slot shortly after its offer was taken, blocks the offer of a height while the probe
// finds an obstacle or the heroine there, frees offers when the situation changes, blocks one offer
// at random for the blocker boost, and closes when the finish comes into the placement zone.
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"
#include "engine/core/vec.h"
#include "placement/PoolRef.h"

namespace engine {
class Transform;
}

namespace nilo {

class ElementSetPlacerUI : public engine::Component {
public:
    // Designer-set.
    engine::Vec3 placementPosition{100, 100, -1};
    engine::Vec3 elementSpaces{0, 20, 0};
    float platformShowTimeDelay = 0.1f;

    PoolRef elementPlacer;  // taken at Init
    engine::Ref<engine::SceneObject> platformCameraGO;
    bool isInited = false;
    engine::Ref<engine::SceneObject> randomlyBlockedPlatform;
    engine::Event<> OnInited;

    void Init();
    void PlaceElements();
    engine::Vec3 GetPlacePosition(int index, engine::SceneObject& element) const;
    engine::Transform* BlockRandomPlatform();
    void UnBlockRandomPlatform();

    // A hidden slot keeps its offer out of the strip camera's view, `awayBy` from the slot, through
    // every refill and pool change until it is shown again; showing puts the offer back in its slot.
    // Both may be asked any number of times, and for a height that has no platform waiting yet.
    void HideSlot(int height, engine::Vec3 awayBy);
    void ShowSlot(int height);
    bool IsSlotHidden(int height) const { return hiddenSlots_.contains(height); }

    // The platform offered for a height (the front of its queue), or null; and the heights the pool
    // has, lowest first.
    engine::SceneObject* Offer(int height) const { return Front(height); }
    std::vector<int> Heights() const;

    // Handlers.
    void OnBlockedHandler(int height);
    void OnFinishDetectedHandler();
    void PlatformDetecktedHandler();
    void PlatformRemoveHandler(int height);
    void OnPlatformListChangedHandler(int height);
    void OnRespawnHandler(engine::Vec3 place, int height);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Random random_;  // its own stream: reseeding it touches no other draw
    void PlacePlatformInSlot(int height);
    // Where the front platform of a height stands: its slot, or beside it while the slot is hidden.
    engine::Vec3 OfferPosition(int height, engine::SceneObject& front) const;
    engine::Routine DelayedPlacePlatformInSlot(int height);
    void BlockPlatform(engine::SceneObject& platform, bool isBlocked);
    void UnblockPlatforms();
    engine::SceneObject* Front(int height) const;

    std::vector<engine::Subscription> probeReports_;  // while enabled
    std::vector<engine::Subscription> poolAndLevel_;  // from Init until disabled
    std::map<int, engine::Vec3> hiddenSlots_;          // height -> how far its offer stands from the slot
};

}  // namespace nilo
