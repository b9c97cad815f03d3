/*
 * Lists a scene's parentless objects, leaving out those about to be destroyed, and appends new
 * ones, whose references stay valid when the list grows.
 */
#include "engine/core/scene.h"

namespace engine {

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->GetTransform().Parent() && !o->IsDestroyPending()) roots.push_back(o.get());
    return roots;
}

SceneObject& Scene::NewObject(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(std::move(name)));
    objects_.back()->scene_ = this;
    objects_.back()->order_ = NextJoinOrder();
    return *objects_.back();
}

}  // namespace engine
