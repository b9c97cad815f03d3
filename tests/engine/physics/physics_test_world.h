#pragma once
// A physics world with a fixed step and short-hands for the bodies the tests put in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::testing {

inline constexpr float kStep = 0.02f;

struct PhysicsTestWorld : ::testing::Test {
    PhysicsWorld world;

    ColliderId Box(BodyType type, Vec2 at, Vec2 size, bool trigger = false, int layer = 0) {
        BodyDef bd;
        bd.type = type;
        bd.position = at;
        BodyId body = world.CreateBody(bd);
        ColliderDef cd;
        cd.size = size;
        cd.isTrigger = trigger;
        cd.layer = layer;
        return world.CreateCollider(body, cd);
    }
    ColliderId Circle(BodyType type, Vec2 at, float radius, bool trigger = false, int layer = 0) {
        BodyDef bd;
        bd.type = type;
        bd.position = at;
        BodyId body = world.CreateBody(bd);
        ColliderDef cd;
        cd.shape = ColliderShape::Circle;
        cd.radius = radius;
        cd.isTrigger = trigger;
        cd.layer = layer;
        return world.CreateCollider(body, cd);
    }
    BodyId BodyOf(ColliderId c) { return world.BodyOf(c); }

    // Steps once and returns what the step produced.
    std::vector<ContactEvent> Step() {
        world.Step(kStep);
        return world.DrainEvents();
    }
};

// The phases of the events that concern the pair (a, b) in either order.
inline std::vector<ContactPhase> PhasesOf(const std::vector<ContactEvent>& events, ColliderId a, ColliderId b,
                                          ContactKind kind) {
    std::vector<ContactPhase> out;
    for (const ContactEvent& e : events)
        if (e.kind == kind && ((e.a == a && e.b == b) || (e.a == b && e.b == a))) out.push_back(e.phase);
    return out;
}

inline const char* PhaseName(ContactPhase p) {
    return p == ContactPhase::Enter ? "enter" : p == ContactPhase::Stay ? "stay" : "exit";
}

// "enter stay stay exit" style text, which reads well in a failure message.
inline std::string Describe(const std::vector<ContactPhase>& phases) {
    std::string s;
    for (ContactPhase p : phases) s += std::string(s.empty() ? "" : " ") + PhaseName(p);
    return s;
}

// Like Describe, with every run of stays shown once as "stay...".
inline std::string Summary(const std::vector<ContactPhase>& phases) {
    std::string s;
    for (size_t i = 0; i < phases.size(); ++i) {
        if (phases[i] == ContactPhase::Stay && i > 0 && phases[i - 1] == ContactPhase::Stay) continue;
        const bool run = phases[i] == ContactPhase::Stay && i + 1 < phases.size() && phases[i + 1] == ContactPhase::Stay;
        s += std::string(s.empty() ? "" : " ") + PhaseName(phases[i]) + (run ? "..." : "");
    }
    return s;
}

}  // namespace engine::testing
