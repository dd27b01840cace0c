#include "actors/CombatRules.h"

#include "actors/Player.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

namespace CombatRules {

void Apply(physics::Body& body, CollisionFilter filter) {
    body.SetCategory(filter.category);
    body.SetMask(filter.mask);
}

Player* TouchedHero(const physics::CollisionInfo& info) {
    // Other bodies of the hero's side (the air strike's bombs) share his category; only his own body is him.
    if (info.other == nullptr || info.other->GetCategory() != PLAYER) return nullptr;
    const Game* game = Game::Instance();
    Player* hero = game != nullptr ? game->GetPlayer() : nullptr;
    if (hero == nullptr) return nullptr;
    return info.other->GetUserData() == static_cast<LevelObject*>(hero) ? hero : nullptr;
}

}  // namespace CombatRules
