#pragma once
// Handles and plain values shared by the physics world, its queries and the components on top of it.
#include <cstdint>
#include <functional>

#include "engine/core/vec.h"

namespace engine {

// A slot index plus the generation of whoever holds the slot, so a handle kept past its owner's
// destruction is recognised as stale instead of silently addressing a newcomer.
template <class Tag>
struct PhysicsHandle {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return index == kNoIndex; }
    constexpr explicit operator bool() const { return !IsNull(); }
    constexpr bool operator==(const PhysicsHandle&) const = default;
    constexpr auto operator<=>(const PhysicsHandle&) const = default;
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;

enum class BodyType { Static, Kinematic, Dynamic };

enum class ColliderShape { Box, Circle };

// A bit per layer, bit i for layer i.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

enum class ContactKind { Trigger, Collision };
enum class ContactPhase { Enter, Stay, Exit };

// One pair notification. `a` and `b` are the two colliders; both objects are told, each with the
// other as its counterpart. For a trigger pair `a` is the trigger whose pass found the overlap.
struct ContactEvent {
    ContactKind kind = ContactKind::Trigger;
    ContactPhase phase = ContactPhase::Enter;
    ColliderId a;
    ColliderId b;
    constexpr bool operator==(const ContactEvent&) const = default;
};

struct RaycastHit {
    ColliderId collider;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;  // 0 at the start of the cast, 1 at its end
    float distance = 0;
};

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position;
    float angleDegrees = 0;
    Vec2 velocity;
    float gravityScale = 1;
    bool fixedRotation = false;
    bool simulated = true;
    float linearDamping = 0;
    float angularDamping = 0.05f;
};

struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec2 size{1, 1};     // box: full width and height in world units
    float radius = 0.5f; // circle
    Vec2 offset;         // centre relative to the body, in the body's frame
    float angleDegrees = 0;  // box: turned by this much relative to the body
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;
    void* userData = nullptr;  // the owning component, opaque to the world
};

}  // namespace engine

template <class Tag>
struct std::hash<engine::PhysicsHandle<Tag>> {
    std::size_t operator()(const engine::PhysicsHandle<Tag>& h) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(h.generation) << 32) | h.index);
    }
};
