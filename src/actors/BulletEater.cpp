/*
 * Counts hits and applies growth in two separate stages. GetHit raises nextGrowLevel, and the
 * following Run copies it to growLevel and scales the picture and the body, so a hit reported
 * during a contact changes no shape there and then. Touches of the hero take their own path
 * through CollisionCheck, and needUnspawn closes both paths once the object is on its way out.
 * Reset has to come before InitObjectDef, because it empties the sizes that InitObjectDef fills
 * in.
 */
#include "actors/BulletEater.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

namespace {

// The level, the hero, obstacles and his shots; not the backdrop.
constexpr int BULLET_EATER_MASK = Game::ENVIRONMENT | Game::PLAYER | Game::OBSTACLE_NON_DESTROYABLE |
                                  Game::OBSTACLE_DESTROYABLE | Game::BULLET;

}  // namespace

void BulletEaterDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    // A missing key or a value of the wrong type leaves the field as it was, so a faulty entry
    // does not throw.
    if (const auto it = document.find("explosionPath"); it != document.end() && it->is_string()) {
        explosionPath = it->get<std::string>();
    }
    if (const auto it = document.find("explosionScale"); it != document.end() && it->is_number()) {
        explosionScale = it->get<float>();
    }
    if (const auto it = document.find("growScales"); it != document.end() && it->is_array()) {
        // A given list replaces the old one entirely, and entries that are not numbers are
        // dropped, which shifts the later sizes down a level.
        growScales.clear();
        for (const auto& value : *it) {
            if (value.is_number()) growScales.push_back(value.get<float>());
        }
    }
}

void BulletEater::Reset() {
    LevelObject::Reset();
    // It turns towards the hero and grows, so it runs every step; its body stays among the static ones.
    isStatic = false;
    growScales.clear();
    growLevel = nextGrowLevel = -1;
    maxGrowLevel = -1;
    displayNode.Reset();
}

void BulletEater::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* eater = dynamic_cast<const BulletEaterDef*>(&definition)) {
        explosionPath = eater->explosionPath;
        explosionScale = eater->explosionScale;
        growScales = eater->growScales;
    }
    // The last valid index: three sizes give 2, so hits one to three reach levels 0, 1 and 2 and
    // the fourth bursts it. Without sizes it is -1 and the first hit bursts it.
    maxGrowLevel = static_cast<int>(growScales.size()) - 1;
}

void BulletEater::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    displayNode = node != nullptr ? node->FindChild("Display") : nullptr;
}

void BulletEater::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::ENEMY);
    body->SetMask(BULLET_EATER_MASK);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void BulletEater::SetDirection(int value) {
    engine::SceneObject* display = displayNode.Get();
    if (display == nullptr) return;
    engine::Transform& t = display->GetTransform();
    engine::Vector3 s = t.LocalScale();
    // Only the sign changes, so the size that Run gave the picture survives the turn.
    s.x = value >= 0 ? std::abs(s.x) : -std::abs(s.x);
    t.SetLocalScale(s);
}

void BulletEater::Run(float dt) {
    LevelObject::Run(dt);
    Game* game = Game::Instance();
    const float heroX = game != nullptr ? game->GetPlayerPosition().x : position.x;
    SetDirection(heroX < position.x ? -1 : 1);

    // What it swallowed shows at the next step.
    if (nextGrowLevel == growLevel) return;
    // Several hits in one step are taken in one jump, straight to the last level counted.
    growLevel = nextGrowLevel;
    if (growLevel < 0 || growLevel >= static_cast<int>(growScales.size())) return;
    const float s = growScales[static_cast<std::size_t>(growLevel)];
    if (engine::SceneObject* display = displayNode.Get()) display->GetTransform().SetLocalScale({s, s, s});
    if (body != nullptr) {
        body->SetScale(s);
        if (game != nullptr) game->RefreshBody(body);
    }
}

bool BulletEater::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    // Gone already: a second shot of the same step must not burst it again.
    if (needUnspawn) return false;
    ++nextGrowLevel;
    if (nextGrowLevel <= maxGrowLevel) return false;
    // Put back to the last valid index, so that growScales is not indexed past its end afterwards.
    nextGrowLevel = maxGrowLevel;
    if (ObjectSpawner* objects = ObjectSpawner::Instance(); objects != nullptr && !explosionPath.empty()) {
        objects->SpawnLevelObject(explosionPath, position, 0.0f, {explosionScale, explosionScale});
    }
    MarkUnspawn();
    return true;
}

void BulletEater::CollisionCheck(const physics::CollisionInfo& info) {
    if (needUnspawn || info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    // The cast to LevelObject must match the type stored as user data. The dynamic_cast then drops
    // other bodies that share the hero's category, such as air strike bombs.
    auto* hero = dynamic_cast<Player*>(static_cast<LevelObject*>(info.other->GetUserData()));
    if (hero == nullptr) return;
    if (hero->IsInvincible()) {
        hero->SetAngry();
        MarkUnspawn();
    } else if (hero->IsAlive()) {
        if (Game* game = Game::Instance()) game->KillPlayer();
    }
}
