/*
 * Scene owns a scene's top-level objects and finds one by exact name, looking no deeper than the
 * roots.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() { roots.clear(); }

SceneObject* Scene::FindRoot(std::string_view wanted) const {
    for (const auto& root : roots) {
        if (root->Name() == wanted) return root.get();
    }
    return nullptr;
}

}  // namespace engine
