#pragma once
// The engine's clocks. Game code reads them through Time's static accessors, which refer to the running
// engine. Inside a physics-step callback DeltaTime() is the step length.
namespace engine {

struct Clock {
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // unscaled seconds since start (frame clock)
    double realtime = 0;           // real seconds since start (virtual in headless runs)
    double sceneLoadTime = 0;      // scaled time when the last scene was loaded
    // Scaled seconds since then, counted up from 0 rather than taken as time - sceneLoadTime, so that
    // a scene's clock reads to the last bit alike however long the game ran before it.
    double sceneTime = 0;
    double fixedTime = 0;          // scaled time of the physics steps run so far
    float deltaTime = 0;           // scaled frame time
    float unscaledDeltaTime = 0;   // unscaled frame time
    double fixedDeltaTime = 0.02;  // physics step length (double: the accumulator must not drift)
    double accumulator = 0;        // scaled time not yet consumed by physics steps
    float timeScale = 1;
    // The player's game speed (an assist): scaled time runs at timeScale x gameSpeed, so the world,
    // its physics and every scaled timer slow alike while pause and tutorial steps still set
    // timeScale to 0 and back to 1. Real-time timers are not slowed.
    float gameSpeed = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // catch-up clamp: no frame feeds physics more than this
    int maxStepsPerFrame = 16;
    long long frameCount = 0;
    long long physicsStepCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeSinceStart();
    static float UnscaledTime();
    static float TimeSinceLevelLoad();
    static float RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long long FrameCount();
    static Clock& Current();
};

}  // namespace engine
