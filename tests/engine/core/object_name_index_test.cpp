// Lookups by name answer as a walk over the world would: the first active object of that name in
// scene load order (the persistent scene last), objects in their scene's order, whatever came,
// went, moved or was renamed since.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// What the lookups answered before the index: a walk over every object.
SceneObject* Walk(const Engine& engine, const std::string& name, bool prefix = false) {
    SceneObject* found = nullptr;
    engine.ForEachObject([&](SceneObject& o) {
        if (!found && o.ActiveInHierarchy() && (prefix ? o.Name().starts_with(name) : o.Name() == name)) found = &o;
    });
    return found;
}

void ExpectAsAWalk(const Engine& engine, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        EXPECT_EQ(engine.Find(name), Walk(engine, name)) << name;
        EXPECT_EQ(engine.FindStartingWith(name), Walk(engine, name, true)) << name << "...";
    }
}

TEST(ObjectNames, LookupsFollowLoadsMovesRenamesAndRemovals) {
    Engine engine;
    const std::vector<std::string> names{"Panel", "Panel ", "Panel 2", "Button", "Gone", "", "P"};
    engine.CreateScene("first");
    SceneObject& panel = engine.CreateObject("Panel 2");
    SceneObject& button = engine.CreateObject("Button");
    engine.CreateObject("Panel", &button.GetTransform());
    ExpectAsAWalk(engine, names);
    EXPECT_EQ(engine.FindStartingWith("Panel"), &panel);

    // A scene built apart, its names set before it goes live; the new scene comes after the first.
    auto built = std::make_unique<Scene>("second");
    SceneObject& early = built->NewObject("Button");
    built->NewObject("Unnamed").SetName("Panel");
    engine.AddLoadedScene(std::move(built), LoadMode::Additive);
    ExpectAsAWalk(engine, names);
    EXPECT_EQ(engine.Find("Button"), &button);

    // Kept across loads, the first scene's button moves to the persistent scene, looked through last.
    engine.KeepAcrossLoads(&button);
    ExpectAsAWalk(engine, names);
    EXPECT_EQ(engine.Find("Button"), &early);

    // Renamed live objects; an inactive one is passed over; one being destroyed is too.
    panel.SetName("Gone");
    early.SetName("Panel 2");
    ExpectAsAWalk(engine, names);
    early.SetActive(false);
    ExpectAsAWalk(engine, names);
    engine.Destroy(&panel);
    EXPECT_EQ(engine.Find("Gone"), nullptr);
    engine.RunFrame(0.02);
    ExpectAsAWalk(engine, names);

    // A single load takes the loaded scenes; what was kept stays and is found.
    engine.AddLoadedScene(std::make_unique<Scene>("third"), LoadMode::Single);
    SceneObject& later = engine.CreateObject("Panel");
    ExpectAsAWalk(engine, names);
    EXPECT_EQ(engine.Find("Panel"), &later) << "the active scene comes before the persistent one";
    EXPECT_NE(engine.Find("Button"), nullptr);
}

TEST(ObjectNames, ASceneOfManySameNamedObjectsUnloadsAndTheRestIsStillFound) {
    Engine engine;
    Scene& crowd = engine.CreateScene("crowd");
    for (int i = 0; i < 20000; ++i) engine.CreateObject(i % 2 ? "Flake" : "Stone");
    engine.CreateScene("other");
    engine.SetActiveScene(engine.FindScene("other"));
    SceneObject& flake = engine.CreateObject("Flake");
    EXPECT_NE(engine.Find("Flake"), &flake);
    engine.UnloadSceneNow(crowd);
    EXPECT_EQ(engine.Find("Flake"), &flake);
    EXPECT_EQ(engine.Find("Stone"), nullptr);
}

}  // namespace
