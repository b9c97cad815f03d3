// One physics step of a runner-like world: 500 static platforms the world scrolls by their
// transforms, 10 dynamic bodies, 20 triggers. Stepped through PhysicsWorld (with its layer filter,
// contact recording and trigger pass) and, for reference, as the same bodies on a bare b2World.
// Prints both and their ratio at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

constexpr int kPlatforms = 500, kDynamics = 10, kTriggers = 20;
constexpr float kStep = 0.02f, kScroll = 5.0f * kStep;  // 5 units per second
constexpr float kSpan = 600, kLeft = -50;

struct Layout {
    static engine::Vec2 Platform(int i) { return {kLeft + i * (kSpan / kPlatforms), float(i % 3) * 1.5f}; }
    static engine::Vec2 Dynamic(int i) { return {-5 + i * 1.1f, 5}; }
    static engine::Vec2 Trigger(int i) { return {-40 + i * 30.0f, 1}; }
    // Scroll left; what leaves on the left comes back on the right, as the reuser does.
    static float Scrolled(float x) { return x - kScroll < kLeft ? x - kScroll + kSpan : x - kScroll; }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    using namespace engine;
    PhysicsWorld world;
    world.SetLayersCollide(2, 3, false);  // a matrix with something in it, as the game has
    std::vector<BodyId> platforms, dynamics;
    for (int i = 0; i < kPlatforms; ++i) {
        BodyDef bd;
        bd.position = Layout::Platform(i);
        platforms.push_back(world.CreateBody(bd));
        ColliderDef cd;
        cd.size = {1.0f, 0.5f};
        cd.layer = 1;
        world.CreateCollider(platforms.back(), cd);
    }
    for (int i = 0; i < kDynamics; ++i) {
        BodyDef bd;
        bd.type = BodyType::Dynamic;
        bd.position = Layout::Dynamic(i);
        bd.fixedRotation = true;
        dynamics.push_back(world.CreateBody(bd));
        world.CreateCollider(dynamics.back(), {});
    }
    for (int i = 0; i < kTriggers; ++i) {
        BodyDef bd;
        bd.position = Layout::Trigger(i);
        ColliderDef cd;
        cd.size = {2, 2};
        cd.isTrigger = true;
        cd.layer = 1;
        world.CreateCollider(world.CreateBody(bd), cd);
    }
    size_t events = 0;
    for (auto _ : state) {
        for (BodyId p : platforms) {
            Vec2 at = world.Position(p);
            world.SetTransform(p, {Layout::Scrolled(at.x), at.y}, 0);
        }
        for (int i = 0; i < kDynamics; ++i)
            if (world.Position(dynamics[i]).y < -20) {
                world.SetTransform(dynamics[i], Layout::Dynamic(i), 0);
                world.SetVelocity(dynamics[i], {0, 0});
            }
        world.Step(kStep);
        events += world.DrainEvents().size();
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}

void BM_BareBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(false);  // as PhysicsWorld runs it
    std::vector<b2Body*> platforms, dynamics;
    b2PolygonShape platform, unit, trigger;
    platform.SetAsBox(0.5f, 0.25f);
    unit.SetAsBox(0.5f, 0.5f);
    trigger.SetAsBox(1, 1);
    for (int i = 0; i < kPlatforms; ++i) {
        b2BodyDef bd;
        bd.position.Set(Layout::Platform(i).x, Layout::Platform(i).y);
        platforms.push_back(world.CreateBody(&bd));
        platforms.back()->CreateFixture(&platform, 0);
    }
    for (int i = 0; i < kDynamics; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(Layout::Dynamic(i).x, Layout::Dynamic(i).y);
        bd.fixedRotation = true;
        dynamics.push_back(world.CreateBody(&bd));
        dynamics.back()->CreateFixture(&unit, 1);
    }
    for (int i = 0; i < kTriggers; ++i) {
        b2BodyDef bd;
        bd.position.Set(Layout::Trigger(i).x, Layout::Trigger(i).y);
        b2FixtureDef fd;
        fd.shape = &trigger;
        fd.isSensor = true;
        world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (auto _ : state) {
        for (b2Body* p : platforms) {
            b2Vec2 at = p->GetPosition();
            p->SetTransform(b2Vec2(Layout::Scrolled(at.x), at.y), 0);
        }
        for (int i = 0; i < kDynamics; ++i)
            if (dynamics[i]->GetPosition().y < -20) {
                dynamics[i]->SetTransform(b2Vec2(Layout::Dynamic(i).x, Layout::Dynamic(i).y), 0);
                dynamics[i]->SetLinearVelocity(b2Vec2(0, 0));
            }
        world.Step(kStep, 8, 3);
    }
}

BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Keeps the per-step time of every run so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perStep;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean stands for the benchmark; without, its one run does.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perStep[r.run_name.function_name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean")
                perStep[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.perStep.find("BM_PhysicsWorldStep");
    auto bare = reporter.perStep.find("BM_BareBox2DStep");
    if (ours != reporter.perStep.end() && bare != reporter.perStep.end() && bare->second > 0)
        std::printf("PhysicsWorld step / bare b2World step = %.2f (goal: within 1.5)\n", ours->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
