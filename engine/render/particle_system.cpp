/*
 * Spawns, moves and draws short-lived particles. Play seeds the random generator and fires the
 * burst; each frame then goes through Simulate, which trims, ages and moves the particles, drops
 * expired ones and finally emits new ones. Draw turns whatever is alive into a single mesh.
 * Positions are either in world units or relative to the object, and Emit, Bounds and Draw must
 * all treat simulateInWorld alike. playing_ and emitting_ are separate because particles can
 * outlive the emission.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/math/perlin_noise.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

NILO_COMPONENT(ParticleSystem) {
    type.Base("RendererComponent")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulateInWorld", &ParticleSystem::simulateInWorld)
        .Field("seed", &ParticleSystem::seed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("direction", &ParticleSystem::direction)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
        .Field("velocityX", &ParticleSystem::velocityX)
        .Field("velocityY", &ParticleSystem::velocityY)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("sizeStart", &ParticleSystem::sizeStart)
        .Field("sizeEnd", &ParticleSystem::sizeEnd)
        .Field("sizeMultiplierX", &ParticleSystem::sizeMultiplierX)
        .Field("sizeMultiplierY", &ParticleSystem::sizeMultiplierY)
        .Field("noise", &ParticleSystem::noise)
        .Field("noiseStrength", &ParticleSystem::noiseStrength)
        .Field("noiseFrequency", &ParticleSystem::noiseFrequency)
        .Field("sprite", &ParticleSystem::sprite);
}

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = -9.81f;
}  // namespace

Vec2 ParticleSystem::Origin() const { return GetTransform().Position().xy(); }

void ParticleSystem::OnFirstActive() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnFrame() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
    // Does nothing while emission is running. A system that has stopped emitting but still has
    // live particles does restart, and keeps those particles.
    if (playing_ && emitting_) return;
    // A fresh start replays the same sequence: effects look alike run to run and in tests.
    random_.InitState(static_cast<std::uint32_t>(seed));
    playing_ = emitting_ = true;
    time_ = 0;
    emitBudget_ = 0;
    noiseTime_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

// Particles that are not cleared live out their time, since Simulate moves them without looking at
// playing_.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

// The random draws happen in a fixed order, so adding, removing or reordering one changes the look
// of every effect with a given seed.
void ParticleSystem::Emit(int count) {
    Vec2 origin = simulateInWorld ? Origin() : Vec2{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The square root spreads points evenly over the disc. A draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area; without the root, points would
        // crowd the centre.
        float r = shapeRadius * std::sqrt(random_.Value());
        float a = random_.Range(0.0f, 2 * kPi);
        p.position = origin + Vec2{r * std::cos(a), r * std::sin(a)};
        // spreadAngle is the full width of the cone in degrees: direction 90 with spread 30 gives
        // headings from 75 to 105.
        float heading = (direction + random_.Range(-0.5f, 0.5f) * spreadAngle) * kPi / 180;
        p.velocity = Vec2{std::cos(heading), std::sin(heading)} * startSpeed;
        if (velocityOverLifetime)
            p.lifetimeVelocity = {random_.Range(velocityX.x, velocityX.y), random_.Range(velocityY.x, velocityY.y)};
        // The floor keeps the age / lifetime division in Draw away from zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.noisePhase = random_.Range(0.0f, 100.0f);
        particles_.push_back(p);
    }
}

// Emit appends and the removal in Simulate keeps the order, so the front of the list is the
// oldest. Simulate calls this before its dt check, so the limit also applies while time stands
// still.
void ParticleSystem::TrimToLimit() {
    // A lowered limit takes effect at once: the oldest particles go first.
    int limit = std::max(maxParticles, 0);
    if (static_cast<int>(particles_.size()) > limit)
        particles_.erase(particles_.begin(), particles_.begin() + (static_cast<long>(particles_.size()) - limit));
}

void ParticleSystem::Simulate(float dt) {
    TrimToLimit();
    if (dt <= 0) return;
    noiseTime_ += dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += kGravity * gravityModifier * dt;
        // Gravity builds up in p.velocity from step to step. The lifetime velocity and the noise
        // go into this copy instead, so they push the particle without accumulating.
        Vec2 v = p.velocity;
        if (velocityOverLifetime) v += p.lifetimeVelocity;
        if (noise) {
            float t = noiseTime_ * noiseFrequency;
            // Subtracting 0.5 lets the noise push both ways: a sample of 0.75 at strength 2 gives
            // 0.25 * 4 = 1. The second sample swaps its axes and is offset, so x and y do not
            // wobble in step, and noisePhase separates particles at the same spot.
            float nx = PerlinNoise(p.position.x * noiseFrequency + p.noisePhase, t) - 0.5f;
            float ny = PerlinNoise(t + 31.7f, p.position.y * noiseFrequency + p.noisePhase) - 0.5f;
            v += Vec2{nx, ny} * (2 * noiseStrength);
        }
        p.position += v * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // After emission ends, the system counts as playing until its last particle has expired.
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    time_ += dt;
    if (time_ >= duration && !looping) {
        emitting_ = false;
        return;
    }
    // The wrap keeps the remainder, so 5.02 with a duration of 5 continues at 0.02. It does not
    // fire the burst again. A zero duration is left out because fmod by zero gives NaN.
    if (looping && duration > 0) time_ = std::fmod(time_, duration);
    emitBudget_ += emissionRate * dt;
    // A little slack so that rate x step sums (30/s over 50 steps of 0.02 s) are not one short.
    int whole = static_cast<int>(emitBudget_ + 1e-4f);
    // The fraction carries over: 30/s at 0.02 s adds 0.6 a step, so step 1 emits none, and step 2
    // reaches 1.2, emits one and keeps 0.2. The slack can leave the budget slightly below zero,
    // which the next step makes up.
    emitBudget_ -= whole;
    // Emission beyond the limit is dropped, not saved up.
    Emit(whole);
}

Rect ParticleSystem::Bounds() const {
    Vec2 origin = Origin();
    Vec2 shift = simulateInWorld ? Vec2{} : origin;
    if (particles_.empty()) return {origin.x, origin.y, 0, 0};
    // Pads by the largest size the settings can produce; the 1.0 entries cover the case where
    // sizeOverLifetime is off.
    float pad = startSize * std::max({1.0f, sizeStart, sizeEnd}) * std::max({1.0f, sizeMultiplierX, sizeMultiplierY});
    float x0 = particles_[0].position.x, x1 = x0, y0 = particles_[0].position.y, y1 = y0;
    for (const Particle& p : particles_)
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x), y0 = std::min(y0, p.position.y),
        y1 = std::max(y1, p.position.y);
    return {x0 + shift.x - pad, y0 + shift.y - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void ParticleSystem::Draw(Renderer& renderer) {
    if (particles_.empty()) return;
    Vec2 shift = simulateInWorld ? Vec2{} : Origin();
    const Sprite* look = sprite.empty() ? nullptr : SpritesOf(GetEngine()).Find(sprite);
    // Dots are cut for their size on screen, and all particles go out in one batch.
    float tolerance = 0.25f / std::max(renderer.PixelsPerUnit(), 1e-3f);
    // batch_ and ring_ are members so that their storage is reused from frame to frame.
    Mesh& batch = batch_;
    batch.Clear();
    for (const Particle& p : particles_) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With sizeStart 1 and sizeEnd 0, a particle a quarter through its life is drawn at 0.75
        // of its size.
        float k = sizeOverLifetime ? sizeStart + (sizeEnd - sizeStart) * life : 1.0f;
        Vec2 scale{p.size * k * (sizeOverLifetime ? sizeMultiplierX : 1.0f),
                   p.size * k * (sizeOverLifetime ? sizeMultiplierY : 1.0f)};
        if (scale.x <= 0 || scale.y <= 0) continue;
        Color c = startColor;
        if (fadeOut) c.a *= 1 - life;
        Vec2 at = p.position + shift;
        int base = static_cast<int>(batch.vertices.size());
        // An empty sprite name, or a null result from Find, falls through to the round dot.
        if (look) {
            for (const MeshVertex& v : look->mesh.vertices)
                batch.vertices.push_back({at + Vec2{v.position.x * scale.x, v.position.y * scale.y}, Multiply(v.color, c), v.uv});
            for (int i : look->mesh.indices) batch.indices.push_back(base + i);
        } else {
            // scale is the full width and height, so half of it gives the radii.
            EllipsePath(at, scale * 0.5f, tolerance, ring_);
            AddConvexFan(batch, ring_, c);
        }
    }
    // The vertices already hold world positions and final colours, so the batch goes out with a
    // default transform and a white tint.
    renderer.DrawMesh(batch, {}, {1, 1, 1, 1});
}

}  // namespace engine
