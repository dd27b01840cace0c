/*
 * Holds the behaviour that the enemy kinds share, from the moment they act to their return to a
 * pool. A meeting test takes the snapshot made by ApproachOf and turns it into seconds through
 * TimeToMeet, either by way of ArrivalTime, which counts the hero's run alone, or AheadMeets,
 * which adds the enemy's own speed. An empty time counts as "not yet" in the tests. Contacts go
 * through TouchHero, which settles who dies. The functions keep no state of their own, and fetch
 * the game afresh where they need it.
 */
#include "actors/EnemyRules.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/Character.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

namespace EnemyRules {

// --- meeting the hero ---

std::optional<Approach> ApproachOf(physics::Vector2 position) {
    // Every waiting enemy asks this each step: the hero is looked up once.
    const Game* game = Game::Instance();
    const Player* hero = game != nullptr ? game->GetPlayer() : nullptr;
    if (hero == nullptr || !hero->IsPlaying()) return std::nullopt;
    return Approach{position.x, hero->GetPosition().x, hero->GetTargetSpeed()};
}

// The speed tests are written as !(x > 0) so that a NaN is turned away together with zero and
// negative speeds. The division therefore has a positive divisor: a distance of 12 at a closing
// speed of 8 gives 1.5 seconds.
std::optional<float> TimeToMeet(const Approach& approach, float distance, float closingSpeed) {
    // A hero who does not run never arrives, however fast the enemy comes.
    if (!(approach.targetSpeed > 0.0f) || !(closingSpeed > 0.0f)) return std::nullopt;
    return distance / closingSpeed;
}

std::optional<float> ArrivalTime(const Approach& approach) {
    return TimeToMeet(approach, std::max(approach.x - approach.heroX, 0.0f), approach.targetSpeed);
}

namespace {

// Ahead of the hero, the two closing in at the hero's run plus the enemy's own speed towards him.
bool AheadMeets(const Approach& approach, float ownSpeed, float meetTime) {
    // A hero level with the enemy or past it fails here, so a kind tested this way that has not
    // acted by then stays waiting.
    if (!(approach.x > approach.heroX)) return false;
    // With the enemy 12 ahead, the hero running at 8 and the enemy coming at 4, they meet in 12 /
    // 12 = 1 second, which triggers a meetTime of 1.5. A negative ownSpeed, an enemy moving away,
    // lowers the closing speed and so delays the trigger.
    const std::optional<float> t = TimeToMeet(approach, approach.x - approach.heroX, approach.targetSpeed + ownSpeed);
    return t && *t < meetTime;
}

}  // namespace

bool HopperMeets(const Approach& approach, float jumpHorizontalSpeed, float meetTime) {
    // A hop away from the hero counts as no speed at all, so the test then rests on the hero's run
    // alone.
    return AheadMeets(approach, std::max(jumpHorizontalSpeed, 0.0f), meetTime);
}

bool UFOPatrolMeets(const Approach& approach, float meetTime) { return AheadMeets(approach, 0.0f, meetTime); }

// Goes through ArrivalTime and not AheadMeets, so a jumper already passed is not ruled out: its
// time is 0, which is below any positive meetTime.
bool JumperMeets(const Approach& approach, float meetTime) {
    const std::optional<float> t = ArrivalTime(approach);
    return t && *t < meetTime;
}

bool BomberMeets(const Approach& approach, float speed, float meetTime) { return AheadMeets(approach, speed, meetTime); }

bool BikerMeets(const Approach& approach, float currentSpeed, float meetTime) {
    return AheadMeets(approach, currentSpeed, meetTime);
}

bool SpiderMeets(const Approach& approach, float speed, float meetTime) { return AheadMeets(approach, speed, meetTime); }

bool DiggerMeets(const Approach& approach, float meetTime, float riseTime, float digTimePerPile, int pileCount) {
    const std::optional<float> t = ArrivalTime(approach);
    // The first pile costs no digging time. With a rise of 0.5, 0.4 per pile and 4 piles the
    // digger needs 0.5 + 0.4 * 3 = 1.7 seconds; with a meetTime of 1 it waits at an arrival of 3
    // (2 left) and starts at 2.5 (1.5 left).
    return t && *t - meetTime < riseTime + digTimePerPile * static_cast<float>(pileCount - 1);
}

bool HangerMeets(const Approach& approach, float meetTime, float minDownTime, float downStartSpeed, float dropHeight) {
    const std::optional<float> arrival = ArrivalTime(approach);
    if (!arrival) return false;
    // The time left shrinks as the hero nears, and the drop it allows shrinks with it, until that
    // drop fits dropHeight. With an arrival of 2, a meetTime of 0.5 and a downStartSpeed of 4, t
    // is 1.5 and the drop 0.5 * 4 * 1.5 = 3. The floor of minDownTime keeps a late hanger from a
    // shorter drop than that.
    const float t = std::max(*arrival - meetTime, minDownTime);
    if (!(t > 0.0f)) return false;
    // Slowing evenly from downStartSpeed to rest: downStartSpeed * t - (downStartSpeed / t) * t^2 / 2.
    return 0.5f * downStartSpeed * t <= dropHeight;
}

float SectionMeetTimeOffset(const std::vector<std::string>& sectionProperties, std::size_t index) {
    if (index >= sectionProperties.size()) return 0.0f;
    return LevelObject::ParseFloat(sectionProperties[index]).value_or(0.0f);
}

// --- set-up ---

engine::SceneObject* FindDisplay(engine::SceneObject* node) {
    return node != nullptr ? node->FindChild("Display") : nullptr;
}

engine::Animator* DisplayAnimator(engine::SceneObject* display) {
    return display != nullptr ? display->GetComponent<engine::Animator>() : nullptr;
}

void SetupMovingBody(physics::Body& body, CombatRules::CollisionFilter filter, float mass, float gravityScale) {
    CombatRules::Apply(body, filter);
    body.SetStatic(false);
    body.SetMass(mass);
    body.SetGravityScale(gravityScale);
}

// --- facing ---

void FaceDisplay(engine::SceneObject* display, int direction) {
    if (display == nullptr) return;
    engine::Transform& t = display->GetTransform();
    engine::Vector3 s = t.LocalScale();
    // Taking the absolute value first makes the call repeatable: a scale of -2 facing right
    // becomes 2 and stays 2 on the next call. The size of the scale is kept.
    s.x = direction >= 0 ? std::abs(s.x) : -std::abs(s.x);
    t.SetLocalScale(s);
}

// --- touching the hero ---

namespace {

// A character ends through Die, anything else by being marked for unspawning. For the latter,
// false means that it was marked before this call.
bool KindDeath(LevelObject& enemy) {
    if (auto* character = dynamic_cast<Character*>(&enemy)) return character->Die();
    if (enemy.NeedUnspawn()) return false;
    enemy.MarkUnspawn();
    return true;
}

}  // namespace

// The order of the checks carries the rule. Invincibility comes before the kind, so even a
// harmless enemy brings out the angry face. HARMLESS comes before the check for a living hero, so
// a dead hero's touch still ends such an enemy. mayKill comes last and is asked only about a
// living, vulnerable hero.
TouchOutcome TouchHero(LevelObject& enemy, const physics::CollisionInfo& info, TouchKind kind, const TouchHooks& hooks) {
    Player* hero = CombatRules::TouchedHero(info);
    if (hero == nullptr) return TouchOutcome::NOT_HERO;
    // An enemy that has already gone (a second shape's contact in the step it died) hurts nobody.
    if (enemy.NeedUnspawn()) return TouchOutcome::NOTHING;

    // The hook replaces the usual death entirely, so it must end the enemy itself. The outcome is
    // DESTROYED whatever the hook or KindDeath returns.
    const auto destroy = [&] {
        if (hooks.destroy != nullptr) {
            hooks.destroy(enemy);
        } else {
            KindDeath(enemy);
        }
        return TouchOutcome::DESTROYED;
    };
    if (hero->IsInvincible()) {
        hero->SetAngry();
        return destroy();
    }
    if (kind == TouchKind::HARMLESS) return destroy();
    if (!hero->IsAlive()) return TouchOutcome::NOTHING;
    if (hooks.mayKill != nullptr && !hooks.mayKill(enemy, *hero)) return TouchOutcome::NOTHING;
    if (Game* game = Game::Instance()) game->KillPlayer();
    return TouchOutcome::KILLED_HERO;
}

// --- definitions ---

void ReadDefField(const nlohmann::json& document, const char* key, float& field) {
    // is_number accepts integers too, so a plain 2 in the document reads as 2.0.
    if (const auto it = document.find(key); it != document.end() && it->is_number()) field = it->get<float>();
}

void ReadDefField(const nlohmann::json& document, const char* key, int& field) {
    // A number written with a fraction, even 3.0, is not an integer to the JSON library and leaves
    // the default in place.
    if (const auto it = document.find(key); it != document.end() && it->is_number_integer()) field = it->get<int>();
}

void ReadDefField(const nlohmann::json& document, const char* key, std::string& field) {
    if (const auto it = document.find(key); it != document.end() && it->is_string()) field = it->get<std::string>();
}

void ReadDefField(const nlohmann::json& document, const char* key, SoundDefine::ENEMY& field) {
    const auto it = document.find(key);
    if (it == document.end()) return;
    // UFO_ENEMY_LOOP serves as the highest valid sound. An enumerator added after it can be read
    // neither by number nor by name until this bound moves.
    constexpr int last = static_cast<int>(SoundDefine::ENEMY::UFO_ENEMY_LOOP);
    if (it->is_number_integer()) {
        // Read wider than int so that a huge number fails the range test instead of being cut down
        // to a valid one.
        const auto id = it->get<long long>();
        if (id >= 0 && id <= last) field = static_cast<SoundDefine::ENEMY>(id);
        return;
    }
    if (!it->is_string()) return;
    for (int id = 0; id <= last; ++id) {
        const auto sound = static_cast<SoundDefine::ENEMY>(id);
        if (SoundDefine::NameOf(sound) == it->get_ref<const std::string&>()) field = sound;
    }
}

// --- pools ---

void ResetDisplayMachine(engine::SceneObject& node, std::initializer_list<std::string_view> flags) {
    engine::SceneObject* display = node.FindChild("Display");
    auto* machine = display != nullptr ? display->GetComponent<engine::Animator>() : nullptr;
    if (machine == nullptr) return;
    for (std::string_view flag : flags) {
        for (const engine::AnimatorParameter& parameter : machine->Controller().parameters) {
            // A flag that the controller does not have matches no parameter and is passed over
            // without effect.
            if (parameter.name != flag) continue;
            // Our animator refuses to set a trigger as a bool; what matters is that the flag is off.
            if (parameter.type == engine::AnimatorParameter::Type::TRIGGER) {
                machine->ResetTrigger(flag);
            } else {
                machine->SetBool(flag, false);
            }
            break;
        }
    }
    // Fired after the loop, so that clearing the flags cannot take this trigger back.
    machine->SetTrigger("Reset");
}

void RewindParticles(engine::SceneObject& node) {
    // Effects keep their particles on the root or on children of it. Rewinding leaves a system paused; one that
    // starts by itself must start again on its next use.
    for (engine::ParticleSystem* particles : node.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->Simulate(0.0f, false, true);
        if (particles->playOnAwake) particles->Play(false);
    }
}

std::unique_ptr<ObjectPool<LevelObject>> CreateEnemyPool(LevelObject::PoolType type) {
    // The first family that knows the kind wins; the result is null only when neither does.
    if (auto pool = CreateMeetEnemyPool(type)) return pool;
    return CreateAmbushEnemyPool(type);
}

}  // namespace EnemyRules
