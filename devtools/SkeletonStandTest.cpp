/*
 * Creates a child object with a looping skeleton animation when the component first becomes
 * active, and keeps a reference to it in built. With an empty skeletonData it logs a warning and
 * built stays unset.
 */
#include "devtools/SkeletonStandTest.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(SkeletonStandTest) { type.Field("skeletonData", &SkeletonStandTest::skeletonData); }

void SkeletonStandTest::OnFirstActive() {
    if (skeletonData.empty()) {
        engine::Log::Warning("SkeletonStandTest on '" + Name() + "': no skeleton data set, nothing to build");
        return;
    }
    engine::SceneObject& character = GetEngine().CreateObject(Name() + " Skeleton", &GetTransform());
    // The position is local, so the character moves with this object's transform.
    character.GetTransform().SetLocalPosition({0, -2, 1});
    auto* skeleton = character.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeleton = skeletonData;
    // An unknown asset is reported once by the skeleton itself and simply draws nothing.
    skeleton->SetAnimation(0, kStanding, true);
    built = &character;
}

}  // namespace nilo
