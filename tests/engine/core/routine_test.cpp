// Timed routines and delayed calls: each kind of wait, the time scale, stopping, destroyed owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// Frame length that the routine tests feed in. At 60 frames a second, a 0.25 s wait is 15 frames
// and a 0.1 s wait is 6.
constexpr double kFrame = 1.0 / 60.0;

// Records what its routines do in one shared log, so a test can check both what ran and in what
// order.
class Host : public Component {
public:
    std::vector<std::string> log;
    // The label is taken by value because the coroutine keeps its parameters across the wait. A
    // reference to the caller's temporary string would dangle by the time ".done" is logged.
    Routine Wait(std::string label, float seconds, bool real) {
        log.push_back(label + ".start");
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        // The frame number makes the time of resumption part of the compared text. The count is 0
        // during the first frame, so a wait that ends in the sixth frame logs "@5".
        log.push_back(label + ".done@" + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Steps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextPhysicsStep();
            log.push_back("step@" + std::to_string(GetEngine().GetClock().physicsStepCount));
        }
    }
    // Off by default so that step entries don't mix with the routine entries in tests that compare
    // the whole log.
    bool logSteps = false;
    void OnPhysicsStep() override {
        if (logSteps) log.push_back("onstep");
    }
};

// Gives each test a new engine with one scene and one host. The engine owns the host, so the raw
// pointer is good only until the object is destroyed.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.CreateScene("s");
        host = engine.CreateObject("host").AddComponent<Host>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    Engine engine;
    Host* host = nullptr;
};

TEST_F(RoutineTest, StartedRoutineRunsToItsFirstWaitAtOnce) {
    host->StartRoutine(host->Wait("a", 1, false));
    EXPECT_EQ(host->log, (std::vector<std::string>{"a.start"}));
}

struct WaitCase {
    const char* name;
    float seconds;
    bool real;
    float timeScale;
    // Counted from 1: the value 1 means the wait ended during the first frame run after the start.
    int framesUntilDone;  // -1: never within 200 frames
};

class WaitTable : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTable, ResumesOnTheFirstFrameAtOrAfterItsTime) {
    const WaitCase& c = GetParam();
    engine.SetTimeScale(c.timeScale);
    host->StartRoutine(host->Wait("w", c.seconds, c.real));
    // The log holds ".start" before the loop begins, so a size of 2 means that the wait has ended.
    // Checking after each frame finds the exact frame, so resuming too early fails just as
    // resuming too late does.
    for (int frame = 0; frame < 200; ++frame) {
        engine.RunFrame(kFrame);
        if (host->log.size() == 2) {
            EXPECT_EQ(frame + 1, c.framesUntilDone) << c.name;
            return;
        }
    }
    EXPECT_EQ(c.framesUntilDone, -1) << c.name << " never resumed";
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTable,
                         ::testing::Values(WaitCase{"scaled quarter second", 0.25f, false, 1, 15},
                                           WaitCase{"scaled at half speed", 0.25f, false, 0.5f, 30},
                                           WaitCase{"scaled at time scale 0", 0.25f, false, 0, -1},
                                           WaitCase{"real half second", 0.5f, true, 1, 30},
                                           WaitCase{"real at time scale 0", 0.5f, true, 0, 30},
                                           WaitCase{"zero seconds waits a frame", 0, false, 1, 1}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "real
                             // half second" becomes "real_half_second". The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    host->StartRoutine(host->Frames(3));
    Frames(5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame@0", "frame@1", "frame@2"}));
}

TEST_F(RoutineTest, NextPhysicsStepResumesAfterEachStepAndNotAtTimeScaleZero) {
    // With the component's own callback logged too, the final comparison also fixes the order:
    // OnPhysicsStep first, then the routine waiting on that step.
    host->logSteps = true;
    host->StartRoutine(host->Steps(2));
    engine.SetTimeScale(0);
    Frames(10);
    EXPECT_TRUE(host->log.empty());
    engine.SetTimeScale(1);
    Frames(2);  // 2/60 s: one step
    EXPECT_EQ(host->log, (std::vector<std::string>{"onstep", "step@1"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineHandle h = host->StartRoutine(host->Wait("a", 0.1f, false));
    host->StartRoutine(host->Wait("b", 0.1f, false));
    host->StopRoutine(h);
    // The handle tests false straight after the stop, before another frame has run.
    EXPECT_FALSE(h);
    Frames(20);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a.start", "b.start", "b.done@5"}));
    host->log.clear();
    host->StartRoutine(host->Wait("c", 0.1f, false));
    host->StartRoutine(host->Frames(5));
    // Frames(5) logs nothing before its first wait, so once both routines are stopped "c.start" is
    // the single entry left.
    host->StopAllRoutines();
    Frames(20);
    EXPECT_EQ(host->log, (std::vector<std::string>{"c.start"}));
}

TEST_F(RoutineTest, DestroyedComponentsRoutinesAndDelayedCallsNeverRun) {
    int calls = 0;
    host->StartRoutine(host->Frames(100));
    // Due after about six frames. The object is destroyed after one, so the call is still pending
    // at that point.
    host->Invoke([&] { ++calls; }, 0.1f);
    engine.GetClock();
    Frames(1);
    engine.Destroy(&host->Object());
    Frames(20);  // the host is gone after the first of these frames
    EXPECT_EQ(calls, 0);
    // The host no longer exists here. Its old address is passed just to look up what is still
    // registered under it, and the counter lives outside the host for the same reason.
    EXPECT_EQ(engine.Routines().CountFor(host), 0u);
}

TEST_F(RoutineTest, DelayedCallsFollowScaledOrRealTime) {
    int scaled = 0, real = 0;
    host->Invoke([&] { ++scaled; }, 0.25f);
    // Passes the owner and its life handle explicitly, where Invoke is called on the component
    // itself.
    engine.Routines().CallAfterReal(0.25f, [&] { ++real; }, host, host->LifeHandle());
    EXPECT_TRUE(host->IsInvoking());
    engine.SetTimeScale(0);
    // 15 frames are 0.25 s of real time but no scaled time, so just the real call falls due. The
    // scaled one needs 15 more frames after the scale returns to 1.
    Frames(15);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine.SetTimeScale(1);
    Frames(15);
    EXPECT_EQ(scaled, 1);
    EXPECT_FALSE(host->IsInvoking());
    host->Invoke([&] { ++scaled; }, 0.1f);
    host->CancelInvoke();
    Frames(20);
    EXPECT_EQ(scaled, 1);
}

// A step is 0.02 s, so one second gives 50 steps and 600 s gives 30000. The long run would show
// rounding drift, which could lose or add a step over 36000 frames.
TEST(PhysicsClock, SixtyFramesOfASixtiethRunFiftyStepsAndTenMinutesRunThirtyThousand) {
    Engine engine;
    engine.CreateScene("s");
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine.GetClock().physicsStepCount, 50);
    for (int i = 60; i < 60 * 60 * 10; ++i) engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine.GetClock().physicsStepCount, 30000);
    EXPECT_NEAR(engine.GetClock().time, 600.0, 1e-6);
}

TEST(PhysicsClock, LongFrameIsClampedAndTimeScaleZeroRunsNoStep) {
    Engine engine;
    engine.CreateScene("s");
    engine.RunFrame(5.0);  // a stall: at most one third of a second is fed to physics
    // A third of a second holds 16 whole steps of 0.02 s (0.32 s). Unclamped, the 5 s frame would
    // have run 250.
    EXPECT_EQ(engine.GetClock().physicsStepCount, 16);
    engine.SetTimeScale(0);
    const long long before = engine.GetClock().physicsStepCount;
    for (int i = 0; i < 100; ++i) engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine.GetClock().physicsStepCount, before);
}

TEST(PhysicsClock, DeltaTimeInsideAStepIsTheStepLength) {
    struct Probe : Component {
        float seen = 0;
        void OnPhysicsStep() override { seen = Time::DeltaTime(); }
    };
    Engine engine;
    engine.CreateScene("s");
    auto* p = engine.CreateObject("p").AddComponent<Probe>();
    // 0.05 s holds two whole steps, so the probe is called and keeps the value from the last one.
    // After the frame, DeltaTime must be the frame's length again.
    engine.RunFrame(0.05);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}

}  // namespace
