// Particle simulation: emission, limits, stop, lifetime modules and determinism by seed.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace engine {
namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override { engine.CreateScene("test"); }
    // Automatic play is off so that a test can set its fields before calling Play. The 10 second
    // lifetime outlasts the runs here, so particles expire only in tests that shorten it.
    ParticleSystem& Make(Vec2 at = {}, int seed = 1) {
        SceneObject& o = engine.CreateObject("fx");
        o.GetTransform().SetPosition({at.x, at.y, 0});
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->seed = seed;
        ps->startLifetime = 10;
        return *ps;
    }
    // Steps at a fixed dt. The 1e-4 slack stops rounding in the summed t from adding a step: 0.2 s
    // at 0.02 must be 10 steps, not 11.
    static void Run(ParticleSystem& ps, float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) ps.Simulate(dt);
    }
    static std::vector<Vec2> Positions(const ParticleSystem& ps, Vec2 relativeTo = {}) {
        std::vector<Vec2> out;
        for (const Particle& p : ps.Particles()) out.push_back(p.position - relativeTo);
        return out;
    }
    Engine engine;
};

TEST_F(Particles, EmitsAtTheRateUpToTheLimit) {
    ParticleSystem& ps = Make();
    ps.emissionRate = 50;
    ps.maxParticles = 20;
    ps.Play();
    Run(ps, 0.2f);
    // 50 a second for 0.2 s gives 10. The next full second would add 50 more, so the limit of 20
    // has to cut in.
    EXPECT_EQ(ps.ParticleCount(), 10);
    Run(ps, 1.0f);
    EXPECT_EQ(ps.ParticleCount(), 20) << "the limit holds";
    ps.maxParticles = 0;
    ps.Simulate(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 0) << "a limit of 0 means no particles, at once";
}

TEST_F(Particles, PlayBurstsAndStopsWithOrWithoutClearing) {
    ParticleSystem& ps = Make();
    // With no steady rate, the burst is the only source, so the counts below are exact.
    ps.emissionRate = 0;
    ps.burstCount = 12;
    ps.startLifetime = 0.5f;
    ps.Play();
    // No Simulate has run yet: the burst comes from Play itself.
    EXPECT_EQ(ps.ParticleCount(), 12);
    EXPECT_TRUE(ps.IsPlaying());

    ps.Stop();  // no clear: they live out their lifetime
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_EQ(ps.ParticleCount(), 12);
    // 0.6 s is just past the 0.5 s lifetime, so the whole burst has expired.
    Run(ps, 0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0) << "stop with clear empties at once";
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    auto setUp = [](ParticleSystem& ps) {
        ps.emissionRate = 30;
        ps.shapeRadius = 1;
        ps.gravityModifier = 0.3f;
        ps.noise = true;
    };
    ParticleSystem& a = Make({0, 0}, 7);
    ParticleSystem& b = Make({0, 0}, 7);
    ParticleSystem& c = Make({0, 0}, 8);
    // All three get the same settings and the same steps, which leaves the seed as the only
    // difference.
    for (ParticleSystem* ps : {&a, &b, &c}) {
        setUp(*ps);
        ps->Play();
        Run(*ps, 1);
    }
    ASSERT_EQ(a.ParticleCount(), 30);
    std::vector<Vec2> pa = Positions(a), pb = Positions(b), pc = Positions(c);
    // Positions are compared exactly, without a tolerance: equal seeds must repeat the same
    // arithmetic. The third system shows that the seed really has an effect.
    EXPECT_EQ(pa, pb);
    EXPECT_NE(pa, pc);
    // Playing again replays the same sequence.
    a.Stop(true);
    a.Play();
    Run(a, 1);
    EXPECT_EQ(Positions(a), pb);
}

TEST_F(Particles, VelocityOverLifetimeAddsARandomConstantPerAxis) {
    ParticleSystem& ps = Make();
    ps.emissionRate = 0;
    ps.burstCount = 50;
    // Without a start speed, the position after one second equals the drawn velocity: y is -2 and
    // x lies between 1 and 3.
    ps.startSpeed = 0;
    ps.velocityOverLifetime = true;
    ps.velocityX = {1, 3};
    ps.velocityY = {-2, -2};
    ps.Play();
    Run(ps, 1);
    float minX = 99, maxX = -99;
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.position.y, -2, 1e-3f);
        minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
    }
    EXPECT_GE(minX, 1 - 1e-3f);
    EXPECT_LE(maxX, 3 + 1e-3f);
    // A value shared by the whole burst would give a spread near 0.
    EXPECT_GT(maxX - minX, 1) << "each particle draws its own value";
}

TEST_F(Particles, NoiseBendsThePathsOnlyWhenOn) {
    ParticleSystem& calm = Make({0, 0}, 3);
    // The shared seed gives both systems the same start directions, so particle i in one can be
    // compared with particle i in the other and the distance is due to noise alone.
    ParticleSystem& windy = Make({0, 0}, 3);
    for (ParticleSystem* ps : {&calm, &windy}) {
        ps->emissionRate = 0;
        ps->burstCount = 10;
        ps->startSpeed = 1;
    }
    windy.noise = true;
    windy.noiseStrength = 2;
    calm.Play();
    windy.Play();
    Run(calm, 1);
    Run(windy, 1);
    float apart = 0;
    for (size_t i = 0; i < 10; ++i) {
        Vec2 d = calm.Particles()[i].position - windy.Particles()[i].position;
        apart += d.Length();
        EXPECT_NEAR(calm.Particles()[i].position.Length(), 1, 1e-3f) << "without noise: straight out at start speed";
    }
    EXPECT_GT(apart / 10, 0.05f);
}

TEST_F(Particles, PlaysOnAwakeAndFollowsScaledFrameTime) {
    SceneObject& o = engine.CreateObject("fx");
    // Play is not called here and playOnAwake keeps its default, so the start has to come from the
    // frame itself: 60 a second for 0.5 s gives 30.
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->emissionRate = 60;
    engine.RunFrame(0.5);  // first active: starts playing; this frame's time counts
    int afterHalf = ps->ParticleCount();
    EXPECT_EQ(afterHalf, 30);
    engine.SetTimeScale(0);
    engine.RunFrame(0.5);
    EXPECT_EQ(ps->ParticleCount(), afterHalf) << "paused time emits nothing";
}

}  // namespace
}  // namespace engine
