#include "engine/animation/clip_apply.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void ApplyClipSamples(Transform& root, const std::vector<ClipSample>& samples, std::vector<std::string>& missingReported) {
    for (const ClipSample& s : samples) {
        Transform* target = s.path.empty() ? &root : root.Find(s.path);
        if (!target) {
            if (std::find(missingReported.begin(), missingReported.end(), s.path) == missingReported.end()) {
                missingReported.emplace_back(s.path);
                Log::Warning("animation on '" + root.Object().Name() + "': no child '" + std::string(s.path) +
                             "' to animate");
            }
            continue;
        }
        switch (s.property) {
            case ClipProperty::PositionX: {
                Vec3 p = target->LocalPosition();
                p.x = s.value;
                target->SetLocalPosition(p);
                break;
            }
            case ClipProperty::PositionY: {
                Vec3 p = target->LocalPosition();
                p.y = s.value;
                target->SetLocalPosition(p);
                break;
            }
            case ClipProperty::Rotation: target->SetLocalRotation(s.value); break;
            case ClipProperty::ScaleX: {
                Vec3 sc = target->LocalScale();
                sc.x = s.value;
                target->SetLocalScale(sc);
                break;
            }
            case ClipProperty::ScaleY: {
                Vec3 sc = target->LocalScale();
                sc.y = s.value;
                target->SetLocalScale(sc);
                break;
            }
            case ClipProperty::TintR:
            case ClipProperty::TintG:
            case ClipProperty::TintB:
            case ClipProperty::TintA: {
                auto* sprite = target->Object().GetComponent<SpriteRenderer>();
                if (!sprite) break;
                float* channel = s.property == ClipProperty::TintR   ? &sprite->color.r
                                 : s.property == ClipProperty::TintG ? &sprite->color.g
                                 : s.property == ClipProperty::TintB ? &sprite->color.b
                                                                     : &sprite->color.a;
                *channel = s.value;
                break;
            }
            case ClipProperty::Active: {
                const bool active = s.value > 0.5f;
                if (target->Object().ActiveSelf() != active) target->Object().SetActive(active);
                break;
            }
        }
    }
}

}  // namespace engine
