// When the engine calls a component: creation, first activation, enabling, the frame moments, destruction.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// Collects one text entry per callback, in call order, and the lifecycle tests compare the whole
// list, so an extra, missing or misplaced call fails them. Frames are driven by hand with a fixed
// length, which makes it predictable which of them run a physics step. The list is global and
// outlives each engine, so the fixture empties it before a test, and tests empty it again to judge
// only what follows. The system and drawing tests further down use their own counters instead.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // Read at the moment of each call, so entries made before a test sets its own label carry "r".
    std::string label = "r";
    void OnCreate() override { g_calls.push_back(label + ".create"); }
    void OnFirstActive() override { g_calls.push_back(label + ".first"); }
    void OnEnabled() override { g_calls.push_back(label + ".enabled"); }
    void OnDisabled() override { g_calls.push_back(label + ".disabled"); }
    void OnFrame() override { g_calls.push_back(label + ".frame"); }
    void OnLateFrame() override { g_calls.push_back(label + ".late"); }
    void OnPhysicsStep() override { g_calls.push_back(label + ".step"); }
    void OnDestroyed() override { g_calls.push_back(label + ".destroyed"); }
};

NILO_COMPONENT(Recorder) { type.Field("label", &Recorder::label); }

// Destroys itself at creation when another one is already there, as the game's singletons do.
class Unique : public Component {
public:
    // Shared by every engine in the process. If it were left pointing at a dead component, the
    // first Unique of a later test would take itself for a duplicate.
    static inline Unique* singleton = nullptr;
    void OnCreate() override {
        // A duplicate returns before it logs or takes the pointer, so its creation leaves no entry
        // in the list.
        if (singleton && singleton != this) {
            GetEngine().Destroy(this);
            return;
        }
        singleton = this;
        g_calls.push_back("unique.create");
    }
    void OnEnabled() override { g_calls.push_back("unique.enabled"); }
    void OnFirstActive() override { g_calls.push_back("unique.first"); }
    void OnDestroyed() override {
        // Only the holder clears the pointer. A duplicate that is destroyed while the first one
        // lives must leave it alone.
        if (singleton == this) singleton = nullptr;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // On an active object, creation and enabling have already run inside AddComponent, so they are
    // logged as "r". On an inactive object they wait, and then carry the given label.
    Recorder* AddRecorder(SceneObject& o, const std::string& label) {
        auto* r = o.AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    Engine engine;
};

// Shorter than the 0.02 s physics step: frame one gathers 0.0167 s and runs no step, frame two
// reaches 0.0333 s, runs one and keeps 0.0133 s.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(LifecycleTest, NewActiveObjectIsCreatedAndEnabledAtOnceAndFirstActiveWaitsForTheStep) {
    engine.CreateScene("s");
    SceneObject& o = engine.CreateObject("a");
    o.AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enabled"}));
    g_calls.clear();
    engine.RunFrame(kFrame);  // 1/60 < 0.02: no physics step in the first frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.first", "r.frame", "r.late"}));
    g_calls.clear();
    engine.RunFrame(kFrame);  // accumulator reaches 0.0333: one step before the frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.step", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, ASceneLoadedInPlaceOfAnotherStepsInTheRhythmOfAFreshStart) {
    engine.CreateScene("menu");
    engine.RunFrame(kFrame);  // the old scene leaves 1/60 s in the accumulator
    // If the 1/60 s left by the menu were kept, the first frame of the level would reach 0.0333 s
    // and log a step that a fresh start does not have.
    engine.AddLoadedScene(std::make_unique<Scene>("level"), LoadMode::Single);
    AddRecorder(engine.CreateObject("r"), "r");
    g_calls.clear();
    // A level played after another steps its physics on the same frames as one played first.
    engine.RunFrame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.first", "r.frame", "r.late"}));
    g_calls.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.step", "r.frame", "r.late"}));
}

// Steps run ahead of the frame callbacks, so a first activation tied to the frame callback would
// come too late for a component whose first frame opens with a step.
TEST_F(LifecycleTest, FirstActiveRunsBeforeTheFirstPhysicsStepWhenAStepComesFirst) {
    engine.CreateScene("s");
    engine.RunFrame(kFrame);  // charge the accumulator
    AddRecorder(engine.CreateObject("a"), "r");
    g_calls.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.first", "r.step", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeCreation) {
    engine.CreateScene("s");
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent.GetTransform());
    // Deactivated before the component is added, so the child is inactive through its parent alone
    // and creation has to wait.
    parent.SetActive(false);
    AddRecorder(child, "c");
    engine.RunFrame(kFrame);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.enabled"}));
    g_calls.clear();
    // Creation happens once: going off and on again repeats only the disabled and enabled calls.
    // No frame runs after the activation, so no "c.first" appears either.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disabled", "c.enabled"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallbacksAndFirstActiveWaitsUntilEnabled) {
    engine.CreateScene("s");
    Recorder* r = AddRecorder(engine.CreateObject("a"), "r");
    // The component was already created and enabled by AddRecorder. The "r.disabled" logged here
    // is dropped by the clear below.
    r->SetEnabled(false);
    g_calls.clear();
    // These frames add up to 0.05 s and two steps take 0.04 s of it, so the disabled component is
    // passed over by steps as well as frames.
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(true);
    engine.RunFrame(kFrame);
    // Three frames left 0.01 s in the accumulator, so this frame runs a step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.enabled", "r.first", "r.step", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    engine.CreateScene("s");
    SceneObject& a = engine.CreateObject("a");
    Ref<SceneObject> ref(&a);
    AddRecorder(a, "a");
    AddRecorder(engine.CreateObject("child", &a.GetTransform()), "c");
    // Gets the first activation out of the way, so that the list checked below holds nothing but
    // the destruction.
    engine.RunFrame(kFrame);
    g_calls.clear();
    engine.Destroy(&a);
    EXPECT_TRUE(ref);                      // the memory stays until the frame ends
    EXPECT_EQ(engine.Find("a"), nullptr);  // but lookups no longer offer it
    // The accumulator reaches 0.0333 s here, so a step does run; the missing "a.step" shows that
    // the doomed objects are left out of it.
    engine.RunFrame(kFrame);
    // No more callbacks after the destroy call; disabled before destroyed, parents first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "c.disabled", "a.destroyed", "c.destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(LifecycleTest, DuplicateSingletonRemovesItselfAndGetsNoFurtherCallbacks) {
    engine.CreateScene("s");
    engine.CreateObject("first").AddComponent<Unique>();
    SceneObject& second = engine.CreateObject("second");
    // The duplicate asks for its own destruction inside this call. The pointer stays usable until
    // the frame ends, which lets dupRef be bound to it below.
    Unique* dup = second.AddComponent<Unique>();
    EXPECT_EQ(Unique::singleton, engine.Find("first")->GetComponent<Unique>());
    Ref<Component> dupRef(dup);
    engine.RunFrame(kFrame);
    // One entry of each kind, all from the first component: the duplicate is neither enabled nor
    // started.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"unique.create", "unique.enabled", "unique.first"}));
    EXPECT_FALSE(dupRef);
    EXPECT_NE(engine.Find("second"), nullptr);  // only the component goes
    engine.Destroy(engine.Find("first"));
    engine.RunFrame(kFrame);
    EXPECT_EQ(Unique::singleton, nullptr);
}

TEST_F(LifecycleTest, ADuplicateWhoseSceneIsUnloadedBeforeTheFrameEndsIsRemovedOnce) {
    engine.CreateScene("old");
    engine.CreateObject("first").AddComponent<Unique>();
    // Keeps the holder alive through the load below, so that "second" really is a duplicate and
    // the pointer can be checked afterwards.
    engine.KeepAcrossLoads(engine.Find("first"));
    engine.CreateObject("second").AddComponent<Unique>();  // queues its own removal
    engine.AddLoadedScene(std::make_unique<Scene>("new"), LoadMode::Single);  // takes "second" with it
    engine.RunFrame(kFrame);  // the queued removal must not touch the freed component
    EXPECT_EQ(engine.Find("second"), nullptr);
    EXPECT_NE(Unique::singleton, nullptr);
    // Lets the holder clear the static pointer before the next test creates its own Unique.
    engine.Destroy(engine.Find("first"));
    engine.RunFrame(kFrame);
}

TEST_F(LifecycleTest, LookupsByNameTagAndTypeRespectActivity) {
    engine.CreateScene("s");
    SceneObject& a = engine.CreateObject("a");
    a.SetTag("Player");
    AddRecorder(a, "a");
    SceneObject& b = engine.CreateObject("b");
    AddRecorder(b, "b");
    b.SetActive(false);
    EXPECT_EQ(engine.Find("b"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Player"), &a);
    // Inactive objects are left out unless asked for: a alone gives 1, and a with the deactivated
    // b gives 2.
    EXPECT_EQ(engine.FindComponents<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindComponents<Recorder>(true).size(), 2u);
    EXPECT_EQ(a.GetTransform().Find(""), &a.GetTransform());
}

TEST_F(LifecycleTest, KeptObjectsSurviveASingleSceneLoad) {
    Scene& first = engine.CreateScene("first");
    SceneObject& keep = engine.CreateObject("keep");
    AddRecorder(keep, "k");
    engine.CreateObject("gone");
    engine.KeepAcrossLoads(&keep);
    engine.AddLoadedScene(std::make_unique<Scene>("second"), LoadMode::Single);
    (void)first;
    EXPECT_EQ(engine.Find("gone"), nullptr);
    EXPECT_EQ(engine.Find("keep"), &keep);
    // The kept object is alive although its first scene is gone, and whatever holds it now is not
    // counted among the loaded scenes.
    ASSERT_EQ(engine.LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.LoadedScenes()[0]->Name(), "second");
}

// Registered types that override only some of the frame loop's callbacks, one through its base.
class LateOnly : public Component {
public:
    void OnLateFrame() override { g_calls.push_back("lateOnly.late"); }
};
NILO_COMPONENT(LateOnly) {}
class StepsAndFrames : public Component {
public:
    // Logs the object's name, not a fixed text, so that entries from this class and from the one
    // derived from it can be told apart.
    void OnPhysicsStep() override { g_calls.push_back(Name() + ".step"); }
    void OnFrame() override { g_calls.push_back(Name() + ".frame"); }
};
NILO_COMPONENT(StepsAndFrames) {}
// Overrides nothing itself; its step and frame calls must be found through the base.
class FramesFromItsBase : public StepsAndFrames {};
NILO_COMPONENT(FramesFromItsBase) { type.Base("StepsAndFrames"); }
class Quiet : public Component {};
NILO_COMPONENT(Quiet) {}
// Not registered, so the engine cannot know what it overrides.
class LoudUnderAQuietName : public Quiet {
public:
    // The nearest registered type, Quiet, overrides nothing. Relying on that type's answer would
    // lose this call.
    void OnFrame() override { g_calls.push_back("loud.frame"); }
};

TEST_F(LifecycleTest, EachCallbackAComponentOverridesIsCalledInCreationOrderWhateverItsTypeSays) {
    engine.CreateScene("s");
    engine.RunFrame(kFrame);  // charge the accumulator: the next frame runs a step
    engine.CreateObject("late").AddComponent<LateOnly>();
    engine.CreateObject("a").AddComponent<StepsAndFrames>();
    engine.CreateObject("quiet").AddComponent<Quiet>();
    engine.CreateObject("b").AddComponent<FramesFromItsBase>();
    engine.CreateObject("loud").AddComponent<LoudUnderAQuietName>();
    AddRecorder(engine.CreateObject("r"), "r");
    g_calls.clear();
    engine.RunFrame(kFrame);
    // Order holds within each pass, not across the list: "late" was created first, yet its single
    // entry comes in the last pass, just ahead of "r.late".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.first", "a.step", "b.step", "r.step", "a.frame", "b.frame",
                                                 "loud.frame", "r.frame", "lateOnly.late", "r.late"}));
}

// Unloads a scene from its frame callback: the components it takes go at once, mid-pass.
class SceneSwapper : public Component {
public:
    // Held back for one frame so that the first activations are over before the swap.
    bool armed = false;
    void OnFrame() override {
        if (!armed) return;
        g_calls.push_back("swap.frame");
        // This removes the component's own scene and the component with it, so it is the last
        // statement and no member is touched afterwards.
        GetEngine().AddLoadedScene(std::make_unique<Scene>("next"), LoadMode::Single);
    }
};

TEST_F(LifecycleTest, AComponentRemovedDuringAPassIsNotCalledLaterInIt) {
    engine.CreateScene("s");
    auto* swapper = engine.CreateObject("swapper").AddComponent<SceneSwapper>();
    AddRecorder(engine.CreateObject("after"), "after");
    engine.RunFrame(kFrame);  // first-active callbacks done
    swapper->armed = true;
    g_calls.clear();
    engine.RunFrame(kFrame);
    // "after" still gets its step, since steps come before frames. It is then disabled and
    // destroyed inside the swap, so its frame and late calls never come.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after.step", "swap.frame", "after.disabled", "after.destroyed"}));
}

}  // namespace

namespace {

// A service opened on first use may be added from inside another system's hook.
struct CountingSystem : EngineSystem {
    int inputs = 0, frameEnds = 0;
    void OnInput(Engine&) override { ++inputs; }
    void OnFrameEnd(Engine&) override { ++frameEnds; }
};
struct OpeningSystem : EngineSystem {
    CountingSystem* opened = nullptr;
    void OnInput(Engine& e) override {
        // Adds its systems only once, in the middle of the input pass; "opened" ends up as the
        // last of the 64.
        if (!opened)
            for (int i = 0; i < 64; ++i) opened = e.AddSystem<CountingSystem>();  // enough to move the list
    }
};

// A system that is also found as an interface it implements.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};
// Greeter is unrelated to EngineSystem, so its part of the object can have another address; the
// test converts the pointer before comparing.
struct GreetingSystem : EngineSystem, Greeter {
    int Greet() const override { return 7; }
};

TEST(EngineSystems, ALookupFindsASystemAddedAfterItWasAskedForAndOneFoundByItsInterface) {
    Engine engine;
    // Asking first matters: an empty answer that was remembered would hide the systems added
    // below.
    EXPECT_EQ(engine.GetSystem<CountingSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Greeter>(), nullptr);
    auto* greeter = engine.AddSystem<GreetingSystem>();
    auto* counting = engine.AddSystem<CountingSystem>();
    EXPECT_EQ(engine.GetSystem<CountingSystem>(), counting);
    ASSERT_EQ(engine.GetSystem<Greeter>(), static_cast<Greeter*>(greeter));
    EXPECT_EQ(engine.GetSystem<Greeter>()->Greet(), 7);
    EXPECT_EQ(engine.GetSystem<EngineSystem>(), greeter) << "the first of those that are one";
}

TEST(EngineSystems, ASystemAddedDuringAHookRunsFromThatMomentOn) {
    Engine engine;
    auto* opener = engine.AddSystem<OpeningSystem>();
    engine.RunFrame(0.02);
    ASSERT_TRUE(opener->opened);
    // The input pass reaches systems appended while it runs, even the last of the 64, and calls
    // each newcomer once.
    EXPECT_EQ(opener->opened->inputs, 1) << "added in the input pass, it still has its own input hook this frame";
    EXPECT_EQ(opener->opened->frameEnds, 1);
    engine.RunFrame(0.02);
    EXPECT_EQ(opener->opened->inputs, 2);
}

}  // namespace

namespace {

// Hides its panel when it starts, as a level's panel controller hides the pause, win and lose panels.
class PanelHider : public Component {
public:
    Ref<SceneObject> panel;
    void OnFirstActive() override {
        if (panel) panel->SetActive(false);
    }
};
NILO_COMPONENT(PanelHider) { type.Field("panel", &PanelHider::panel); }

// Counts the drawings that showed an active object named "Panel".
struct PanelWatcher : EngineSystem {
    int drawnWithPanel = 0, drawings = 0;
    void OnDraw(Engine& e) override {
        // Counted so that a run without any drawing cannot pass as one that never showed the
        // panel.
        ++drawings;
        // Find skips inactive objects, so a hit means the panel was still showing when this frame
        // was drawn.
        if (e.Find("Panel")) ++drawnWithPanel;
    }
};

// Runs a callback at its frame, or from a routine one frame on, once.
class Trigger : public Component {
public:
    std::function<void()> action;
    bool fromRoutine = false;
    void OnFrame() override {
        if (!action) return;
        // Emptied before the call, so later frames find no action and it runs once.
        auto run = std::exchange(action, nullptr);
        if (fromRoutine) StartRoutine(Later(std::move(run)));
        else run();
    }
    // Taken by value so that the coroutine owns the function across the wait; a reference to the
    // local in OnFrame would dangle after that returns.
    Routine Later(std::function<void()> run) {
        co_await NextFrame();
        run();
    }
};

const char* kPanelScene = R"({"objects": [
    {"id": "ui", "name": "UI", "components": [{"type": "PanelHider", "panel": "panel"}]},
    {"id": "panel", "name": "Panel"}]})";

TEST(FirstDrawing, WhatComesAliveDuringAFrameHasStartedBeforeThatFrameIsDrawn) {
    enum class Way { FrameCallback, Routine, ReleasedBackgroundLoad };
    for (const Way way : {Way::FrameCallback, Way::Routine, Way::ReleasedBackgroundLoad}) {
        SCOPED_TRACE(static_cast<int>(way));
        const testsupport::TempDir dir;
        dir.Write("scenes/Level.json", kPanelScene);
        EngineOptions options;
        options.assetDir = dir.Path();
        Engine engine(options);
        auto* watcher = engine.AddSystem<PanelWatcher>();
        engine.CreateScene("Loader");
        std::shared_ptr<AsyncOperation> load;
        if (way == Way::ReleasedBackgroundLoad) {
            load = engine.Loader().LoadSceneAsync("Level", LoadMode::Single);
            load->allowSceneActivation = false;
            // No frame runs while waiting, so the progress has to come from background work. The
            // loop is bounded, so a load that stalls fails the check below instead of hanging the
            // test.
            for (int i = 0; i < 2000 && load->Progress() < 0.9f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_GE(load->Progress(), 0.9f);
            engine.RunFrame(kFrame);
            load->allowSceneActivation = true;  // released in the next frame's load pass
        } else {
            auto* trigger = engine.CreateObject("Trigger").AddComponent<Trigger>();
            trigger->fromRoutine = way == Way::Routine;
            trigger->action = [&engine] {
                SceneObject& ui = engine.CreateObject("UI");
                SceneObject& panel = engine.CreateObject("Panel", &ui.GetTransform());
                // The panel is set after AddComponent returns, which works because the first
                // activation comes later; run at once, it would find no panel to hide.
                ui.AddComponent<PanelHider>()->panel = &panel;
            };
        }
        // The routine needs two of these frames, one to start and one to run the action; the third
        // shows that the panel stays hidden.
        for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
        // Proves that the objects did come alive; without them a count of zero would say nothing.
        ASSERT_NE(engine.Find("UI"), nullptr);
        EXPECT_GE(watcher->drawings, 3);
        EXPECT_EQ(watcher->drawnWithPanel, 0) << "the panel was drawn before its controller hid it";
    }
}

}  // namespace
