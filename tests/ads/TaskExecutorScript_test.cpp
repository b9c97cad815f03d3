// The main-thread task queue on the real engine: one task a frame in order, the hundredth-and-first
// waiting task dropped, a task scheduling another from inside its run, a failing task, a second
// executor, four threads scheduling 100,000 tasks while the main thread runs frames, and a thread
// handing tasks over while executors come and go.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ads/TaskExecutorScript.h"
#include "engine/core/log.h"
#include "support/game_fixture.h"

namespace nilo {
namespace {

class TaskExecutorScriptTest : public testsupport::GameFixture {
protected:
    TaskExecutorScriptTest() {
        engine->CreateScene("Tasks");
        executor = engine->CreateObject("Executor").AddComponent<TaskExecutorScript>();
    }
    TaskExecutorScript* executor = nullptr;
};

TEST_F(TaskExecutorScriptTest, TasksOfOneFrameRunOneAFrameInOrder) {
    std::vector<std::pair<int, long long>> ran;  // task, frame
    for (int i = 1; i <= 3; ++i)
        executor->ScheduleTask([&, i] { ran.push_back({i, engine->GetClock().frameCount}); });
    Frames(5);
    ASSERT_EQ(ran.size(), 3u);
    for (size_t i = 0; i < ran.size(); ++i) {
        EXPECT_EQ(ran[i].first, int(i) + 1);
        if (i > 0) {
            EXPECT_EQ(ran[i].second, ran[i - 1].second + 1) << "consecutive frames";
        }
    }
}

TEST_F(TaskExecutorScriptTest, TheHundredAndFirstWaitingTaskIsDropped) {
    int ran = 0;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(executor->ScheduleTask([&] { ++ran; }));
    EXPECT_FALSE(executor->ScheduleTask([&] { ran += 1000; }));
    Frames(1);
    EXPECT_TRUE(executor->ScheduleTask([&] { ++ran; })) << "room again once one has run";
    Frames(150);
    EXPECT_EQ(ran, 101);
}

TEST_F(TaskExecutorScriptTest, ATaskSchedulingAnotherDoesNotDeadlockAndTheNewOneWaitsAFrame) {
    std::vector<long long> frames;
    executor->ScheduleTask([&] {
        frames.push_back(engine->GetClock().frameCount);
        executor->ScheduleTask([&] { frames.push_back(engine->GetClock().frameCount); });
    });
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TaskExecutorScriptTest, AFailingTaskIsReportedAndTheQueueGoesOn) {
    engine::LogCapture log;
    bool after = false;
    executor->ScheduleTask([] { throw std::runtime_error("no reward"); });
    executor->ScheduleTask([&] { after = true; });
    Frames(2);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("no reward")) << log.Text();
    // The lock was given back: another thread can still schedule.
    std::thread other([&] { EXPECT_TRUE(executor->ScheduleTask([] {})); });
    other.join();
}

TEST_F(TaskExecutorScriptTest, ASecondExecutorRemovesItselfAndTheFirstKeepsTheSlot) {
    auto* second = engine->CreateObject("Second").AddComponent<TaskExecutorScript>();
    Frames(1);
    EXPECT_EQ(TaskExecutorScript::singleton.load(), executor);
    EXPECT_EQ(engine->Find("Second")->GetComponent<TaskExecutorScript>(), nullptr);
    (void)second;
    engine->Destroy(&executor->Object());
    Frames(1);
    EXPECT_EQ(TaskExecutorScript::singleton.load(), nullptr);
}

// Four threads schedule 25,000 tasks each (offering a task again whenever the full queue drops it) while the main thread
// runs frames: every task runs exactly once, on the main thread, in each thread's order.
TEST_F(TaskExecutorScriptTest, FourThreadsScheduleAHundredThousandTasksWhileFramesRun) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 25000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> ranInOrder(kThreads);
    std::atomic<int> offThread{0};
    std::atomic<long long> dropped{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto task = [&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offThread;
                    ranInOrder[t].push_back(i);
                };
                // A full queue drops the task: wait a little (without crowding the lock) and offer it again.
                while (!executor->ScheduleTask(task)) {
                    ++dropped;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    long long ran = 0;
    const long long total = kThreads * kPerThread;
    for (long long frame = 0; ran < total && frame < 50 * total; ++frame) {
        engine->RunFrame(kFrame);
        ran = 0;
        for (const auto& v : ranInOrder) ran += static_cast<long long>(v.size());
    }
    for (std::thread& p : producers) p.join();
    Frames(kThreads * 2);  // nothing more arrives
    EXPECT_EQ(offThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        ASSERT_EQ(ranInOrder[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            if (ranInOrder[t][i] != i) FAIL() << "task " << ranInOrder[t][i] << " ran in place " << i;
    }
    EXPECT_GT(dropped.load(), 0) << "the threads did meet a full queue";
}

// Another thread never holds an executor: what it hands over goes to the live executor's queue, and
// once that executor has gone the task is dropped, not written into freed memory.
TEST_F(TaskExecutorScriptTest, AThreadHandingOverTasksWhileExecutorsComeAndGoReachesOnlyTheLiveOne) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> offThread{0}, ran{0};
    std::atomic<long long> accepted{0};
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        while (!stop) {
            if (TaskExecutorScript::ScheduleOnMainThread([&] {
                    if (std::this_thread::get_id() != mainThread) ++offThread;
                    ++ran;
                }))
                ++accepted;
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 40; ++round) {
        // Each executor lives until it has run a task of the thread's.
        const int before = ran;
        for (int frame = 0; frame < 2000 && ran == before; ++frame) {
            engine->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        engine->Destroy(&executor->Object());
        Frames(1);
        EXPECT_EQ(TaskExecutorScript::singleton.load(), nullptr);
        executor = engine->CreateObject("Executor").AddComponent<TaskExecutorScript>();
    }
    stop = true;
    producer.join();
    Frames(int(TaskExecutorScript::kMaxWaitingTasks) + 1);
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_GE(ran.load(), 40) << "every executor ran tasks of the thread";
    EXPECT_LE(ran.load(), accepted.load()) << "a task ran that no live queue took";

    // With no executor at all, nothing takes a task.
    engine->Destroy(&executor->Object());
    Frames(1);
    bool lateRan = false;
    std::thread late([&] { EXPECT_FALSE(TaskExecutorScript::ScheduleOnMainThread([&] { lateRan = true; })); });
    late.join();
    Frames(2);
    EXPECT_FALSE(lateRan);
}

}  // namespace
}  // namespace nilo
