#include "devtools/ScreenPicture.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/camera2d.h"
#include "engine/render/sprite_renderer.h"
#include "common/GlobalParams.h"

namespace nilo {

namespace {

// The exact type of a renderer, told by the registry rather than by a cast on every drawn thing.
const engine::TypeInfo* TypeOf(const std::type_info& type) { return engine::TypeRegistry::Instance().Find(std::type_index(type)); }

// A camera draws what lies on its layers and inside the rectangle it shows.
bool Shows(const engine::Camera* camera, unsigned mask, const engine::Rect& seen, int layer, const engine::Rect& box) {
    return camera && (mask & engine::Layers::Mask(layer)) != 0 && engine::Overlaps(box, seen);
}

}  // namespace

void ScreenPicture::Take(engine::Engine& engine) {
    static const engine::TypeInfo* const sprites = TypeOf(typeid(engine::SpriteRenderer));
    static const engine::TypeInfo* const skeletons = TypeOf(typeid(engine::SkeletonAnimation));
    time_ = engine.GetClock().sceneTime;
    inLevel_.clear();
    inStrip_.clear();
    level_ = engine::Camera::FindByName(GlobalParams::CAMERA_MAIN_NAME);
    strip_ = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
    if (level_ && &level_->GetEngine() != &engine) level_ = nullptr;
    if (strip_ && &strip_->GetEngine() != &engine) strip_ = nullptr;
    levelSeen_ = level_ ? level_->VisibleWorldRect() : engine::Rect{};
    const engine::Rect stripSeen = strip_ ? strip_->VisibleWorldRect() : engine::Rect{};
    const unsigned levelMask = level_ ? static_cast<unsigned>(level_->cullingMask) : 0;
    const unsigned stripMask = strip_ ? static_cast<unsigned>(strip_->cullingMask) : 0;
    if (!level_ && !strip_) return;

    for (engine::RendererComponent* r : engine::RendererComponent::Live()) {
        if (&r->GetEngine() != &engine || !r->IsActiveAndEnabled()) continue;
        DrawnThing thing;
        const engine::SpriteRenderer* sprite = nullptr;
        if (r->Type() == sprites) {
            sprite = static_cast<const engine::SpriteRenderer*>(r);
            thing.look = sprite->sprite;
            thing.color = sprite->color;
            thing.mirrored = sprite->flipX;
        } else if (r->Type() == skeletons) {
            const auto* skeleton = static_cast<const engine::SkeletonAnimation*>(r);
            thing.look = skeleton->skeleton;
            thing.color = skeleton->color;
        } else {
            continue;  // lines and particles: dust and sparks, nothing to play by
        }
        if (thing.color.a <= 0.01f) continue;  // invisible
        const int layer = r->Object().Layer();
        const unsigned bit = engine::Layers::Mask(layer);
        const bool levelLayer = level_ && (levelMask & bit) != 0;
        const bool stripLayer = strip_ && (stripMask & bit) != 0;
        if (!levelLayer && !stripLayer) continue;  // on no camera's layers
        if (sprite) {
            // Most of a level lies off screen and only slid since it was last looked at: that is
            // told without working out its bounds. An unknown picture draws nothing.
            const engine::Rect views[] = {levelLayer ? levelSeen_ : stripSeen, stripLayer ? stripSeen : levelSeen_};
            if (!sprite->BoundsUnlessApart(views, thing.box)) continue;
        } else {
            thing.box = r->Bounds();
        }
        const bool inLevel = Shows(level_, levelMask, levelSeen_, layer, thing.box);
        const bool inStrip = Shows(strip_, stripMask, stripSeen, layer, thing.box);
        if (!inLevel && !inStrip) continue;
        const engine::Transform& at = r->GetTransform();
        thing.rotation = at.Rotation();
        if (at.LossyScale().x < 0) thing.mirrored = !thing.mirrored;
        thing.identity = &r->Object();
        if (inLevel) inLevel_.push_back(thing);
        if (inStrip) inStrip_.push_back(thing);
    }
}

engine::Vec2 ScreenPicture::StripToScreen(engine::Vec2 stripPoint) const {
    // With no strip camera the point comes back unconverted, still in world units, so check
    // StripShown first.
    if (!strip_) return stripPoint;
    const engine::Vec3 at = strip_->WorldToScreenPoint({stripPoint.x, stripPoint.y, 0});
    return {at.x, at.y};
}

}  // namespace nilo
