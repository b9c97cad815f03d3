/*
 * Draws one look at creation and copies its sprites, offer look and tint into the fields of the
 * base platform. Only the drawn look's object is switched on. The base creation runs last, so it
 * starts from the chosen look.
 */
#include "placement/ChaosPlatformSwitcher.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/math/random.h"
#include "engine/render/sprite_renderer.h"

namespace nilo {

NILO_COMPONENT(ChaosPlatformSwitcher) {
    type.Base("Platform")
        .Field("platformTypeGOs", &ChaosPlatformSwitcher::platformTypeGOs)
        .Field("platformTypeGOsBackgrounds", &ChaosPlatformSwitcher::platformTypeGOsBackgrounds)
        .Field("platformTypeGOsSprites", &ChaosPlatformSwitcher::platformTypeGOsSprites)
        .Field("platformTypeGOsOffers", &ChaosPlatformSwitcher::platformTypeGOsOffers)
        .Field("lookWorldColors", &ChaosPlatformSwitcher::lookWorldColors);
}

void ChaosPlatformSwitcher::OnCreate() {
    const int looks = static_cast<int>(platformTypeGOs.size());
    // With no looks, nothing is drawn: chosen_ stays -1 and the sprite fields keep their values.
    if (looks > 0) {
        // The run's gameplay stream, not reseeded here: a row of these draws a mixed sequence.
        chosen_ = GetEngine().GameplayRandom().Range(0, looks);
        const size_t i = static_cast<size_t>(chosen_);
        // The companion lists may be shorter than the list of looks; a missing entry leaves the
        // field as it was.
        if (i < platformTypeGOsSprites.size()) mainSprite = platformTypeGOsSprites[i];
        if (i < platformTypeGOsBackgrounds.size()) backgrSprite = platformTypeGOsBackgrounds[i];
        if (i < platformTypeGOsOffers.size()) offerLook = platformTypeGOsOffers[i];
    }
    if (!untouchedPlatformGO) untouchedPlatformGO = GetEngine().Find("Untouched");
    for (int i = 0; i < looks; ++i)
        if (engine::SceneObject* look = platformTypeGOs[static_cast<size_t>(i)].Get()) look->SetActive(i == chosen_);
    // Must come before the tint is overwritten below, or the drawn look's colour would pass for
    // the designer's and be recorded for every look.
    RememberLookColors();
    if (chosen_ >= 0 && static_cast<size_t>(chosen_) < lookWorldColors.size())
        defaultBackgrColor = lookWorldColors[static_cast<size_t>(chosen_)];
    if (defaultBackgrColor == engine::Color{0, 0, 0, 0} && backgrSprite) defaultBackgrColor = backgrSprite->color;
    PlatformCreate();
}

void ChaosPlatformSwitcher::RememberLookColors() {
    // Only the first of a line of copies sees its plates untinted; its copies inherit the list.
    if (!lookWorldColors.empty()) return;
    const bool designerTint = !(defaultBackgrColor == engine::Color{0, 0, 0, 0});
    for (auto& plate : platformTypeGOsBackgrounds) {
        const engine::SpriteRenderer* r = plate.Get();
        // A missing plate still adds an entry, which keeps the list indexed like the looks. With
        // no designer tint and plates red and blue, the list is red, blue, and drawing look 1
        // gives blue.
        lookWorldColors.push_back(designerTint || !r ? defaultBackgrColor : r->color);
    }
}

}  // namespace nilo
