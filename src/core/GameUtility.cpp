/*
 * Gathers stateless helpers for scene lookup and smoothing with random draws that rest on design
 * tables. The rescue weights and the reward rows are read from GrombleDatabase on first use and
 * kept in statics for the rest of the program. While no database instance exists, both getters
 * return empty tables and try again on the next call, so calling Init too early does no lasting
 * harm. GetRandomCharacter draws from the weights, and GetEnemyReward rolls from the rows.
 */
#include "core/GameUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/platform/Random.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "generation/GrombleDatabase.h"

std::string GameUtility::GetSceneNodePath(const engine::SceneObject* object, const engine::SceneObject* root) {
    if (object == nullptr || object == root) return {};
    // The walk goes from the object upwards, so names arrive leaf first and are joined in reverse:
    // "Wheel", "Car" becomes "Car/Wheel". Pointers avoid copying each name.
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

engine::Transform* GameUtility::RecursiveFindChild(engine::Transform* parent, std::string_view childName) {
    if (parent == nullptr) return nullptr;
    engine::SceneObject* found = parent->Owner().FindDeep(childName);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

engine::Rect GameUtility::GetScreenCoordinates(const engine::RectTransform& uiElement) {
    // Corners come bottom-left first and top-right third.
    const auto corners = uiElement.WorldCorners();
    // Two opposite corners are enough for an axis-aligned box: (10, 20) and (110, 60) give
    // position 10, 20 and size 100 by 40.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// --- smoothing ---

float GameUtility::SmoothLerpConstantVelocity(float x0, float y0, float yt, float t, float k) {
    // yt - (yt - y0) / u + (x0 - y0 + (yt - y0) / u) e^-u, written with (1 - e^-u) / u so that short steps
    // do not subtract two huge terms; that factor tends to 1 and the whole to x0 as u tends to 0.
    const float u = t * k;
    // Without this exit the division below would be 0 / 0 and return NaN.
    if (u == 0.0f) return x0;
    const float decay = std::exp(-u);
    // expm1 keeps its precision for tiny u, where 1 - exp(-u) would round away. With x0 = y0 = 0,
    // yt = 10 and u = 1, catchUp is about 0.632 and the result about 3.68.
    const float catchUp = -std::expm1(-u) / u;
    return yt + (x0 - y0) * decay - (yt - y0) * catchUp;
}

physics::Vector2 GameUtility::SmoothLerpConstantVelocity(physics::Vector2 x0, physics::Vector2 y0, physics::Vector2 yt,
                                                         float t, float k) {
    return {SmoothLerpConstantVelocity(x0.x, y0.x, yt.x, t, k), SmoothLerpConstantVelocity(x0.y, y0.y, yt.y, t, k)};
}

// The old lag x0 - y0 is carried over to the new target and shrinks from there. At t = 0 with x0 =
// 2, y0 = 0 and yt = 10 the result is therefore 12, not x0.
float GameUtility::SmoothLerp(float x0, float y0, float yt, float t, float k) { return (x0 - y0) * std::exp(-t * k) + yt; }

physics::Vector2 GameUtility::SmoothLerp(physics::Vector2 x0, physics::Vector2 y0, physics::Vector2 yt, float t, float k) {
    return (x0 - y0) * std::exp(-t * k) + yt;
}

// Two steps of t / 2 land where one step of t does, which makes it independent of frame rate. From
// 0 towards 10 with t * k = 1 it reaches about 6.32.
float GameUtility::SmoothLerp(float x, float y, float t, float k) { return (x - y) * std::exp(-t * k) + y; }

physics::Vector2 GameUtility::SmoothLerp(physics::Vector2 x, physics::Vector2 y, float t, float k) {
    return (x - y) * std::exp(-t * k) + y;
}

// The integer range excludes its upper bound, so the draw is 0 or 1.
const char* GameUtility::GetRandomDestroyableObstacle() { return engine::Random::Range(0, 2) == 0 ? "Crate" : "Crate1"; }

const char* GameUtility::GetRandomStaticEnemy() {
    return engine::Random::Range(0, 2) == 0 ? "StaticEnemy" : "StaticEnemy2";
}

const std::vector<float>& GameUtility::GetCharacterProbability() {
    static std::vector<float> weights;
    static bool loaded = false;
    if (!loaded) {
        if (const GrombleDatabase* database = GrombleDatabase::Instance()) {
            database->QueryCharacterProbability(weights);
            loaded = true;
        }
    }
    return weights;
}

const std::string& GameUtility::GetRandomCharacter(const std::vector<std::string>& characters) {
    const std::vector<float>& weights = GetCharacterProbability();
    // Weights pair with heroes by index. Surplus weights stay out of the sum, and with some
    // weights present, heroes past the last one are never drawn.
    const std::size_t count = std::min(characters.size(), weights.size());
    if (count > 0) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < count; ++i) sum += weights[i];
        const float r = engine::Random::Range(0.0f, sum);
        float cumulative = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            cumulative += weights[i];
            // The first running total to reach r wins. Weights 1 and 3 sum to 4; a draw of 2.5
            // passes over the first total, 1, and picks the second hero at 4.
            if (cumulative >= r) return characters[i];
        }
    }
    // Taken when there are no weights, for instance before the database exists; an empty list
    // would make front() undefined.
    return characters.front();
}

// --- kill rewards ---

namespace {

// The std::less<> comparator lets GetEnemyReward search with a string_view without building a
// string.
std::map<std::string, EnemyRewardData, std::less<>>& EnemyRewards() {
    static std::map<std::string, EnemyRewardData, std::less<>> rewards;
    return rewards;
}

}  // namespace

void GameUtility::Init() {
    (void)GetEnemyRewardTable();
    (void)GetCharacterProbability();
}

const std::map<std::string, EnemyRewardData, std::less<>>& GameUtility::GetEnemyRewardTable() {
    static bool loaded = false;
    if (!loaded) {
        if (const GrombleDatabase* database = GrombleDatabase::Instance()) {
            std::map<std::string, EnemyRewardData> rows;
            database->QueryEnemyReward(rows);
            // The query fills a map with the default comparator, a different type, so its rows are
            // moved across one by one.
            for (auto& [name, data] : rows) EnemyRewards().emplace(name, std::move(data));
            loaded = true;
        }
    }
    return EnemyRewards();
}

const std::vector<RewardResult>* GameUtility::GetEnemyReward(std::string_view enemyName) {
    static std::vector<RewardResult> rewardResultList;
    const auto& table = GetEnemyRewardTable();
    const auto it = table.find(enemyName);
    // An unknown name returns before the roll, leaving the shared list as the last roll left it.
    if (it == table.end()) return nullptr;
    it->second.GetReward(rewardResultList);
    return &rewardResultList;
}

MedalType GameUtility::GetRandomPowerUpType() {
    static constexpr MedalType POWER_UP_TYPES[] = {MedalType::PowerUp_AirStrike, MedalType::PowerUp_Frenzy};
    // The bound 2 is the array's length and must change with it.
    return POWER_UP_TYPES[engine::Random::Range(0, 2)];
}
