#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/CombatRules.h"
#include "core/LevelObject.h"
#include "core/ObjectPool.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"

class Character;
class Player;

namespace engine {
class Animator;
class SceneObject;
}

namespace physics {
class Body;
struct CollisionInfo;
}

// What the enemies and hazards of a run share.
//
// Meeting the hero: most enemies wait until the hero, running right at his target speed, is about to reach
// them, and then act so that the encounter happens where the section put it. Each kind has a meet time from its
// definition, to which the section may add an offset, and acts once the time until the hero arrives falls below
// it. Each kind's test is one function below; all answer "not yet" while the hero does not play or does not run
// (a target speed of 0 or less, before a run and at a restart), and whenever the speed at which the two close
// in is 0 or less, so that no division by nothing ever decides an encounter.
//
// Touching the hero: one rule, with each kind's exceptions as hooks (TouchHero).
namespace EnemyRules {

// --- meeting the hero ---

// The hero as an enemy at x sees him: where he is and how fast he runs.
struct Approach {
    float x = 0.0f;      // the enemy
    float heroX = 0.0f;  // the hero
    float targetSpeed = 0.0f;
};

// The hero seen from a position; none while there is no game or the hero does not play.
std::optional<Approach> ApproachOf(physics::Vector2 position);

// Seconds until the hero, closing in at closingSpeed, covers distance; none when he does not run or the two do
// not close in (either speed 0 or less).
std::optional<float> TimeToMeet(const Approach& approach, float distance, float closingSpeed);
// Seconds until the hero reaches x (0 once he has passed it); none when he does not run. Rockets and rolling
// wheels place themselves by it.
std::optional<float> ArrivalTime(const Approach& approach);

// Each kind's trigger; < is strict, <= inclusive.
// Hopper: ahead of the hero, and his run plus its own hop towards him bring them together within meetTime.
bool HopperMeets(const Approach& approach, float jumpHorizontalSpeed, float meetTime);
// Saucer: ahead of the hero, and he arrives within meetTime.
bool UFOPatrolMeets(const Approach& approach, float meetTime);
// Jumper: he arrives within meetTime; once he has passed, at once.
bool JumperMeets(const Approach& approach, float meetTime);
// Bomber: ahead of the hero, running at him at speed.
bool BomberMeets(const Approach& approach, float speed, float meetTime);
// Biker: ahead of the hero, riding or running at him at its current speed.
bool BikerMeets(const Approach& approach, float currentSpeed, float meetTime);
// Spider: ahead of the hero, running at him at speed.
bool SpiderMeets(const Approach& approach, float speed, float meetTime);
// Digger: its rise and its digging through pileCount piles end by the time he arrives, meetTime early.
bool DiggerMeets(const Approach& approach, float meetTime, float riseTime, float digTimePerPile, int pileCount);
// Hanger: its drop, slowing from downStartSpeed to rest over t = max(arrival - meetTime, minDownTime) seconds,
// covers no more than dropHeight. A drop that would take no time at all never starts.
bool HangerMeets(const Approach& approach, float meetTime, float minDownTime, float downStartSpeed, float dropHeight);

// The meet-time offset a section gives its placement: the property at index (the first for most kinds, the
// jumper's second) as a float; 0 when the section gives none there or it does not parse.
float SectionMeetTimeOffset(const std::vector<std::string>& sectionProperties, std::size_t index = 0);

// --- set-up ---

// The "Display" child of a kind's scene node, which holds its picture; none without a node or a display.
engine::SceneObject* FindDisplay(engine::SceneObject* node);
// The state machine on a kind's display, for the kinds whose picture shows what they do; none without one.
engine::Animator* DisplayAnimator(engine::SceneObject* display);
// A moving kind's body, after the set-up its class shares with every level object or character: the kind's
// collision filter, moving, its mass, and how much gravity pulls it (a flying kind: none).
void SetupMovingBody(physics::Body& body, CombatRules::CollisionFilter filter, float mass, float gravityScale = 1.0f);

// --- facing ---

// Mirrors a kind's "Display" so that the sign of its local x scale is the sign of direction (0 counts as
// facing right). Nothing without a display.
void FaceDisplay(engine::SceneObject* display, int direction);

// --- touching the hero ---

enum class TouchKind {
    // The usual enemy or hazard: an invincible hero destroys it, any other living hero dies.
    DEADLY,
    // Aliens, hoppers and saucers: any touch is their end and never the hero's.
    HARMLESS,
};

enum class TouchOutcome {
    NOT_HERO,        // the other body is not the hero's
    DESTROYED,       // the hero's touch was the enemy's end (an invincible hero made his angry face)
    KILLED_HERO,     // the hero was killed (Game::KillPlayer was asked)
    NOTHING,         // the hero touched it and nothing happened (dead already, or the kind held back)
};

// The kind's exceptions. The defaults are the usual rule.
struct TouchHooks {
    // The kind's end at the hero's touch; Character::Die (through the kind's own Die) when empty.
    bool (*destroy)(LevelObject& enemy) = nullptr;
    // Whether this touch of a living, vulnerable hero kills him (the spider's face hit); yes when empty.
    bool (*mayKill)(LevelObject& enemy, const Player& hero) = nullptr;
};

// The contact rule, for a kind's contact callback after its ground test. A body that is not the hero's gives
// NOT_HERO and nothing happens. An invincible hero makes his angry face and the enemy goes (the kind's death).
// Otherwise a DEADLY kind kills a living hero through the game, and a HARMLESS one goes in any case.
TouchOutcome TouchHero(LevelObject& enemy, const physics::CollisionInfo& info, TouchKind kind = TouchKind::DEADLY,
                       const TouchHooks& hooks = {});

// --- hits ---

// The hit-point kinds' answer to a hit: false when the enemy is already marked for unspawning; true without
// change when its hit points are already gone; otherwise the damage comes off, false while some remain, else
// onDeath runs and the answer is true.
template <class OnDeath>
bool TakeHit(const LevelObject& enemy, int& hp, int damage, OnDeath&& onDeath) {
    if (enemy.NeedUnspawn()) return false;
    if (hp <= 0) return true;
    hp -= damage;
    if (hp > 0) return false;
    onDeath();
    return true;
}

// --- spawning from a kind's death ---
//
// Deaths often come inside the world's step (contact callbacks, a shot's hit), where no body may join the world.
// A kind whose death spawns a level object (a blast) therefore keeps it for its own PostRun, which runs right
// after that step, marked or not, before the spawner's next pass takes the dead away.

// --- definitions ---

// A member of an enemy definition read into field; an absent member, or one of the wrong kind, keeps the
// default. A sound reads by its name ("HOP_ENEMY_DIE") or its number.
void ReadDefField(const nlohmann::json& document, const char* key, float& field);
void ReadDefField(const nlohmann::json& document, const char* key, int& field);
void ReadDefField(const nlohmann::json& document, const char* key, std::string& field);
void ReadDefField(const nlohmann::json& document, const char* key, SoundDefine::ENEMY& field);

// --- pools ---

// Reset action of a pooled enemy scene object: on the state machine of its "Display" child, every flag named
// goes back to off (a bool cleared, a trigger unset, whichever the controller made it) and "Reset" fires.
void ResetDisplayMachine(engine::SceneObject& node, std::initializer_list<std::string_view> flags);
// Reset action of a pooled particle effect: its particles, on the root or below, rewind to time 0.
void RewindParticles(engine::SceneObject& node);

// The record pool of an enemy or hazard kind, making its class; none for a kind that is not one. The
// object spawner asks it for every kind. The meet-time enemies, chasers and thrower answer in
// EnemyPoolsMeet.cpp, the ambushers and deadly obstacles in EnemyPoolsAmbush.cpp.
std::unique_ptr<ObjectPool<LevelObject>> CreateEnemyPool(LevelObject::PoolType type);
std::unique_ptr<ObjectPool<LevelObject>> CreateMeetEnemyPool(LevelObject::PoolType type);
std::unique_ptr<ObjectPool<LevelObject>> CreateAmbushEnemyPool(LevelObject::PoolType type);

}  // namespace EnemyRules
