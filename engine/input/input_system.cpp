/*
 * Attaches an InputSystem to an engine, finds it again on request, and moves its state on once per
 * OnInput.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"

namespace engine {

InputSystem& InputSystem::Install(Engine& engine) {
    if (InputSystem* s = Of(engine)) return *s;
    return *engine.AddSystem<InputSystem>();
}

InputSystem* InputSystem::Of(Engine& engine) { return engine.GetSystem<InputSystem>(); }

InputSystem* InputSystem::Current() {
    Engine* e = Engine::Current();
    return e ? Of(*e) : nullptr;
}

void InputSystem::OnInput(Engine& engine) {
    // Feeds come first so that their input takes effect this frame, not the next.
    for (auto& f : feeds_) f->Feed(engine, state_);
    state_.BeginFrame();
}

}  // namespace engine
