#pragma once
// A platform that takes one of several looks at random when it is created, so a row of them offers
// a mixed, unpredictable sequence. Each copy draws its own look anew and takes that look's world tint.
#include <vector>

#include "placement/Platform.h"

namespace nilo {

class ChaosPlatformSwitcher : public Platform {
public:
    // Designer-set, indexed alike: one scene object per look, its plate and its picture.
    std::vector<engine::Ref<engine::SceneObject>> platformTypeGOs;
    std::vector<engine::Ref<engine::SpriteRenderer>> platformTypeGOsBackgrounds;
    std::vector<engine::Ref<engine::SpriteRenderer>> platformTypeGOsSprites;
    // Optional, indexed alike: each look's offer look (Platform::offerLook), so the strip shows the
    // look that will be laid.
    std::vector<engine::Ref<engine::SceneObject>> platformTypeGOsOffers;

    // The world tint of each look: the designer's `defaultBackgrColor` if set, else the look's own
    // plate colour. Taken at the first creation and carried by copies, whose plates may be tinted
    // by then and whose `defaultBackgrColor` is another look's.
    std::vector<engine::Color> lookWorldColors;

    // The look drawn at creation; -1 before.
    int ChosenLook() const { return chosen_; }

    void OnCreate() override;

private:
    void RememberLookColors();
    int chosen_ = -1;
};

}  // namespace nilo
