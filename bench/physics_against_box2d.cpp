// What our physics costs a step over Box2D alone, on a real level. The level is played by the
// autoplayer through the game's host while its Box2D world is recorded after every physics step
// (every body: type, transform, velocities, enabled, and its fixtures' shapes, filters and
// materials). The recording is then stepped on a bare b2World: the same bodies, the moved static and
// kinematic bodies placed where the game had them at that step, the dynamic bodies given the velocity
// and place the game's world started the step with. Bodies the game makes or removes come and go at
// the same step.
//
//   bench_physics_against_box2d [--asset-dir DIR] [SCENE...]     default: "Level 1" and "Level 25"
//   (DIR: other assets, such as the long level `bench_long_level --keep-assets` leaves in /tmp)
//
// Per level it prints three costs a step, all wall time on this thread:
//   physics system   the engine's physics system alone (transform sync, Step with contact recording
//                    and trigger pass, write-back, contact delivery): from the last physics-step
//                    callback of the components to a system that runs right after the physics one
//   physics phase    the whole physics part of RunFrame (input pass, every component's step callback,
//                    the systems' steps) over the frames' steps, from the engine's own frame profile,
//                    in a second run with nothing of the bench hooked in
//   bare b2World     the recording replayed, best of three
// and the first two over the bare one (the goal: the game within 2.5 of Box2D alone).
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/core/engine.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 180;

using Clock = std::chrono::steady_clock;
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct FixtureCopy {
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape polygonShape;
    b2Filter filter;
    bool sensor = false;
    float friction = 0, restitution = 0, density = 0;
};

// One body as it stood after a step; `shapes` indexes the recording's shape table.
struct BodyState {
    const void* key = nullptr;
    b2BodyType type = b2_staticBody;
    b2Transform xf;
    b2Vec2 velocity{0, 0};
    float angularVelocity = 0;
    bool enabled = true, fixedRotation = false;
    float gravityScale = 1;
    int shapes = 0;
};

struct Recording {
    b2Vec2 gravity{0, 0};
    bool allowSleeping = false;
    float step = 0.02f;
    std::vector<std::vector<FixtureCopy>> shapeTable;
    std::vector<std::vector<BodyState>> steps;
    // Per body: the fixtures it had when its shapes were last copied, to copy again only on change.
    std::unordered_map<const void*, std::pair<std::vector<const void*>, int>> lastFixtures;
    long long systemNs = 0;  // the physics system's share of the recorded steps
    long long lastCallbackNs = 0;

    void Take(const b2World& world) {
        std::vector<BodyState>& out = steps.emplace_back();
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            BodyState s;
            s.key = b;
            s.type = b->GetType();
            s.xf = b->GetTransform();
            s.velocity = b->GetLinearVelocity();
            s.angularVelocity = b->GetAngularVelocity();
            s.enabled = b->IsEnabled();
            s.fixedRotation = b->IsFixedRotation();
            s.gravityScale = b->GetGravityScale();
            std::vector<const void*> fixtures;
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            auto known = lastFixtures.find(b);
            if (known != lastFixtures.end() && known->second.first == fixtures) {
                s.shapes = known->second.second;
            } else {
                std::vector<FixtureCopy>& copies = shapeTable.emplace_back();
                for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                    FixtureCopy c;
                    c.circle = f->GetType() == b2Shape::e_circle;
                    if (c.circle) c.circleShape = *static_cast<const b2CircleShape*>(f->GetShape());
                    else if (f->GetType() == b2Shape::e_polygon)
                        c.polygonShape = *static_cast<const b2PolygonShape*>(f->GetShape());
                    else continue;  // our colliders are boxes and circles only
                    c.filter = f->GetFilterData();
                    c.sensor = f->IsSensor();
                    c.friction = f->GetFriction();
                    c.restitution = f->GetRestitution();
                    c.density = f->GetDensity();
                    copies.push_back(c);
                }
                s.shapes = static_cast<int>(shapeTable.size()) - 1;
                lastFixtures[b] = {std::move(fixtures), s.shapes};
            }
            out.push_back(s);
        }
    }
};

// The last component's physics-step callback: the moment the physics system is about to run.
struct StepStartMark : engine::Component {
    Recording* recording = nullptr;
    void OnPhysicsStep() override { recording->lastCallbackNs = NowNs(); }
};

// Runs after the physics system: its time and the world it left.
struct StepRecorder : engine::EngineSystem {
    Recording* recording = nullptr;
    const engine::PhysicsWorld* world = nullptr;
    void OnPhysicsStep(engine::Engine&, double dt) override {
        if (recording->lastCallbackNs) recording->systemNs += NowNs() - recording->lastCallbackNs;
        recording->lastCallbackNs = 0;
        recording->step = static_cast<float>(dt);
        recording->Take(world->Box2DWorld());
    }
};

struct GameRun {
    std::string outcome;
    long long steps = 0;
    long long physicsPhaseNs = 0;
    double gameSeconds = 0;
};

GameRun Play(const std::string& scene, const std::string& assetDir, Recording* recording) {
    GameRun run;
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.renderMusicAhead = true;
    options.autoplay = true;
    options.assetDir = assetDir;
    options.dataDir = "/tmp/nilo-bench-physics";  // the finish saves progress: keep it out of the player's folder
    std::string error;
    if (!host.Start(options, error)) return run.outcome = "no host: " + error, run;
    engine::Engine& engine = host.GetEngine();
    if (!host.LoadScene(scene, error)) return run.outcome = "no level: " + error, run;
    if (recording) {
        const engine::PhysicsWorld& world = engine::Physics2D::Of(engine)->World();
        recording->gravity = world.Box2DWorld().GetGravity();
        recording->allowSleeping = world.Box2DWorld().GetAllowSleeping();
        engine.CreateObject("Step start mark").AddComponent<StepStartMark>()->recording = recording;
        StepRecorder* recorder = engine.AddSystem<StepRecorder>();
        recorder->recording = recording;
        recorder->world = &world;
    }
    for (int frame = 0; frame < kMaxFrames && !host.Recorder().Decided(); ++frame) {
        engine.RunFrame(kFrame);
        run.physicsPhaseNs += engine.LastFrameProfile().physicsNs;
        run.steps += engine.LastFrameProfile().physicsSteps;
    }
    run.gameSeconds = engine.GetClock().time;
    run.outcome = host.Recorder().Decided() ? host.Recorder().Result().outcome : "running";
    return run;
}

bool Same(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

b2Body* Make(b2World& world, const Recording& rec, const BodyState& s) {
    b2BodyDef bd;
    bd.type = s.type;
    bd.position = s.xf.p;
    bd.angle = s.xf.q.GetAngle();
    bd.linearVelocity = s.velocity;
    bd.angularVelocity = s.angularVelocity;
    bd.enabled = s.enabled;
    bd.fixedRotation = s.fixedRotation;
    bd.gravityScale = s.gravityScale;
    b2Body* body = world.CreateBody(&bd);
    for (const FixtureCopy& c : rec.shapeTable[s.shapes]) {
        b2FixtureDef fd;
        fd.shape = c.circle ? static_cast<const b2Shape*>(&c.circleShape) : &c.polygonShape;
        fd.filter = c.filter;
        fd.isSensor = c.sensor;
        fd.friction = c.friction;
        fd.restitution = c.restitution;
        fd.density = c.density;
        body->CreateFixture(&fd);
    }
    return body;
}

// The recording stepped on a bare b2World; the wall time of the whole replay (moves included).
long long ReplayBare(const Recording& rec) {
    b2World world(rec.gravity);
    world.SetAllowSleeping(rec.allowSleeping);
    struct Live {
        b2Body* body;
        int shapes;
        long long seen;
    };
    std::unordered_map<const void*, Live> live;
    const long long start = NowNs();
    for (size_t i = 0; i < rec.steps.size(); ++i) {
        const long long stamp = static_cast<long long>(i);
        for (const BodyState& s : rec.steps[i]) {
            auto it = live.find(s.key);
            if (it != live.end() && it->second.shapes != s.shapes) {
                world.DestroyBody(it->second.body);
                live.erase(it);
                it = live.end();
            }
            if (it == live.end()) {
                live.emplace(s.key, Live{Make(world, rec, s), s.shapes, stamp});
                continue;
            }
            b2Body* b = it->second.body;
            it->second.seen = stamp;
            if (b->IsEnabled() != s.enabled) b->SetEnabled(s.enabled);
            if (b->GetType() != s.type) b->SetType(s.type);
            if (s.type == b2_dynamicBody) continue;  // from the step before, below
            if (!Same(b->GetTransform(), s.xf)) b->SetTransform(s.xf.p, s.xf.q.GetAngle());
            if (s.type == b2_kinematicBody) b->SetLinearVelocity(s.velocity);
        }
        // What the game removed this step goes too.
        for (auto it = live.begin(); it != live.end();)
            if (it->second.seen != stamp) {
                world.DestroyBody(it->second.body);
                it = live.erase(it);
            } else {
                ++it;
            }
        // The dynamic bodies start the step where the game's world started it.
        if (i > 0)
            for (const BodyState& s : rec.steps[i - 1]) {
                if (s.type != b2_dynamicBody) continue;
                auto it = live.find(s.key);
                if (it == live.end() || it->second.seen != stamp) continue;
                b2Body* b = it->second.body;
                const b2Vec2 at = b->GetPosition();
                if (std::fabs(at.x - s.xf.p.x) > 1e-4f || std::fabs(at.y - s.xf.p.y) > 1e-4f)
                    b->SetTransform(s.xf.p, s.xf.q.GetAngle());
                b->SetLinearVelocity(s.velocity);
                b->SetAngularVelocity(s.angularVelocity);
            }
        world.Step(rec.step, 8, 3);  // the iterations our world steps with
    }
    return NowNs() - start;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    std::string assetDir;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--asset-dir" && i + 1 < argc) assetDir = argv[++i];
        else scenes.emplace_back(argv[i]);
    if (scenes.empty()) scenes = {"Level 1", "Level 25"};
    bool all = true;
    for (const std::string& scene : scenes) {
        Recording rec;
        const GameRun recorded = Play(scene, assetDir, &rec);
        const GameRun plain = Play(scene, assetDir, nullptr);
        // A level played for a while is enough (a long one may not be finished in the frames given).
        const auto played = [](const GameRun& r) { return r.outcome == "finished" || r.outcome == "running"; };
        if (!played(recorded) || !played(plain) || rec.steps.empty()) {
            std::printf("%-9s not finished: %s / %s\n", scene.c_str(), recorded.outcome.c_str(), plain.outcome.c_str());
            all = false;
            continue;
        }
        long long bareNs = 0;
        for (int r = 0; r < 3; ++r) {
            const long long ns = ReplayBare(rec);
            bareNs = r == 0 ? ns : std::min(bareNs, ns);
        }
        size_t bodies = 0;
        for (const auto& s : rec.steps) bodies = std::max(bodies, s.size());
        const double steps = static_cast<double>(rec.steps.size());
        const double system = rec.systemNs / steps / 1000, bare = bareNs / steps / 1000;
        const double phase = plain.physicsPhaseNs / static_cast<double>(plain.steps) / 1000;
        std::printf(
            "%-9s %6.0f steps (%lld unhooked)  up to %zu bodies  physics system %6.2f us  physics phase %6.2f us  "
            "bare b2World %6.2f us  system/bare %5.2f  phase/bare %5.2f\n",
            scene.c_str(), steps, plain.steps, bodies, system, phase, bare, system / bare, phase / bare);
    }
    return all ? 0 : 1;
}
