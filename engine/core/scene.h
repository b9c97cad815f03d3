#pragma once
// A loaded scene: a named set of scene objects. The engine owns scenes; objects kept alive across
// scene loads live in the engine's persistent scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return persistent_; }
    // Objects in creation order (parents before their children).
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects() const;
    // Physics step length the scene asks for (0: keep the engine's).
    double PhysicsStep() const { return physicsStep_; }

    // Used while building a scene that is not live yet.
    SceneObject& NewObject(std::string name);
    void SetPath(std::string p) { path_ = std::move(p); }
    void SetPhysicsStep(double s) { physicsStep_ = s; }

private:
    friend class Engine;
    friend class ComponentIndex;
    friend class ObjectNameIndex;
    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    double physicsStep_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
    std::uint64_t loadOrder_ = 0;  // when it was loaded: scenes are looked through in this order
};

}  // namespace engine
