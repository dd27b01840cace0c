#pragma once

#include "core/Game.h"
#include "core/LevelObject.h"

class Player;

namespace physics {
class Body;
struct CollisionInfo;
}  // namespace physics

// The rules every actor fights by, in one place.
//
// Hits: one level object hurts another by calling its GetHit(damage, contact), which answers true only when
// that very call killed or destroyed the target (false when it survived or was already dead). Damage counts
// hit points; SURE_KILL ends anything. Attackers call GetHit from their own contact callbacks, an attack hit box
// only in the first step of a contact.
//
// The hero's body never reacts to enemies itself. The enemy, hazard or projectile that touches the hero
// decides in its own contact callback: an invincible hero makes his angry face and the enemy or breakable
// hazard usually goes; otherwise a living hero is killed through the game.
//
// Bodies: every actor's body gets one category bit and a mask of the categories it meets; two bodies meet
// only when each one's category is in the other's mask. A sensor mask names categories that are reported but
// never pushed.
namespace CombatRules {

inline constexpr int SURE_KILL = 1000;

struct CollisionFilter {
    int category = 0;
    int mask = 0;
};

// Sets a body's category and mask.
void Apply(physics::Body& body, CollisionFilter filter);

// The hero, when the other side of a contact is his body (category exactly PLAYER, owned by the current
// hero); none otherwise.
Player* TouchedHero(const physics::CollisionInfo& info);

// --- who meets whom ---
inline constexpr int ENVIRONMENT = Game::ENVIRONMENT;
inline constexpr int PLAYER = Game::PLAYER;
inline constexpr int ENEMY = Game::ENEMY;
inline constexpr int PICKUP = Game::PICKUP;
inline constexpr int OBSTACLE_NON_DESTROYABLE = Game::OBSTACLE_NON_DESTROYABLE;
inline constexpr int OBSTACLE_DESTROYABLE = Game::OBSTACLE_DESTROYABLE;
inline constexpr int EXPLOSION = Game::EXPLOSION;
inline constexpr int BULLET = Game::BULLET;
inline constexpr int ENEMY_BULLET = Game::ENEMY_BULLET;
inline constexpr int BACKGROUND = Game::BACKGROUND;

// What the hero's attacks hurt, and what they look for before swinging.
inline constexpr int HERO_ATTACK_MASK = ENEMY | OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE;
inline constexpr int HERO_TARGET_MASK = ENEMY | OBSTACLE_DESTROYABLE;
// What a ground enemy stands on, bumps into and is hit by.
inline constexpr int GROUND_ENEMY_MASK = ENVIRONMENT | PLAYER | OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE | BULLET;
// Touches the hero and is shot by him, and nothing else.
inline constexpr int HERO_AND_SHOTS_MASK = PLAYER | BULLET;

// The hero's body: alive, invincible, dead (he only falls), carried back in by the revival ship (he only
// collects); and what it hears of without being pushed, alive and invincible.
inline constexpr CollisionFilter HERO{PLAYER, ENVIRONMENT | ENEMY | PICKUP | OBSTACLE_NON_DESTROYABLE |
                                                  OBSTACLE_DESTROYABLE | EXPLOSION | ENEMY_BULLET | BACKGROUND};
inline constexpr int HERO_INVINCIBLE_MASK = HERO.mask & ~(EXPLOSION | ENEMY_BULLET);
inline constexpr int HERO_DEAD_MASK = ENVIRONMENT;
inline constexpr int HERO_CARRIED_MASK = PICKUP;
inline constexpr int HERO_SENSOR_MASK = ENEMY | OBSTACLE_DESTROYABLE;
inline constexpr int HERO_INVINCIBLE_SENSOR_MASK = ENEMY | OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE | ENEMY_BULLET;

// The hero's attacks: melee hit boxes, shots and beams, his side's explosions; the query that finds targets.
inline constexpr CollisionFilter HERO_MELEE{BULLET, HERO_ATTACK_MASK};
inline constexpr int HERO_MELEE_QUERY_MASK = HERO_TARGET_MASK;
inline constexpr CollisionFilter HERO_SHOT{BULLET, HERO_ATTACK_MASK};
// Shots and beams weigh next to nothing, so that nothing they touch is pushed.
inline constexpr float HERO_SHOT_MASS = 0.01f;
inline constexpr CollisionFilter HERO_EXPLOSION{BULLET, HERO_ATTACK_MASK};
inline constexpr CollisionFilter ENEMY_EXPLOSION{EXPLOSION, PLAYER};

// Enemies.
inline constexpr CollisionFilter GROUND_ENEMY{ENEMY, GROUND_ENEMY_MASK};
inline constexpr CollisionFilter GROUND_ALIEN{ENEMY, GROUND_ENEMY_MASK | BACKGROUND};
inline constexpr CollisionFilter PATROL_SAUCER{ENEMY, HERO_AND_SHOTS_MASK};
inline constexpr CollisionFilter THROWN_NET{ENEMY_BULLET, PLAYER};
inline constexpr CollisionFilter SWINGING_HAMMER{ENEMY_BULLET, HERO_AND_SHOTS_MASK};
// The digger meets nothing while buried, the hero and his shots while it rises, then what a ground enemy meets.
inline constexpr CollisionFilter DIGGER_BURIED{ENEMY, 0};
inline constexpr CollisionFilter DIGGER_RISING{ENEMY, HERO_AND_SHOTS_MASK};
inline constexpr CollisionFilter DIGGER_OUT{ENEMY, GROUND_ENEMY_MASK};

// Hazards and obstacles.
inline constexpr CollisionFilter ROCK{OBSTACLE_NON_DESTROYABLE, PLAYER | ENEMY | OBSTACLE_NON_DESTROYABLE | BULLET};
inline constexpr CollisionFilter ROCKET{OBSTACLE_NON_DESTROYABLE, HERO_AND_SHOTS_MASK};
inline constexpr CollisionFilter WHEEL{OBSTACLE_NON_DESTROYABLE, ENVIRONMENT | PLAYER | OBSTACLE_NON_DESTROYABLE | BULLET};
inline constexpr CollisionFilter STANDING_WHEEL{OBSTACLE_NON_DESTROYABLE, WHEEL.mask & ~ENVIRONMENT};
inline constexpr CollisionFilter ELECTRIC_ROD{OBSTACLE_NON_DESTROYABLE, PLAYER};
inline constexpr CollisionFilter BARREL{OBSTACLE_DESTROYABLE, GROUND_ENEMY_MASK};
inline constexpr CollisionFilter HIDDEN_BOX{OBSTACLE_DESTROYABLE, HERO_AND_SHOTS_MASK};

// What the hero collects or sets off by touching it: medals, power-ups, the cage, mines, teleporters, crates.
inline constexpr CollisionFilter PICKUP_ITEM{PICKUP, PLAYER};
// The air strike's bombs fall for the hero's side.
inline constexpr CollisionFilter AIR_STRIKE_BOMB{PLAYER, ENVIRONMENT | HERO_ATTACK_MASK};
// Ground that gives way under the hero and enemies.
inline constexpr CollisionFilter FALLING_PLATFORM{ENVIRONMENT, PLAYER | ENEMY};
// Any other level object: scenery that meets the hero, enemies, pickups and obstacles.
inline constexpr CollisionFilter ORDINARY{ENVIRONMENT, LevelObject::DEFAULT_MASK};

// The numbers the bodies were tuned with; a change to a name above that moves one of them is a mistake.
static_assert(HERO.mask == 893 && HERO_INVINCIBLE_MASK == 573 && HERO_SENSOR_MASK == 36 &&
              HERO_INVINCIBLE_SENSOR_MASK == 308);
static_assert(HERO_MELEE.mask == 52 && HERO_MELEE_QUERY_MASK == 36 && AIR_STRIKE_BOMB.mask == 53);
static_assert(GROUND_ENEMY.mask == 179 && GROUND_ALIEN.mask == 691 && PATROL_SAUCER.mask == 130);
static_assert(ROCK.mask == 150 && WHEEL.mask == 147 && STANDING_WHEEL.mask == 146 && FALLING_PLATFORM.mask == 6);
static_assert(ORDINARY.mask == 62 && Game::OBSTACLE == 48);

}  // namespace CombatRules
