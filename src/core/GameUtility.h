#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "actors/EnemyRewardData.h"
#include "actors/MedalType.h"
#include "actors/RewardResult.h"
#include "physics/Vector2.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
struct Rect;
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

    // The first descendant of parent named childName, depth first: a child's own children are searched before its
    // next sibling. Null for no parent or when none matches.
    static engine::Transform* RecursiveFindChild(engine::Transform* parent, std::string_view childName);

    // A user-interface element's box in world units: the corner nearest the origin, then width and height.
    static engine::Rect GetScreenCoordinates(const engine::RectTransform& uiElement);

    // --- frame-rate-independent smoothing: x0 the value, y0 the previous target, yt the target, over time t at rate k ---
    // The exact result of following, at rate k, a target that moved at constant speed from y0 to yt during t.
    // At t·k = 0 no time has passed and x0 comes back unchanged.
    static float SmoothLerpConstantVelocity(float x0, float y0, float yt, float t, float k);
    static physics::Vector2 SmoothLerpConstantVelocity(physics::Vector2 x0, physics::Vector2 y0, physics::Vector2 yt,
                                                       float t, float k);
    // Following a target that jumped from y0 to yt: the lag behind y0 decays, the target is yt.
    static float SmoothLerp(float x0, float y0, float yt, float t, float k);
    static physics::Vector2 SmoothLerp(physics::Vector2 x0, physics::Vector2 y0, physics::Vector2 yt, float t, float k);
    // Exponential approach of x to a fixed target y.
    static float SmoothLerp(float x, float y, float t, float k);
    static physics::Vector2 SmoothLerp(physics::Vector2 x, physics::Vector2 y, float t, float k);

    // What a section's wildcard places: "Crate" or "Crate1", and "StaticEnemy" or "StaticEnemy2", each even odds
    // from the engine's one generator.
    static const char* GetRandomDestroyableObstacle();
    static const char* GetRandomStaticEnemy();

    // The hero a cage hands over next, drawn by the rescue weights of the design table, which belong to places
    // in the list (the rescuable heroes in shop order), not to heroes. characters must not be empty.
    static const std::string& GetRandomCharacter(const std::vector<std::string>& characters);
    // The rescue weights, read from the design table at first use.
    static const std::vector<float>& GetCharacterProbability();

    // --- kill rewards ---
    // Loads the reward rows and the rescue weights from the design tables (otherwise they load at first use).
    static void Init();
    // The reward rows of each rewarding enemy, from the design table.
    static const std::map<std::string, EnemyRewardData, std::less<>>& GetEnemyRewardTable();
    // One roll of the enemy's rows into the shared result list, which stays valid only until the next roll;
    // null when the name has no rows.
    static const std::vector<RewardResult>* GetEnemyReward(std::string_view enemyName);
    // What a generic power-up reward becomes: the air strike or the frenzy, even odds.
    static MedalType GetRandomPowerUpType();
};
