#pragma once
// A service the frame loop drives: physics, input, drawing, audio. Each hook runs at its moment of
// the frame (see Engine::RunFrame); systems run their hooks in the order they were added.
namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Engine&) {}                      // 1. window events / input script
    virtual void OnPhysicsStep(Engine&, double /*dt*/) {}  // 2. after the components' step callbacks
    virtual void OnPointer(Engine&) {}                    // 3. taps: interface first, then the world
    virtual void OnDraw(Engine&) {}                       // 7. after the late frame callbacks
    virtual void OnFrameEnd(Engine&) {}                   //    after destroyed objects are removed
};

}  // namespace engine
