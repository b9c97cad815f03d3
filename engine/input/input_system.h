#pragma once
// The engine system that owns the input state. At step 1 of each frame its feeds (the input
// script player of a headless run) add what they have, then the queued input takes effect.
// Window events reach it through SdlInputSource; pointer taps are routed at step 3 by UISystem.
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/input_state.h"

namespace engine {

class Engine;

// Something that produces input on the frame clock instead of from the window.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    virtual void Feed(Engine& engine, InputState& state) = 0;
};

class InputSystem : public EngineSystem {
public:
    // Adds the system to the engine unless it has one.
    static InputSystem& Install(Engine& engine);
    static InputSystem* Of(Engine& engine);
    // Of the running engine; null without one.
    static InputSystem* Current();

    void OnInput(Engine& engine) override;

    InputState& State() { return state_; }
    const InputState& State() const { return state_; }

    // Feeds run in the order added, before the queue is applied.
    template <class F>
    F* AddFeed(std::unique_ptr<F> feed) {
        F* raw = feed.get();
        feeds_.push_back(std::move(feed));
        return raw;
    }
    template <class F>
    F* GetFeed() const {
        for (auto& f : feeds_)
            if (auto* t = dynamic_cast<F*>(f.get())) return t;
        return nullptr;
    }

private:
    InputState state_;
    std::vector<std::unique_ptr<InputFeed>> feeds_;
};

}  // namespace engine
