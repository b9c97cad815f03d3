// Lookups by type read an index instead of walking the world: they must answer exactly as a walk
// over every object would, in the same order, while components and objects come and go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

class IndexedPart : public Component {};
class IndexedWheel : public IndexedPart {};    // registered, its base too
class IndexedSpoke : public IndexedWheel {};   // not registered: known through casting
class IndexedBolt : public Component {};
NILO_COMPONENT(IndexedPart) {}
NILO_COMPONENT(IndexedWheel) { type.Base("IndexedPart"); }
NILO_COMPONENT(IndexedBolt) {}

namespace {

// What a walk over every object finds, in its order.
template <class T>
std::vector<T*> Walk(const Engine& engine, bool includeInactive) {
    std::vector<T*> out;
    engine.ForEachObject([&](SceneObject& o) {
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

class ComponentIndexTest : public ::testing::Test {
protected:
    Engine engine;
    Scene* first = &engine.CreateScene("first");

    SceneObject& Make(const std::string& name, Transform* parent = nullptr) { return engine.CreateObject(name, parent); }

    // The index and the walk agree on every type, active only and inactive included.
    void ExpectAsAWalk(const std::string& after) {
        for (bool inactive : {false, true}) {
            const std::string what = after + (inactive ? " (inactive included)" : "");
            EXPECT_EQ(engine.FindComponents<IndexedPart>(inactive), Walk<IndexedPart>(engine, inactive)) << what;
            EXPECT_EQ(engine.FindComponents<IndexedWheel>(inactive), Walk<IndexedWheel>(engine, inactive)) << what;
            EXPECT_EQ(engine.FindComponents<IndexedSpoke>(inactive), Walk<IndexedSpoke>(engine, inactive)) << what;
            EXPECT_EQ(engine.FindComponents<IndexedBolt>(inactive), Walk<IndexedBolt>(engine, inactive)) << what;
            EXPECT_EQ(engine.FindComponent<IndexedPart>(inactive), Walk<IndexedPart>(engine, inactive).empty()
                                                                        ? nullptr
                                                                        : Walk<IndexedPart>(engine, inactive).front())
                << what;
        }
    }
};

TEST_F(ComponentIndexTest, AnswersAsAWalkOverTheWorldThroughEveryChange) {
    // The index is made at the first lookup; everything after that must keep it current.
    SceneObject& a = Make("a");
    a.AddComponent<IndexedWheel>();
    a.AddComponent<IndexedBolt>();
    SceneObject& b = Make("b");
    b.AddComponent<IndexedPart>();
    ExpectAsAWalk("first lookup");

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    SceneObject* c = nullptr;
    Scene* second = nullptr;
    const Step steps[] = {
        {"a later object", [&] { (c = &Make("c"))->AddComponent<IndexedSpoke>(); }},
        {"a component added to an older object", [&] { a.AddComponent<IndexedPart>(); }},
        {"a child of an older object", [&] { Make("a.child", &a.GetTransform()).AddComponent<IndexedWheel>(); }},
        {"an object deactivated", [&] { a.SetActive(false); }},
        {"a component disabled", [&] { b.GetComponent<IndexedPart>()->SetEnabled(false); }},
        {"an object reactivated", [&] { a.SetActive(true); }},
        {"a copy", [&] { engine.Instantiate(a); }},
        {"a component destroyed", [&] { engine.Destroy(a.GetComponent<IndexedWheel>()); }},
        {"the end of that frame", [&] { engine.RunFrame(0.02); }},
        {"a second scene", [&] {
             second = &engine.CreateScene("second");
             engine.SetActiveScene(second);
             Make("d").AddComponent<IndexedWheel>();
             engine.SetActiveScene(first);
             Make("e").AddComponent<IndexedWheel>();
         }},
        {"an object kept across loads", [&] { engine.KeepAcrossLoads(&b); }},
        {"an object destroyed", [&] { engine.Destroy(c); }},
        {"the end of that frame", [&] { engine.RunFrame(0.02); }},
        {"the first scene unloaded", [&] { engine.UnloadSceneNow(*first); }},
        {"the second scene unloaded", [&] { engine.UnloadSceneNow(*second); }},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectAsAWalk(std::string("after ") + step.name);
    }
    EXPECT_EQ(engine.FindComponents<IndexedPart>(true).size(), 1u) << "only the kept object is left";
}

// An object being destroyed is gone for lookups at once, though it lives until the frame ends.
TEST_F(ComponentIndexTest, AnObjectBeingDestroyedIsNotFound) {
    SceneObject& doomed = Make("doomed");
    doomed.AddComponent<IndexedBolt>();
    ASSERT_TRUE(engine.FindComponent<IndexedBolt>());
    engine.Destroy(&doomed);
    EXPECT_FALSE(engine.FindComponent<IndexedBolt>(true));
}

// The table a registered type keeps says what a cast says, for registered and unregistered types.
TEST(ComponentAs, SaysWhatACastSays) {
    std::vector<std::unique_ptr<Component>> parts;
    parts.push_back(std::make_unique<IndexedPart>());
    parts.push_back(std::make_unique<IndexedWheel>());
    parts.push_back(std::make_unique<IndexedSpoke>());
    parts.push_back(std::make_unique<IndexedBolt>());
    SceneObject holder("holder");
    for (auto& p : parts) holder.AddComponent(std::move(p));
    for (int round = 0; round < 2; ++round)  // the second round reads the remembered answers
        for (const auto& p : holder.Components()) {
            Component* c = p.get();
            EXPECT_EQ(ComponentAs<IndexedPart>(c), dynamic_cast<IndexedPart*>(c)) << c->TypeName();
            EXPECT_EQ(ComponentAs<IndexedWheel>(c), dynamic_cast<IndexedWheel*>(c)) << c->TypeName();
            EXPECT_EQ(ComponentAs<IndexedSpoke>(c), dynamic_cast<IndexedSpoke*>(c)) << c->TypeName();
            EXPECT_EQ(ComponentAs<IndexedBolt>(c), dynamic_cast<IndexedBolt*>(c)) << c->TypeName();
        }
}

}  // namespace
}  // namespace engine
