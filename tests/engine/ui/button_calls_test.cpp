// Buttons wired to operations by their scene file: a tap calls the named operation, copies call
// their own copy's target, and a file that names a missing operation does not load.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/scene_file.h"
#include "engine/ui/ui_button.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

class Counter : public Component {
public:
    int opened = 0, closed = 0;
    void Open() { ++opened; }
    void Close() { ++closed; }
};
// The scene text's "method" values are looked up by these names, and the error for an unknown one
// lists them in this order.
NILO_COMPONENT(Counter) { type.Method("Open", &Counter::Open).Method("Close", &Counter::Close); }

// A 200x100 button at the centre of a 1280x720 canvas that opens and then closes the panel's counter.
constexpr const char* kPanel = R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
    {"id": "panel", "name": "Panel", "parent": "canvas", "components": [{"type": "Counter"}]},
    {"id": "ok", "name": "OK", "parent": "panel", "components": [
        {"type": "UIRect", "sizeDelta": [200, 100]}, {"type": "UIImage"},
        {"type": "UIButton", "onClick": [{"object": "panel", "component": "Counter", "method": "Open"},
                                         {"object": "panel", "method": "Close"}]}]}]})";

class ButtonCalls : public ::testing::Test, public test::UIScene {
protected:
    // Returns the loader's error, empty on success. The scene joins the engine only when one was
    // built, so a failed build leaves what is loaded alone.
    std::string Build(const std::string& text) {
        std::string error;
        auto scene = BuildSceneFromText(engine.Assets(), "Panel.json", text, error);
        if (scene) engine.AddLoadedScene(std::move(scene), LoadMode::Single);
        return error;
    }
};

TEST_F(ButtonCalls, ATapMakesTheCallsInOrderAfterTheHandlersAddedInCode) {
    ASSERT_EQ(Build(kPanel), "");
    auto* counter = engine.Find("Panel")->GetComponent<Counter>();
    std::vector<std::string> order;
    // Added after the scene's own calls were loaded, yet it must run first. The lambda reads the
    // counter during the click, so it records 0 if Open has not run yet and 1 if it has.
    engine.Find("OK")->GetComponent<UIButton>()->onClick.Add(this, 1, [&] {
        order.push_back("code sees " + std::to_string(counter->opened));
    });
    // The middle of the 1280x720 canvas; the button covers 540 to 740 across and 310 to 410 down.
    Tap({640, 360});
    EXPECT_EQ(counter->opened, 1);
    EXPECT_EQ(counter->closed, 1);
    EXPECT_EQ(order, std::vector<std::string>{"code sees 0"});
}

TEST_F(ButtonCalls, ACopyOfThePanelCallsItsOwnCounter) {
    ASSERT_EQ(Build(kPanel), "");
    SceneObject* original = engine.Find("Panel");
    SceneObject* copy = engine.Instantiate(*original, &engine.Find("Canvas")->GetTransform());
    // Both buttons lie on the same spot, so the original is switched off to leave the copy's as
    // the one tapped. If the copy still pointed at the original's counter, opened would rise there
    // instead.
    original->SetActive(false);
    Tap({640, 360});
    EXPECT_EQ(copy->GetComponent<Counter>()->opened, 1);
    EXPECT_EQ(original->GetComponent<Counter>()->opened, 0);
}

TEST_F(ButtonCalls, AButtonWhoseTargetWasDestroyedStillClicksAndCallsNothing) {
    ASSERT_EQ(Build(kPanel), "");
    // Only the component goes: Panel and the button under it stay, so the tap still has something
    // to land on while both calls have lost their target.
    engine.Destroy(engine.Find("Panel")->GetComponent<Counter>());
    Frame();
    int clicks = 0;
    engine.Find("OK")->GetComponent<UIButton>()->onClick.Add(this, 1, [&] { ++clicks; });
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonCalls, AFileNamingAMissingOperationOrTargetSaysWhichAndDoesNotLoad) {
    struct Case {
        std::string call, expected;
    } cases[] = {
        {R"({"object": "panel", "component": "Counter", "method": "Opne"})", "Counter has no operation 'Opne' (it has: Open, Close)"},
        {R"({"object": "panel", "method": "Opne"})", "no component of object 'panel' has an operation 'Opne'"},
        {R"({"object": "panel", "component": "UIRect", "method": "Open"})", "object 'panel' has no component 'UIRect'"},
        {R"({"object": "nowhere", "method": "Open"})", "no object with id 'nowhere'"},
        {R"("panel")", "expected a call"},
    };
    // Each case swaps the first call for a broken one and keeps the valid Close call, so the error
    // can come only from the swapped entry.
    for (const Case& c : cases) {
        std::string text = kPanel;
        const std::string from = R"({"object": "panel", "component": "Counter", "method": "Open"})";
        // The searched text must match kPanel character for character; if it is not found, replace
        // throws std::out_of_range.
        text.replace(text.find(from), from.size(), c.call);
        const std::string error = Build(text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.call << " -> " << error;
        EXPECT_NE(error.find("Panel.json"), std::string::npos) << error;
        EXPECT_NE(error.find("onClick"), std::string::npos) << error;
    }
    // No case left a partly built scene behind.
    EXPECT_EQ(engine.Find("Panel"), nullptr);
}

}  // namespace
}  // namespace engine
