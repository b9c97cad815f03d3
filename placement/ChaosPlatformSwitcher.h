#pragma once
// A platform that takes one of several looks at random when it is created, so a row of them offers
// a mixed, unpredictable sequence. Its copies come from a pristine "Untouched" platform, so each
// copy draws its own look anew.
#include <vector>

#include "placement/Platform.h"

namespace nilo {

class ChaosPlatformSwitcher : public Platform {
public:
    // Designer-set, indexed alike: one scene object per look, its plate and its picture.
    std::vector<engine::Ref<engine::SceneObject>> platformTypeGOs;
    std::vector<engine::Ref<engine::SpriteRenderer>> platformTypeGOsBackgrounds;
    std::vector<engine::Ref<engine::SpriteRenderer>> platformTypeGOsSprites;

    // The look drawn at creation; -1 before.
    int ChosenLook() const { return chosen_; }

    void OnCreate() override;

private:
    int chosen_ = -1;
};

}  // namespace nilo
