#include "actors/PickupMotion.h"

#include <cmath>

#include "core/Game.h"
#include "physics/Body.h"

namespace PickupMotion {

void ToDynamicTree(physics::Body* body) {
    if (body == nullptr || !body->IsStatic()) return;
    if (Game* game = Game::Instance()) game->SwitchBodyTree(body);
}

void ToStaticTree(physics::Body* body) {
    if (body == nullptr || body->IsStatic()) return;
    if (Game* game = Game::Instance()) game->SwitchBodyTree(body);
}

bool FlyToHero(physics::Body& body, physics::Vector2 from, float speed) {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerAlive()) return false;
    const physics::Vector2 toHero = game->GetPlayerPosition() - from;
    const float length = std::sqrt(toHero.x * toHero.x + toHero.y * toHero.y);
    if (length > 0.0f) body.SetVelocity(toHero * (speed / length));
    return true;
}

}  // namespace PickupMotion
