#include "core/GameUtility.h"

#include <vector>

#include "engine/platform/Random.h"
#include "engine/scene/SceneObject.h"

std::string GameUtility::GetSceneNodePath(const engine::SceneObject* object, const engine::SceneObject* root) {
    if (object == nullptr || object == root) return {};
    std::vector<const std::string*> names;
    for (const engine::SceneObject* o = object; o != nullptr && o != root; o = o->Parent()) names.push_back(&o->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

engine::SceneObject* GameUtility::FindSceneNode(const engine::SceneObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (engine::SceneObject* below = from.FindChild(path)) return below;
    return engine::SceneObject::Find(path);
}

const char* GameUtility::GetRandomDestroyableObstacle() { return engine::Random::Range(0, 2) == 0 ? "Crate" : "Crate1"; }

const char* GameUtility::GetRandomStaticEnemy() {
    return engine::Random::Range(0, 2) == 0 ? "StaticEnemy" : "StaticEnemy2";
}
