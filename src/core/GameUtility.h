#pragma once

#include <string>

namespace engine {
class SceneObject;
}

// Static helpers shared by the game code.
class GameUtility {
public:
    GameUtility() = delete;

    // The object's path below root: its name after its ancestors' names (root's excluded), joined by "/".
    // Empty for root itself; all ancestors when root is not one of them.
    static std::string GetSceneNodePath(const engine::SceneObject* object, const engine::SceneObject* root);
};
