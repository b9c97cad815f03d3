#pragma once
// The advert front and the analytics objects of a run (assets/templates/AdvertFront.json). The first
// scene creates them; a run that starts straight at a level creates them here, once.
namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace nilo {

// The live front, created now if there is none; null (with the loader's message) if it cannot be.
engine::SceneObject* InstallAdvertFront(engine::Engine& engine);

}  // namespace nilo
