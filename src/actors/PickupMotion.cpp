/*
 * Moves pickup bodies between the static and dynamic trees and steers them at the living hero.
 */
#include "actors/PickupMotion.h"

#include <cmath>

#include "actors/Player.h"
#include "core/Game.h"
#include "physics/Body.h"

namespace PickupMotion {

void ToDynamicTree(physics::Body* body) {
    // SwitchBodyTree serves both directions, so this test keeps a repeated call from sending the
    // body back.
    if (body == nullptr || !body->IsStatic()) return;
    if (Game* game = Game::Instance()) game->SwitchBodyTree(body);
}

void ToStaticTree(physics::Body* body) {
    if (body == nullptr || body->IsStatic()) return;
    if (Game* game = Game::Instance()) game->SwitchBodyTree(body);
}

bool FlyToHero(physics::Body& body, physics::Vector2 from, float speed) {
    // The hero looked up once: every pulled pickup asks in every step.
    const Game* game = Game::Instance();
    const Player* hero = game != nullptr ? game->GetPlayer() : nullptr;
    if (hero == nullptr || !hero->IsAlive()) return false;
    const physics::Vector2 toHero = hero->GetPosition() - from;
    const float length = std::sqrt(toHero.x * toHero.x + toHero.y * toHero.y);
    // With the hero 3 across and 4 up, speed 10 gives (6, 8). At zero distance the old velocity
    // stays, which avoids dividing by zero.
    if (length > 0.0f) body.SetVelocity(toHero * (speed / length));
    return true;
}

}  // namespace PickupMotion
