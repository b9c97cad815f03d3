// A collider whose transform and fields stayed put is not rebuilt each step; anything that does
// change, on the collider's object or any parent, still reaches the world before the next step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"

namespace engine {
namespace {

struct Rig {
    SceneObject* grand = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
};

struct Seen {
    Rect bounds;
    bool trigger = false;
    int layer = 0;
};

// The rig with a box on the child; `change` made after the box has been in the world a while
// (late), or while the child is inactive, so that the box joins the world only afterwards (early).
// Both must leave the world seeing the same box.
Seen Played(const std::function<void(Rig&, BoxCollider2D*)>& change, bool late) {
    Engine engine;
    Physics2D::Install(engine);
    engine.CreateScene("test");
    Rig rig;
    rig.grand = &engine.CreateObject("grand");
    rig.grand->GetTransform().SetPosition({1, 2, 0});
    rig.parent = &engine.CreateObject("parent", &rig.grand->GetTransform());
    rig.parent->GetTransform().SetLocalPosition({3, 0, 0});
    rig.child = &engine.CreateObject("child", &rig.parent->GetTransform());
    if (!late) rig.child->SetActive(false);
    auto* box = rig.child->AddComponent<BoxCollider2D>();
    box->offset = {0.5f, 0};
    if (late)
        for (int i = 0; i < 3; ++i) engine.RunFrame(0.02);
    change(rig, box);
    rig.child->SetActive(true);
    engine.RunFrame(0.02);
    PhysicsWorld& world = Physics2D::Of(engine)->World();
    return {box->Bounds(), world.IsTrigger(box->Id()), world.Layer(box->Id())};
}

TEST(ColliderSync, EveryChangeReachesTheWorldAsIfTheColliderWereNew) {
    struct Case {
        const char* name;
        std::function<void(Rig&, BoxCollider2D*)> change;
    };
    const Case cases[] = {
        {"nothing", [](Rig&, BoxCollider2D*) {}},
        {"grandparent moved", [](Rig& r, BoxCollider2D*) { r.grand->GetTransform().SetPosition({-4, 7, 0}); }},
        {"parent scaled", [](Rig& r, BoxCollider2D*) { r.parent->GetTransform().SetLocalScale({2, 3, 1}); }},
        {"grandparent turned", [](Rig& r, BoxCollider2D*) { r.grand->GetTransform().SetRotation(30); }},
        {"child moved", [](Rig& r, BoxCollider2D*) { r.child->GetTransform().SetLocalPosition({0, -2, 0}); }},
        {"child moved to another parent", [](Rig& r, BoxCollider2D*) { r.child->GetTransform().SetParent(&r.grand->GetTransform(), false); }},
        {"size written directly", [](Rig&, BoxCollider2D* b) { b->size = {2, 0.5f}; }},
        {"offset written directly", [](Rig&, BoxCollider2D* b) { b->offset = {-1, 1}; }},
        {"made a trigger directly", [](Rig&, BoxCollider2D* b) { b->isTrigger = true; }},
        {"object's layer changed", [](Rig& r, BoxCollider2D*) { r.child->SetLayer(5); }},
    };
    for (const Case& c : cases) {
        const Seen early = Played(c.change, false);
        const Seen late = Played(c.change, true);
        EXPECT_EQ(late.bounds, early.bounds) << c.name;
        EXPECT_EQ(late.trigger, early.trigger) << c.name;
        EXPECT_EQ(late.layer, early.layer) << c.name;
    }
}

}  // namespace
}  // namespace engine
