#pragma once

#include <string>
#include <string_view>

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

    // The object a scene or template names by path: below from first, then from the top of the loaded scenes.
    // Null for an empty path or when neither holds it.
    static engine::SceneObject* FindSceneNode(const engine::SceneObject& from, std::string_view path);

    // What a section's wildcard places: "Crate" or "Crate1", and "StaticEnemy" or "StaticEnemy2", each even odds
    // from the engine's one generator.
    static const char* GetRandomDestroyableObstacle();
    static const char* GetRandomStaticEnemy();
};
