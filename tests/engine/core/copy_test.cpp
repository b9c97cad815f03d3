// Copies of live objects and of templates: fields copied, references inside the copy remapped.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// Tests that copying an object tree gives independent components whose references follow the copy.
// Holder carries a plain value, a string, single references and a list of them, so one component
// covers each kind of field. One test copies a live hierarchy with Instantiate, the other builds
// objects twice from a JSON template, and both then compare pointers to see which object a
// reference reaches.
class Holder : public Component {
public:
    float speed = 1;
    std::string label;
    Ref<SceneObject> target;        // inside or outside the copied hierarchy
    Ref<Holder> peer;
    std::vector<Ref<SceneObject>> list;
    // Left out of the registration below, so a copy counts from 0. Had it been copied from the
    // active root, the copy would show 2 after its own OnCreate, not 1.
    int created = 0;
    void OnCreate() override { ++created; }
};
// The names given here are also the keys a template file uses, as "speed" and "target" in the JSON
// below.
NILO_COMPONENT(Holder) {
    type.Field("speed", &Holder::speed)
        .Field("label", &Holder::label)
        .Field("target", &Holder::target)
        .Field("peer", &Holder::peer)
        .Field("list", &Holder::list);
}

TEST(Copy, RegisteredFieldsAreCopiedAndInnerReferencesPointAtTheCopy) {
    Engine engine;
    engine.CreateScene("s");
    SceneObject& outside = engine.CreateObject("outside");
    SceneObject& root = engine.CreateObject("root");
    root.SetTag("Platform");
    root.GetTransform().SetLocalPosition({1, 2, 0});
    SceneObject& child = engine.CreateObject("child", &root.GetTransform());
    // Switched off before its Holder is added, so neither the original nor the copied component
    // reaches OnCreate. Its fields must be copied all the same.
    child.SetActive(false);
    Holder* h = root.AddComponent<Holder>();
    Holder* hc = child.AddComponent<Holder>();
    h->speed = 7;
    h->label = "x";
    h->target = &child;
    h->peer = hc;
    h->list = {Ref<SceneObject>(&outside), Ref<SceneObject>(&child)};
    hc->target = &outside;

    // The given position replaces the root's own (1, 2, 0) instead of being added to it.
    SceneObject* copy = engine.Instantiate(root, Vec3{5, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "root(Clone)");
    EXPECT_EQ(copy->Tag(), "Platform");
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{5, 0, 0}));
    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->created, 1);
    EXPECT_EQ(ch->speed, 7);
    EXPECT_EQ(ch->label, "x");
    SceneObject* copiedChild = &copy->GetTransform().Child(0)->Object();
    EXPECT_FALSE(copiedChild->ActiveSelf());
    EXPECT_EQ(ch->target.Get(), copiedChild);
    EXPECT_EQ(ch->peer.Get(), copiedChild->GetComponent<Holder>());
    EXPECT_EQ(ch->list[0].Get(), &outside);  // outside the copy: kept
    EXPECT_EQ(ch->list[1].Get(), copiedChild);
    EXPECT_EQ(copiedChild->GetComponent<Holder>()->target.Get(), &outside);
    EXPECT_EQ(copiedChild->GetComponent<Holder>()->created, 0);  // inactive: not created yet
}

TEST(Copy, TemplatesAreCopiedWithTheirChildren) {
    testsupport::TempDir dir;
    // The target is written as an id within the file, "tip", while the test finds the same object
    // by its name, "Tip".
    dir.Write("templates/Thing.json", R"({"objects": [
        {"id": "root", "name": "Thing", "components": [{"type": "Holder", "speed": 3, "target": "tip"}]},
        {"id": "tip", "name": "Tip", "parent": "root", "position": [0, 1]}]})");
    Engine engine(EngineOptions{dir.Path()});
    engine.CreateScene("s");
    SceneObject* a = engine.InstantiateTemplate("Thing");
    // The second instance shows that references are resolved per copy: a and b must each point at
    // their own Tip, not at a shared one.
    SceneObject* b = engine.InstantiateTemplate("Thing");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Holder>()->speed, 3);
    EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), &a->GetTransform().Find("Tip")->Object());
    EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), &b->GetTransform().Find("Tip")->Object());
    // Opened before the failing call, so that its message is captured.
    LogCapture log;
    EXPECT_EQ(engine.InstantiateTemplate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("templates/Missing.json")) << log.Text();
}

}  // namespace
