/*
 * Writes sampled clip values onto an object and its children. Samples are taken in order: each
 * path is resolved to a transform, and the value goes to one component of it, to its sprite's
 * colour or to its object's active flag. The caller keeps the ClipTargets between frames; lookups
 * are cached there by sample index, so they stay cheap while the samples arrive in the same order.
 */
#include "engine/animation/clip_apply.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// The child a sample's path names, looked up again only when the path or a hierarchy changed.
Transform* TargetOf(Transform& root, size_t index, std::string_view path, ClipTargets& targets) {
    if (path.empty()) return &root;
    const unsigned long long now = Transform::HierarchyStamp();
    // The cached pointers are raw, so this test must come before any of them is used: a changed
    // hierarchy may have moved or removed children. Under another root the same path names another
    // child.
    if (targets.hierarchy != now || targets.root != &root) {
        targets.hierarchy = now;
        targets.root = &root;
        targets.paths.clear();
        targets.found.clear();
    }
    if (index >= targets.paths.size()) targets.paths.resize(index + 1), targets.found.resize(index + 1, nullptr);
    std::string& known = targets.paths[index];
    // A new slot holds an empty name, which no path reaching this line equals, so its first use
    // looks the child up. A null result is kept too, so a missing child is not searched for every
    // frame.
    if (known != path) {
        known = path;
        targets.found[index] = root.Find(path);
    }
    return targets.found[index];
}
}  // namespace

void ApplyClipSamples(Transform& root, const std::vector<ClipSample>& samples, ClipTargets& targets) {
    std::vector<std::string>& missingReported = targets.missingReported;
    for (size_t i = 0; i < samples.size(); ++i) {
        const ClipSample& s = samples[i];
        Transform* target = TargetOf(root, i, s.path, targets);
        if (!target) {
            // The list is not cleared with the cached lookups, so a hierarchy change does not
            // repeat the warning.
            if (std::find(missingReported.begin(), missingReported.end(), s.path) == missingReported.end()) {
                missingReported.emplace_back(s.path);
                Log::Warning("animation on '" + root.Object().Name() + "': no child '" + std::string(s.path) +
                             "' to animate");
            }
            continue;
        }
        switch (s.property) {
            case ClipProperty::PositionX: {
                // The whole vector is read back and one component replaced, so a clip can animate
                // x alone and leave y and z as they are.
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
                // Curves and blending can give values in between: 0.6 counts as active, 0.5 does
                // not.
                const bool active = s.value > 0.5f;
                if (target->Object().ActiveSelf() != active) target->Object().SetActive(active);
                break;
            }
        }
    }
}

}  // namespace engine
