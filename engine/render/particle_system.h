#pragma once
// A small particle system: particles emitted at a rate and in bursts from a circle around the
// object, moving with a start speed in a cone, gravity, an optional extra velocity over their
// lifetime (random between two constants per axis), optional turbulence noise, shrinking or
// growing over their lifetime. The same seed gives the same particles every time it plays.
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer_component.h"

namespace engine {

struct Particle {
    Vec2 position;
    Vec2 velocity;          // start velocity plus gravity so far
    Vec2 lifetimeVelocity;  // velocity over lifetime, drawn once at birth
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float noisePhase = 0;
};

class ParticleSystem : public RendererComponent {
public:
    // Main.
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.15f;
    Color startColor{1, 1, 1, 1};
    bool fadeOut = true;  // alpha falls to 0 over the lifetime
    float gravityModifier = 0;
    int maxParticles = 100;
    bool simulateInWorld = true;  // false: particles follow the object
    int seed = 1;
    // Emission and shape.
    float emissionRate = 10;  // particles a second
    int burstCount = 0;       // emitted at once by Play
    float shapeRadius = 0;    // emitted from a disc of this radius
    float direction = 90;     // degrees; 90 is up
    float spreadAngle = 360;  // cone width in degrees around the direction
    // Velocity over lifetime: a random constant between the two values, per axis.
    bool velocityOverLifetime = false;
    Vec2 velocityX, velocityY;
    // Size over lifetime: the size goes from sizeStart to sizeEnd times the start size, scaled on
    // each axis by the multipliers.
    bool sizeOverLifetime = false;
    float sizeStart = 1, sizeEnd = 0;
    float sizeMultiplierX = 1, sizeMultiplierY = 1;
    // Noise.
    bool noise = false;
    float noiseStrength = 1;
    float noiseFrequency = 0.5f;
    // Looks: a named sprite per particle, or round dots.
    std::string sprite;

    void Play();
    // Stops emitting; with clear the particles vanish at once, else they live out their lifetime.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances by dt seconds (the frame callback passes the scaled frame time).
    void Simulate(float dt);

    Rect Bounds() const override;
    void Draw(Renderer& renderer) override;

    void OnFirstActive() override;
    void OnFrame() override;

private:
    Vec2 Origin() const;
    void TrimToLimit();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0;  // seconds into the current cycle
    float emitBudget_ = 0;
    float noiseTime_ = 0;
    // The draw's batch and a dot's outline, kept between frames so drawing allocates nothing.
    Mesh batch_;
    std::vector<Vec2> ring_;
};

}  // namespace engine
