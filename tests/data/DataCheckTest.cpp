/*
 * Checks the game's data against the code that consumes it, by way of a table that maps a "$type"
 * string to a function returning an empty string for a good asset or the reason it is bad. The
 * folder walk picks an entry by the type inside each file and the reference walk by the type found
 * at a named path, so both judge assets by the same rules. The fixture points the shared resource
 * root at the data folder and gathers log lines that are not INFO, which lets a loader's logged
 * complaint count as a failure. The remaining tests compare data sets with one another, such as
 * clips with animator states or daily rewards with the shop's heroes. Loading follows whichever
 * root was set last, so a test that switches it must put it back.
 */
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/ObjectDef.h"
#include "engine/platform/Log.h"
#include "engine/resources/DataFolder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "online/framework/ContentDescriptorSettings.h"
#include "online/framework/GameConfig.h"
#include "online/framework/OnlineEndpoints.h"
#include "online/framework/SkerraWrapper.h"
#include "generation/GrombleDatabase.h"
#include "progression/DailyRewardRow.h"
#include "progression/FontHeaderSettingDef.h"
#include "progression/PushNotificationMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSettingMgr.h"
#include "progression/SoundpackDef.h"
#include "ui/SkyLightingTable.h"
#include "engine/render/Font.h"
#include "engine/audio/AudioClip.h"
#include "actors/AnimationExtraInfo.h"
#include "actors/AirStrikeBomb.h"
#include "actors/AirStrikeCaller.h"
#include "actors/Ambushers.h"
#include "actors/BikerEnemy.h"
#include "actors/BomberEnemy.h"
#include "actors/BulletEater.h"
#include "actors/DeadlyObstacles.h"
#include "actors/DestroyableObstacle.h"
#include "actors/FallingPlatform.h"
#include "actors/HiddenBox.h"
#include "actors/HopperEnemy.h"
#include "actors/JumperEnemy.h"
#include "actors/NetThrowerEnemy.h"
#include "actors/Spider.h"
#include "actors/UFOPatrolEnemy.h"
#include "physics/Constants.h"
#include "actors/StaticEnemy.h"
#include "engine/anim/Animator.h"
#include "actors/Medal.h"
#include "actors/PowerUp.h"
#include "actors/Jedi.h"
#include "actors/KillBill.h"
#include "actors/PlayerDef.h"
#include "actors/SpartanWarrior.h"
#include "actors/Agent.h"
#include "actors/Commando.h"
#include "actors/Explosion.h"
#include "actors/GunBullet.h"
#include "actors/RoboCop.h"
#include "generation/EnvTemplateMapper.h"
#include "generation/SectionDef.h"
#include "generation/SectionGeneratorDef.h"
#include "support/HeadlessHarness.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

// Walks the game's whole data folder and loads every asset once through the class that reads it in play, so a
// broken file fails here rather than in somebody's run.
namespace {

namespace fs = std::filesystem;
using Check = std::function<std::string(const std::string& resourcePath, const nlohmann::json& document)>;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error: the JSON walk then reports it as invalid JSON, and the pointcut test finds
// too few names in it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Covers the types whose reader is the whole test. The check loads by path and ignores the parsed
// document, and the text passed in ends the message, so "a font" gives "does not load as a font".
template <class T>
Check LoadsAs(std::string what) {
    // The text is captured by copy because the check sits in a static table long after the
    // argument is gone.
    return [what](const std::string& path, const nlohmann::json&) -> std::string {
        return engine::Resources::Load<T>(path) ? "" : "does not load as " + what;
    };
}

// A pickup's definition: it loads as its own class and its values give the pickup an effect.
template <class T>
Check PickupDef(std::function<bool(const T&)> valid) {
    // The load asks for the ObjectDef base and the cast then tests the class it produced, so a
    // file that loads as some other kind of definition is refused. A failed load gives a null
    // pointer, which casts to null, so the one test below covers both cases.
    return [valid](const std::string& path, const nlohmann::json&) -> std::string {
        auto definition = std::dynamic_pointer_cast<const T>(engine::Resources::Load<ObjectDef>(path));
        if (!definition) return "does not load as its pickup's definition";
        // The entries for crates, rockets, wheels, barrels and mines use this helper too, so a
        // barrel with "Hp" of 0 is reported with this same sentence.
        return valid(*definition) ? "" : "gives its pickup no effect";
    };
}

// An enemy's definition: it loads as its own class, and its values let the enemy act and die; problem says
// what is wrong when it is not empty.
template <class T>
Check EnemyDef(std::function<std::string(const T&)> problem) {
    return [problem](const std::string& path, const nlohmann::json&) -> std::string {
        auto definition = std::dynamic_pointer_cast<const T>(engine::Resources::Load<ObjectDef>(path));
        if (!definition) return "does not load as its enemy's definition";
        // The callback's text is passed on unchanged, which lets one enemy have several different
        // messages. It runs only with a definition of the right class.
        return problem(*definition);
    };
}

// A direct child of a template node, by name.
const engine::Template::Node* ChildNode(const engine::Template::Node& node, const std::string& name) {
    // Looks one level down only; a deeper node takes one call per level, as the hammer swinger's
    // chain does. With duplicate names the first wins. The pointer leads into the node's own list,
    // so it is good only while the template is held.
    for (const engine::Template::Node& child : node.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

// An ambushing enemy's definition, with the template it names: the children it reads and values it can act on.
template <class T>
Check AmbusherDef(std::function<const char*(const T&, const engine::Template*)> problem) {
    return [problem](const std::string& path, const nlohmann::json&) -> std::string {
        auto definition = std::dynamic_pointer_cast<const T>(engine::Resources::Load<ObjectDef>(path));
        if (!definition) return "does not load as its enemy's definition";
        // The template is held in a local for the length of the callback, which gets a raw
        // pointer. That pointer is null when the template does not load, so each callback tests it
        // before reading the root.
        auto tmpl = engine::Resources::Load<engine::Template>("LevelObjects/Templates/" + definition->templatePath);
        // The callback's const char* is turned into a std::string here, so it must return "" for a
        // good definition and not a null pointer.
        return problem(*definition, tmpl.get());
    };
}

// A positive number in the named property of a definition.
bool PositiveProperty(const ObjectDef& definition, const char* key) {
    for (const EntryDef& entry : definition.properties) {
        // The first entry with the key decides. Text that is no number counts as 0 and fails, as
        // does a missing key, so "0", "-2" and "abc" are all refused while "0.5" passes.
        if (entry.key == key) return LevelObject::ParseFloat(entry.value).value_or(0.0f) > 0.0f;
    }
    return false;
}

// A hero's definition: his own class, with the values he moves by and those of his weapon.
template <class T>
Check HeroDef(std::vector<std::string> weaponKeys) {
    return [weaponKeys](const std::string& path, const nlohmann::json&) -> std::string {
        auto definition = std::dynamic_pointer_cast<const T>(engine::Resources::Load<ObjectDef>(path));
        if (!definition) return "does not load as its hero's definition";
        // These nine are asked of every hero, but only their presence is tested: a value of 0
        // passes. The keys that must be above 0 are handled separately, per weapon, before this
        // list is gone through.
        std::vector<std::string> keys = {"Speed", "JumpHeight", "AirJumpCount", "AirJumpHeight", "DashDistance",
                                         "DashSpeed", "JumpDownSpeed", "ShieldColor", "ShieldColor2"};
        const auto& list = definition->properties;
        // Returns an iterator into the definition's own list, so a result equal to list.end()
        // means the key is absent. The definition pointer above keeps that list alive.
        const auto find = [&list](const std::string& key) {
            return std::find_if(list.begin(), list.end(), [&key](const EntryDef& e) { return e.key == key; });
        };
        // A gunner: his shot is a projectile and he fires it now and then, some way ahead.
        if (std::is_same_v<T, CommandoPlayerDef> || std::is_same_v<T, RoboCopPlayerDef> || std::is_same_v<T, AgentPlayerDef>) {
            const auto shot = find("BulletPath");
            if (shot == list.end()) return "has no property BulletPath";
            // The property's value is relative to LevelObjects, so "Shot" is looked for as
            // "LevelObjects/Shot". The cast makes a path to another kind of object fail in the
            // same way as a path to nothing.
            if (!std::dynamic_pointer_cast<const GunBulletDef>(engine::Resources::Load<ObjectDef>("LevelObjects/" + shot->value))) {
                return "fires \"" + shot->value + "\", which is no projectile";
            }
            for (const char* key : {"FireDelay", "FireRange"}) {
                // The explicit std::string is needed because two plain character pointers cannot
                // be joined with +.
                if (!PositiveProperty(*definition, key)) return std::string("has no positive ") + key;
            }
        }
        // The orb-thrower: each throw lasts its reach's share of the throw time, so no reach means no throw.
        if (std::is_same_v<T, JediPlayerDef>) {
            for (const char* key : {"MaxBallDistance", "MinBallDistance", "MaxThrowTime"}) {
                if (!PositiveProperty(*definition, key)) return std::string("has no positive ") + key;
            }
        }
        // Weapon keys go behind the common ones, so the commando is asked for ten names in all,
        // "GunShakeAngle" last. The first one missing ends the check.
        keys.insert(keys.end(), weaponKeys.begin(), weaponKeys.end());
        for (const std::string& key : keys) {
            if (find(key) == list.end()) return "has no property " + key;
        }
        return "";
    };
}

// A projectile's definition: the four values its shot reads, a speed (a range turns into a lifetime through it)
// and a lifetime above 0, and an end effect that exists.
template <class T>
Check ShotDef() {
    return [](const std::string& path, const nlohmann::json&) -> std::string {
        auto definition = std::dynamic_pointer_cast<const T>(engine::Resources::Load<ObjectDef>(path));
        if (!definition) return "does not load as a projectile definition";
        std::string effect;
        // Kept apart from the text because an empty ExplosionPath is allowed and means no end
        // effect to look up, while a definition without the property is refused.
        bool hasEffect = false;
        for (const EntryDef& entry : definition->properties) {
            if (entry.key == "ExplosionPath") {
                effect = entry.value;
                hasEffect = true;
            }
        }
        if (!hasEffect) return "has no property ExplosionPath";
        for (const char* key : {"Speed", "Lifetime", "FullSizeTime"}) {
            // "Lifetime" of "0" or a missing "FullSizeTime" both end here; the message names the
            // first key that fails, in the order of the list.
            if (!PositiveProperty(*definition, key)) return std::string("has no positive ") + key;
        }
        // An effect is looked up under Templates, not under LevelObjects/Templates where the
        // definitions in this table keep their own templates.
        if (!effect.empty() && !engine::Resources::Load<engine::Template>("Templates/" + effect)) {
            return "ends in \"" + effect + "\", which is no effect";
        }
        return "";
    };
}

// Every "$type" the game ships, and how its loader is asked for it. A new asset class adds its line here.
const std::map<std::string, Check>& Checks() {
    // Built on the first call and kept for the rest of the run. Building it loads no asset, since
    // each load waits inside its function until a check is run, so the data root may still be set
    // or changed afterwards. The keys must match the "$type" text exactly.
    static const std::map<std::string, Check> checks = {
        {"Template",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto templ = engine::Resources::Load<engine::Template>(path);
             if (!templ) return "does not load as a template";
             // Loading shows that the file reads as a template; making a copy also puts the node
             // to use. Anything the copy logs meanwhile lands in the fixture's list, which the
             // folder walk reads after this check returns.
             engine::SceneObject* copy = templ->Instantiate();
             if (!copy) return "does not instantiate";
             copy->Destroy();
             return "";
         }},
        {"Scene",
         [](const std::string&, const nlohmann::json& document) -> std::string {
             // Each root is a template node; they are read, not made, since a scene's behaviours start a game.
             const auto roots = document.find("roots");
             if (roots == document.end() || !roots->is_array() || roots->empty()) return "has no roots";
             for (const auto& root : *roots) {
                 try {
                     // Template::FromJson expects a whole template document, so each root is
                     // wrapped in a small one. It reports a malformed node by throwing, which is
                     // turned into a message here so that the walk goes on to the next file.
                     engine::Template::FromJson(nlohmann::json{{"$type", "Template"}, {"root", root}});
                 } catch (const std::exception& e) {
                     return std::string("has a malformed root: ") + e.what();
                 }
             }
             return "";
         }},
        {"ObjectDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             return engine::Resources::Load<ObjectDef>(path) ? "" : "does not load as an object definition";
         }},
        {"PlayerDef", HeroDef<PlayerDef>({})},
        {"CommandoPlayerDef", HeroDef<CommandoPlayerDef>({"GunShakeAngle"})},
        {"RoboCopPlayerDef", HeroDef<RoboCopPlayerDef>({})},
        {"AgentPlayerDef", HeroDef<AgentPlayerDef>({})},
        {"JediPlayerDef", HeroDef<JediPlayerDef>({})},
        {"KillBillPlayerDef", HeroDef<KillBillPlayerDef>({})},
        {"SpartanWarriorPlayerDef", HeroDef<SpartanWarriorPlayerDef>({})},
        {"GunBulletDef", ShotDef<GunBulletDef>()},
        {"KillBillShadowDef", ShotDef<KillBillShadowDef>()},
        {"ExplosionDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             // Loaded through the base class and cast, for the same reason as in the helpers
             // above: only the cast tells an explosion from another definition.
             auto definition = std::dynamic_pointer_cast<const ExplosionDef>(engine::Resources::Load<ObjectDef>(path));
             if (!definition) return "does not load as an explosion definition";
             // The blast's one box is its own, sized by its clip through the holder.
             if (!definition->shapes.empty()) return "lists shapes of its own";
             auto tmpl = engine::Resources::Load<engine::Template>("LevelObjects/Templates/" + definition->templatePath);
             if (!tmpl) return "has no template";
             bool holder = false, animator = false;
             // Only the components on the root node are looked at, so a holder or animator on a
             // child does not count.
             for (const nlohmann::json& component : tmpl->Root().components) {
                 // The default makes a component without a "type" compare as an empty name, which
                 // matches neither kind, instead of throwing.
                 const std::string type = component.value("type", std::string());
                 // The flags gather over the loop, so the two components may stand in either order
                 // and with others between them.
                 holder |= type == "HitBoxHolder";
                 animator |= type == "Animator";
             }
             return holder && animator ? "" : "has no animated hit box";
         }},
        {"MedalDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto definition = std::dynamic_pointer_cast<const MedalDef>(engine::Resources::Load<ObjectDef>(path));
             if (!definition) return "does not load as a medal definition";
             // The amount must be at least 1 if whole; 0 and negative amounts are refused with the
             // same message.
             return definition->amount > 0 ? "" : "pays no medals";
         }},
        {"ShieldDef", PickupDef<ShieldDef>([](const ShieldDef& d) { return d.shieldTime > 0; })},
        {"MagnetDef", PickupDef<MagnetDef>([](const MagnetDef& d) { return d.medalLockRadius > 0 && d.medalLockTime > 0; })},
        {"RocketBoosterDef",
         PickupDef<RocketBoosterDef>([](const RocketBoosterDef& d) { return d.boostSpeed > 0 && d.boostTime > 0; })},
        {"DamageMultiplierDef",
         PickupDef<DamageMultiplierDef>([](const DamageMultiplierDef& d) { return d.multiplier > 1 && d.time > 0; })},
        {"MedalMultiplierDef",
         PickupDef<MedalMultiplierDef>([](const MedalMultiplierDef& d) { return d.multiplier > 1 && d.time > 0; })},
        {"FrenzyBoosterDef", PickupDef<FrenzyBoosterDef>([](const FrenzyBoosterDef& d) { return d.frenzyTime > 0; })},
        {"AirStrikeCallerDef", PickupDef<AirStrikeCallerDef>([](const AirStrikeCallerDef& d) {
             // The time is kept as text in the property list, so it is found and parsed by name
             // here, unlike the pickups above that are tested through fields of their class.
             return PositiveProperty(d, "BoostTime");
         })},
        {"AirStrikeBombDef",
         PickupDef<AirStrikeBombDef>([](const AirStrikeBombDef& d) { return PositiveProperty(d, "Speed"); })},
        // The level's features: a slab that can give way, a crate, a box with something inside.
        {"FallingPlatformDef", PickupDef<FallingPlatformDef>([](const FallingPlatformDef& d) { return d.fallImpulse > 0; })},
        {"DestroyableObstacleDef", PickupDef<DestroyableObstacleDef>([](const DestroyableObstacleDef&) { return true; })},
        {"HiddenBoxDef", PickupDef<HiddenBoxDef>([](const HiddenBoxDef& d) { return !d.hiddenObjectNames.empty(); })},
        {"DiggerEnemyDef", AmbusherDef<DiggerEnemyDef>([](const DiggerEnemyDef& d, const engine::Template* t) {
             // The rise shows the pile after the last one dug: a digger needs two at least.
             const engine::Template::Node* dirt = t != nullptr ? ChildNode(t->Root(), "Dirt") : nullptr;
             // The null test comes first so that the child count is read only from a node that
             // exists. A missing template, a missing "Dirt" node and a "Dirt" node with one child
             // all give this message.
             if (dirt == nullptr || dirt->children.size() < 2) return "has fewer than two dirt piles";
             // Both times must be above 0: with 0.2 for a pile and 0 for the rise the definition
             // is refused.
             return d.digTimePerPile > 0 && d.riseTime > 0 ? "" : "digs or rises in no time";
         })},
        {"HangerEnemyDef", AmbusherDef<HangerEnemyDef>([](const HangerEnemyDef& d, const engine::Template* t) {
             // A template that did not load is reported here as a missing rope, since no rope can
             // be found in it.
             if (t == nullptr || ChildNode(t->Root(), "Rope") == nullptr) return "hangs from no rope";
             // Its drop slows to a stop over at least this long.
             return d.minDownTime > 0 && d.downStartSpeed > 0 && d.upSpeed > 0 ? "" : "cannot drop and climb back";
         })},
        {"HammerSwingerEnemyDef",
         AmbusherDef<HammerSwingerEnemyDef>([](const HammerSwingerEnemyDef& d, const engine::Template* t) {
             const engine::Template::Node* display = t != nullptr ? ChildNode(t->Root(), "Display") : nullptr;
             // The chain hangs under "Display", not under the root, so it takes two steps, and the
             // second is taken only when the first found a node.
             if (display == nullptr || ChildNode(*display, "Chain") == nullptr) return "swings on no chain";
             return d.hammerRadius > 0 && d.swingMaxDistance > 0 ? "" : "swings a hammer that reaches nothing";
         })},
        {"RocketDef", PickupDef<RocketDef>([](const RocketDef& d) {
             return PositiveProperty(d, "Speed") && PositiveProperty(d, "Mass") && PositiveProperty(d, "ExplosionScale");
         })},
        {"WheelDef", PickupDef<WheelDef>([](const WheelDef& d) {
             return PositiveProperty(d, "Speed") && PositiveProperty(d, "Density");
         })},
        {"BarrelDef", PickupDef<BarrelDef>([](const BarrelDef& d) {
             // Whole numbers, and hit points a shot can take away.
             for (const char* key : {"Mass", "Damage", "Hp"}) {
                 // The lookup is written out because the value goes through ParseInt, where
                 // PositiveProperty would parse it as a float. A missing key, text that does not
                 // parse and a value of 0 or less all fail.
                 const auto found = std::find_if(d.properties.begin(), d.properties.end(),
                                                 [key](const EntryDef& e) { return e.key == key; });
                 if (found == d.properties.end() || LevelObject::ParseInt(found->value).value_or(0) <= 0) return false;
             }
             // The scale may be a fraction, so it goes through the float test: "0.5" is fine here.
             return PositiveProperty(d, "ExplosionScale");
         })},
        {"MineDef", PickupDef<MineDef>([](const MineDef& d) { return !d.explosionPath.empty() && d.explosionScale > 0; })},
        {"EnvTemplateMapper", LoadsAs<EnvTemplateMapper>("an environment asset")},
        {"SectionDef", LoadsAs<SectionDef>("a section")},
        {"SequenceSectionGeneratorDef", LoadsAs<SectionGeneratorDef>("a section generator")},
        {"RandomSectionGeneratorDef", LoadsAs<SectionGeneratorDef>("a section generator")},
        {"DatabaseSectionGeneratorDef", LoadsAs<SectionGeneratorDef>("a section generator")},
        {"AnimationExtraInfo", LoadsAs<AnimationExtraInfo>("clip data")},
        {"StaticEnemyDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto definition = std::dynamic_pointer_cast<const StaticEnemyDef>(engine::Resources::Load<ObjectDef>(path));
             if (!definition) return "does not load as a ground alien definition";
             // An alien without hit points answers every hit as dead and never dies.
             return definition->hp > 0 ? "" : "has no hit points";
         }},
        {"BulletEaterDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto definition = std::dynamic_pointer_cast<const BulletEaterDef>(engine::Resources::Load<ObjectDef>(path));
             if (!definition) return "does not load as a bullet eater definition";
             // The condition reads the other way round from its neighbours: an empty path is the
             // fault, so the message comes first. Hit points are not tested for this enemy.
             return definition->explosionPath.empty() ? "leaves no explosion" : "";
         }},
        // The meet-time enemies, the chasers and the thrower.
        {"HopperEnemyDef", EnemyDef<HopperEnemyDef>([](const HopperEnemyDef& d) -> std::string {
             // Without hit points it would answer every hit as dead and never die.
             return d.hp > 0 ? "" : "has no hit points";
         })},
        {"UFOPatrolEnemyDef", EnemyDef<UFOPatrolEnemyDef>([](const UFOPatrolEnemyDef& d) -> std::string {
             if (d.hp <= 0) return "has no hit points";
             // A step longer than its turn window would carry it past an end, and it would fly off for good.
             if (d.speed * physics::Constants::TIME_STEP > 2.0f * UFOPatrolEnemy::TURN_DISTANCE) {
                 return "flies past its turns";
             }
             return "";
         })},
        {"JumperEnemyDef", EnemyDef<JumperEnemyDef>([](const JumperEnemyDef& d) -> std::string {
             return d.jumpHeight > 0.0f ? "" : "does not jump";
         })},
        {"BomberEnemyDef", EnemyDef<BomberEnemyDef>([](const BomberEnemyDef& d) -> std::string {
             if (d.explosionPath.empty()) return "leaves no explosion";
             // Both values share one message, so either a fuse of 0 or a speed of 0 leads to it.
             return d.explosionTime > 0.0f && d.speed > 0.0f ? "" : "has no fuse or does not run";
         })},
        {"BikerEnemyDef", EnemyDef<BikerEnemyDef>([](const BikerEnemyDef& d) -> std::string {
             // The biker reads his values from these properties alone.
             for (const char* key : {"MeetTime", "RideSpeed", "RunSpeed", "EjectHeight", "EjectInvincibleTime",
                                     "WheelRadius"}) {
                 // Stops at the first key that is missing, unreadable or not above 0, and names
                 // it.
                 if (!PositiveProperty(d, key)) return std::string("has no positive property ") + key;
             }
             // The count must be exactly two, so a definition with three shapes is refused with
             // this message as well as one with a single shape.
             return d.shapes.size() == 2 ? "" : "has no second shape for the bike";
         })},
        {"SpiderDef", EnemyDef<SpiderDef>([](const SpiderDef& d) -> std::string {
             return d.mass > 0.0f && d.jumpHeight > 0.0f && d.hugFaceTime > 0.0f ? "" : "cannot leap or hold on";
         })},
        {"NetThrowerEnemyDef", EnemyDef<NetThrowerEnemyDef>([](const NetThrowerEnemyDef& d) -> std::string {
             // Both ends are excluded: 45 degrees passes, while a flat throw at 0 and one straight
             // up at 90 are refused.
             const bool upwards = d.throwAngle > 0.0f && d.throwAngle < 90.0f;
             return d.throwSpeed > 0.0f && upwards && d.throwWaitTime > 0.0f ? "" : "cannot throw";
         })},
        {"Material",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             return engine::Resources::Load<engine::Material>(path) ? "" : "does not load as a material";
         }},
        {"AnimationClip",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             return engine::Resources::Load<engine::AnimationClip>(path) ? "" : "does not load as a clip";
         }},
        {"AnimatorController",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             return engine::Resources::Load<engine::AnimatorController>(path) ? "" : "does not load as a controller";
         }},
        {"GameConfig",
         [](const std::string&, const nlohmann::json& document) -> std::string {
             // Read from the document already parsed, not loaded again by path, as this type is
             // built straight from JSON.
             return GameConfig::FromJson(document).pid.empty() ? "has no product id" : "";
         }},
        {"SoundDataPack",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto pack = engine::Resources::Load<SoundDataPack>(path);
             if (!pack) return "does not load as a sound pack";
             for (const std::string& clip : pack->names) {
                 // An empty base path must not leave a double slash. With base path "Hero" and
                 // clip "Jump" the result is "Audios/Hero/Jump"; with no base path it is
                 // "Audios/Jump".
                 const std::string clipPath = "Audios/" + (pack->basePath.empty() ? "" : pack->basePath + "/") + clip;
                 // The first clip that does not load ends the check, so a pack with several
                 // missing clips shows them one run at a time.
                 if (!engine::Resources::Load<engine::AudioClip>(clipPath)) return "names the missing clip " + clipPath;
             }
             return "";
         }},
        {"CharacterSoundpackDef", LoadsAs<CharacterSoundpackDef>("a hero sound definition")},
        {"CharacterSharedSoundpackDef", LoadsAs<CharacterSharedSoundpackDef>("a shared hero sound definition")},
        {"EnemySoundpackDef", LoadsAs<EnemySoundpackDef>("an enemy sound definition")},
        {"EnvironmentSoundpackDef", LoadsAs<EnvironmentSoundpackDef>("an environment sound definition")},
        {"EnvironmentSharedSoundpackDef", LoadsAs<EnvironmentSharedSoundpackDef>("a shared environment sound definition")},
        {"SceneNodeSoundpackDef", LoadsAs<SceneNodeSoundpackDef>("a level-object sound definition")},
        {"UISoundpackDef", LoadsAs<UISoundpackDef>("an interface sound definition")},
        {"OnlineEndpoints",
         [](const std::string&, const nlohmann::json& document) -> std::string {
             return OnlineEndpoints::FromJson(document).reachabilityUrl.empty() ? "has no reachability address" : "";
         }},
        {"Font", LoadsAs<engine::Font>("a font")},
        {"SkyLightingTable", LoadsAs<SkyLightingTable>("a sky lighting table")},
        {"LocalPushNotificationData",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto data = engine::Resources::Load<LocalPushNotificationData>(path);
             // A file that loads but lists no items gets the same message as one that does not
             // load: an empty list is not accepted.
             if (!data || data->items.empty()) return "does not load as notifications";
             // Every message exists in every language pack, as the system shows it while the game is away.
             for (const LocalPushNotificationItem& item : data->items) {
                 for (const char* language : {"English", "French", "German", "Spanish", "Russian", "Indonesian",
                                              "Vietnamese", "Thai", "Korean", "Chinese"}) {
                     auto pack = engine::Resources::LoadText(std::string("Localizations/") + language);
                     // The newline and the "=" pin the whole key. Without the newline, "Push1"
                     // would be found inside "OldPush1=", and without the "=" it would be found in
                     // "Push10=". A pack that does not load at all counts as lacking the text.
                     if (!pack || pack->text.find("\n" + item.BodyTextID + "=") == std::string::npos) {
                         return "names " + item.BodyTextID + ", which the " + language + " pack lacks";
                     }
                 }
             }
             return "";
         }},
        {"FontHeaderSettingDef",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto def = engine::Resources::Load<FontHeaderSettingDef>(path);
             if (!def) return "does not load as font settings";
             // Every group, each with every header: a style missing in one language would fall back to another.
             std::set<std::pair<int, int>> styles;
             for (const SettingLanguage& setting : def->Settings) {
                 for (const HeaderStyleSetting& header : setting.headers) {
                     // The enum values are stored as numbers in a set of pairs, so a group that
                     // gives the same header twice adds nothing and cannot make up for a missing
                     // one.
                     styles.emplace(static_cast<int>(setting.fontModular), static_cast<int>(header.fontHeader));
                 }
                 // An empty font name is skipped; a name that is given must load from the Fonts
                 // folder.
                 if (!setting.fontName.empty() && !engine::Resources::Load<engine::Font>("Fonts/" + setting.fontName)) {
                     return "names the missing font Fonts/" + setting.fontName;
                 }
             }
             // Seven groups times the number of header styles. If there were 4 styles, 28
             // different pairs would be needed, and one style missing in one group leaves 27. A
             // group or style added to the enums has to be added to the data, and a new group to
             // the 7 as well.
             if (styles.size() != 7 * font_style::COUNT) return "does not give every group all its header styles";
             return "";
         }},
        {"PointcutsList",
         [](const std::string& path, const nlohmann::json&) -> std::string {
             auto table = engine::Resources::Load<SkerraWrapper::PointcutsList>(path);
             if (!table) return "does not load as a pointcut table";
             // Each row must carry both texts. A table with no rows passes here; whether the
             // needed names are present is the business of the pointcut test further down.
             for (const auto& pointcut : table->Pointcuts)
                 if (pointcut.Name.empty() || pointcut.Location.empty()) return "has a pointcut without name or location";
             return "";
         }},
        {"GameDataFolder",
         [](const std::string&, const nlohmann::json&) -> std::string {
             // Judges the data folder as a whole, not the file that led here, so the path and the
             // document are ignored.
             return engine::DataFolder::Problem(gromble::test::DataDir());
         }},
        {"ContentDescriptorSettings",
         [](const std::string&, const nlohmann::json& document) -> std::string {
             return ContentDescriptorSettings::FromJson(document).password.empty() ? "has no password" : "";
         }},
    };
    return checks;
}

// Design tables carry no "$type": one object whose only member is the array of rows.
std::string CheckDesignTable(const nlohmann::json& document) {
    // The tests run left to right, so "values" is read below only once it is known to exist;
    // reading a missing key of a const document is undefined. A second member beside "values" is
    // refused, so {"values":[],"note":1} fails while {"values":[]} passes.
    if (!document.is_object() || document.size() != 1 || !document.contains("values")) return "is not {\"values\":[...]}";
    if (!document["values"].is_array()) return "has no array of rows";
    // Only the shape of a row is tested, not its columns. The database queries in the tests
    // further down look at some of the values.
    for (const auto& row : document["values"]) {
        if (!row.is_object()) return "has a row that is not an object";
    }
    return "";
}

// A resource path written inside a data file: a string whose first part is a folder of the data folder, under
// the member that holds it.
struct Reference {
    // The key nearest above the string; the items of an array carry the key of the array.
    std::string member;
    std::string path;
    // Orders by both parts, as std::set needs. The same path under "sprite" and under "controller"
    // therefore counts as two references, which matters because the member decides what the path
    // must be.
    bool operator<(const Reference& other) const { return std::tie(member, path) < std::tie(other.member, other.path); }
};

// Walks a document depth first and adds what it finds to out, which drops repeats. With a top
// folder "Sprites", the text {"icon":{"sprite":"Sprites/A"}} yields the one reference of member
// "sprite" and path "Sprites/A".
void CollectReferences(const nlohmann::json& value, const std::string& member, const std::set<std::string>& folders,
                       std::set<Reference>& out) {
    if (value.is_object()) {
        // Going into an object replaces the member with the child's own key, so outer keys do not
        // appear in the reference.
        for (const auto& [key, child] : value.items()) CollectReferences(child, key, folders, out);
    } else if (value.is_array()) {
        // An array passes its own key down: "frames": ["Sprites/A", "Sprites/B"] gives two
        // references, both of member "frames".
        for (const auto& child : value) CollectReferences(child, member, folders, out);
    } else if (value.is_string() && member != "shader") {  // effects have names of their own ("UI/Grey")
        const std::string& text = value.get_ref<const std::string&>();
        const std::size_t slash = text.find('/');
        // The part before the first slash must equal a folder name exactly. Text without a slash
        // is no reference, and neither is a path relative to some inner folder, such as a sound
        // pack's clip; the type checks join and test several of those themselves.
        if (slash != std::string::npos && folders.count(text.substr(0, slash)) != 0) out.insert({member, text});
    }
}

// Why the asset at a named path does not load as what its member asks for; empty when it does.
std::string LoadReference(const Reference& reference) {
    const std::string& path = reference.path;
    // Tested first because this member asks for a picture whatever lies at the path. A missing
    // file and a file of another kind both end in "is no picture", wording that the test with the
    // temporary folder relies on.
    if (reference.member == "sprite") {
        return engine::Resources::Load<engine::Sprite>(path) ? "" : "is no picture";
    }
    // For other members the kind of file found decides how it is loaded. Pictures and sounds come
    // before the type lookup because they are read by their own loaders and not through the table
    // of types.
    if (engine::Resources::FindFile(path, {".png"})) {
        return engine::Resources::Load<engine::Sprite>(path) ? "" : "is a picture that does not load";
    }
    if (engine::Resources::FindFile(path, {".wav", ".ogg"})) {
        return engine::Resources::Load<engine::AudioClip>(path) ? "" : "is a sound that does not load";
    }
    const std::string type = engine::Resources::TypeNameOf(path);
    // Plain text has nothing further to satisfy once its type is known.
    if (type == "TextAsset") return "";
    const auto document = engine::Resources::LoadJson(path, "");
    if (!document) return "is no file of the data folder";
    // These two members demand a particular type, and they are tested before the general check.
    // Without that, a sound animation clip named as a controller would pass, since it loads well
    // as what it is.
    if (reference.member == "controller" && type != "AnimatorController") return "is no animator controller";
    if (reference.member == "template" && type != "Template") return "is no template";
    // No type means a design table, which is judged by its shape alone. It must be handled before
    // the lookup, where an empty name would be reported as an unknown type.
    if (type.empty()) return CheckDesignTable(*document);
    const auto check = Checks().find(type);
    if (check == Checks().end()) return "is of the type \"" + type + "\", which this check does not know";
    // Runs the same function as the folder walk, so a reference to a template also instantiates it
    // and a reference to a definition also tests its values.
    return check->second(path, *document);
}

// Every resource path named in the JSON files under root, loaded from the folder now in use: "file: member
// \"path\" why" for each that fails.
std::vector<std::string> BrokenReferences(const fs::path& root) {
    // Only the folders directly under root count as the first part of a path. Deeper folder names
    // are left out, or ordinary text with a slash could be mistaken for a path more easily.
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    std::vector<std::string> broken;
    // Shared by all files, so a path named in many places is loaded once. A broken one is
    // therefore reported once, under whichever file the walk reaches first.
    std::set<Reference> checked;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The false argument makes the parser return a discarded value for bad text instead of
        // throwing, so one broken file does not end the walk.
        const nlohmann::json document = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (document.is_discarded()) continue;  // the walk over every asset reports it
        std::set<Reference> references;
        // The member starts empty and stays so only for text that is not inside an object.
        CollectReferences(document, "", folders, references);
        for (const Reference& reference : references) {
            // insert tells whether the reference is new; one already judged, good or bad, is
            // passed over.
            if (!checked.insert(reference).second) continue;
            const std::string why = LoadReference(reference);
            if (!why.empty()) {
                broken.push_back(fs::relative(entry.path(), root).generic_string() + ": " + reference.member + " \"" +
                                 reference.path + "\" " + why);
            }
        }
    }
    // The file system gives entries in no set order, so the list is sorted to let a test compare
    // it with a fixed one.
    std::sort(broken.begin(), broken.end());
    return broken;
}

// Gives each test a running engine, the real data root and a record of what the loaders log. The
// folder walk empties the record for every asset; a test that does not empty it sees everything
// logged since its start.
class DataCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
        // The sink holds a pointer to this fixture, so it must be taken out again before the
        // fixture is destroyed; TearDown does that by putting the earlier sink back. Each line is
        // copied into a string because a view need not outlive the call.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level != engine::Log::Level::INFO) problems.emplace_back(line);
        });
    }
    void TearDown() override { engine::Log::SetCaptureSink(previousSink); }

    // As the first member it is built before the others and destroyed after them.
    gromble::test::HeadlessHarness harness;
    engine::Log::Sink previousSink;
    std::vector<std::string> problems;
};

TEST_F(DataCheck, EveryAssetLoadsThroughItsOwnReader) {
    const fs::path root = gromble::test::DataDir();
    std::vector<std::string> failures;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string name = relative.generic_string();
        const std::string extension = relative.extension().string();
        // The name loaders use: relative to the root, without the extension, with forward slashes
        // on every platform. "Audios/Hero/Jump.wav" becomes "Audios/Hero/Jump".
        const std::string resourcePath = (relative.parent_path() / relative.stem()).generic_string();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. JSON under this folder has to parse but is not asked for a type.
        const bool streaming = name.rfind("StreamingAssets/", 0) == 0;
        // Emptied before each file so that a logged line is blamed on the asset that caused it.
        problems.clear();

        std::string failure;
        if (extension == ".json") {
            nlohmann::json document = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            if (document.is_discarded()) {
                failure = "is not valid JSON";
            } else if (name.rfind("Database/", 0) == 0) {
                // Design tables have no type to look up, so their folder is sorted out before the
                // type is read.
                failure = CheckDesignTable(document);
            } else if (!streaming) {
                // value() throws on anything but an object, so a file holding an array is given an
                // empty type and is reported as having none.
                const auto type = document.is_object() ? document.value("$type", std::string()) : std::string();
                const auto check = Checks().find(type);
                // Tested before the failed lookup, which an empty type also causes, so that the
                // message names the real lack.
                if (type.empty()) failure = "has no \"$type\"";
                else if (check == Checks().end()) failure = "has the type \"" + type + "\", which this check does not know";
                else failure = check->second(resourcePath, document);
            }
        } else if (extension == ".txt") {
            // Files with extensions outside these branches are counted but not loaded here. A
            // picture, for one, is loaded when some JSON file names it, in the reference test.
            if (!engine::Resources::LoadText(resourcePath)) failure = "does not load as text";
        } else if (extension == ".wav") {
            if (!engine::Resources::Load<engine::AudioClip>(resourcePath)) failure = "does not load as a clip";
        }
        // A check that returned a reason keeps it, as it says more than the log. Otherwise the
        // first logged line fails the asset, even though it loaded.
        if (failure.empty() && !problems.empty()) failure = "logs \"" + problems.front() + "\"";
        if (!failure.empty()) failures.push_back(name + " " + failure);
        ++checked;
    }
    harness.RunFrames(1);  // lets the instantiated copies go
    // Keeps the test from passing on an empty folder, where the loop would find nothing to
    // complain of.
    EXPECT_GT(checked, 0);
    // Failures are gathered and reported together, so one bad file does not hide the others.
    for (const auto& failure : failures) ADD_FAILURE() << failure;
}

// What a kind's clip data says against its animator: every clip a state of it, and every melee clip predictable
// (its first box within its first second, its detection frame at or after that box).
std::vector<std::string> ClipDataProblems(const fs::path& root) {
    std::vector<std::string> out;
    // Stays on the top level of LevelObjects; the templates in the folders below are not
    // definitions and are not visited.
    for (const auto& entry : fs::directory_iterator(root / "LevelObjects")) {
        if (entry.path().extension() != ".json") continue;
        const std::string kind = entry.path().stem().string();
        auto definition = engine::Resources::Load<ObjectDef>("LevelObjects/" + kind);
        // Kinds without clip data have nothing to compare and are skipped, as are definitions that
        // do not load, which the folder walk reports.
        if (!definition || definition->animationExtraPath.empty()) continue;
        auto info = engine::Resources::Load<AnimationExtraInfo>("AnimationExtraInfo/" + definition->animationExtraPath);
        if (!info) {
            out.push_back(kind + ": no clip data " + definition->animationExtraPath);
            continue;
        }
        std::shared_ptr<engine::Template> model;
        for (const char* folder : {"LevelObjects/Templates/Players/", "LevelObjects/Templates/"}) {
            // Tries the players' folder first and the common one only if that gave nothing. A miss
            // in the first is normal for an enemy, and this test does not read the logged lines,
            // so it does no harm.
            if (!model) model = engine::Resources::Load<engine::Template>(folder + definition->templatePath);
        }
        std::set<std::string> states;
        // A kind whose model does not load leaves the set of states empty, so each of its clips is
        // then reported as no state.
        if (engine::SceneObject* copy = model ? model->Instantiate() : nullptr) {
            for (engine::Animator* animator : copy->GetComponentsInChildren<engine::Animator>(true)) {
                for (const engine::AnimatorLayer& layer : animator->Controller().layers) {
                    // Names from all animators and all layers go into one set, so a clip may
                    // belong to any of them. They are copied, which lets the object be destroyed
                    // before the clips are compared.
                    for (const engine::AnimatorState& state : layer.states) states.insert(state.name);
                }
            }
            copy->Destroy();
        }
        for (const AnimationClipExtraInfo& clip : info->clips) {
            if (!states.count(clip.name)) out.push_back(kind + ": clip " + clip.name + " is no state of its animator");
            // The default of -1 marks a clip without the property, which is no melee clip and
            // needs no boxes.
            const int detect = clip.GetIntProperty("MeleeDetectFrame", -1);
            if (detect < 0) continue;
            // The first box in the list is taken as the earliest, and -1 stands for no boxes at
            // all.
            const int first = clip.hitBoxes.empty() ? -1 : clip.hitBoxes.front().frame;
            if (first < 0) out.push_back(kind + ": melee clip " + clip.name + " has no hit box");
            else if (first >= clip.fps) out.push_back(kind + ": melee clip " + clip.name + " boxes only after a second");
            else if (detect < first) out.push_back(kind + ": melee clip " + clip.name + " detects before its first box");
        }
    }
    return out;
}

TEST_F(DataCheck, EveryClipOfAKindIsAStateAndEveryMeleeClipCanBePredicted) {
    for (const std::string& problem : ClipDataProblems(gromble::test::DataDir())) ADD_FAILURE() << problem;
    // Steps the engine once so that the copies destroyed in the helper are let go before the
    // fixture ends.
    harness.RunFrames(1);
}

TEST_F(DataCheck, EveryResourcePathNamedInTheDataLoadsThroughItsReader) {
    // The folder walked and the folder loaded from must be the same one; SetUp has already made
    // this one the root.
    for (const std::string& broken : BrokenReferences(gromble::test::DataDir())) ADD_FAILURE() << broken;
}

TEST_F(DataCheck, AReferenceToNothingOrToTheWrongKindIsReported) {
    // A data folder of three files: a template naming a picture that is not there, a controller that is a clip,
    // and a clip that is there.
    gromble::test::TempFolder folder;
    const fs::path root = folder.path;
    fs::create_directories(root / "Templates");
    fs::create_directories(root / "Animations");
    // Left empty, but it must exist: a path counts as a reference only if its first part is a
    // folder, so without it the missing picture would go unnoticed.
    fs::create_directories(root / "Sprites");
    // The stream is a temporary and closes at the end of the statement, so the file is fully
    // written before it is read.
    std::ofstream(root / "Animations/Run.json") << R"({"$type": "AnimationClip", "name": "Run"})";
    std::ofstream(root / "Templates/Hopper.json") << R"({"$type": "Template", "root": {"name": "Hopper",
        "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Hopper/Body"},
                       {"type": "Animator", "controller": "Animations/Run"}],
        "children": [{"name": "Display", "components": [], "children": []}]}})";
    // The loaders follow the static root, so it has to move to the small folder before the
    // references are judged.
    ASSERT_TRUE(engine::Resources::SetDataRoot(root));
    const std::vector<std::string> broken = BrokenReferences(root);
    // Put back before the comparison, so the real data is in use again whatever the comparison
    // shows.
    ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
    // Two lines and in this order: the list is sorted, and "controller" comes before "sprite". The
    // clip itself loads, and its fault is only the member that names it.
    EXPECT_EQ(broken, (std::vector<std::string>{
                          "Templates/Hopper.json: controller \"Animations/Run\" is no animator controller",
                          "Templates/Hopper.json: sprite \"Sprites/Hopper/Body\" is no picture",
                      }));
}

TEST_F(DataCheck, ThePointcutTableNamesEveryPointcutTheGameTriggers) {
    // The names are the string constants of the ad-location header, so a new one cannot be forgotten here.
    const std::string header = ReadFile(fs::path(gromble::test::SourceDir()) / "src/online/framework/AdsLocation.h");
    // The bracketed part catches the text between the quotes. The pattern itself contains a
    // bracket followed by a quote, which would end a plain raw string, hence the "re" delimiter.
    const std::regex constant(R"re(constexpr\s+const\s+char\*\s+\w+\s*=\s*"([^"]+)")re");
    std::vector<std::string> names;
    // The matches point into the header text, which must stay alive during the loop; the names are
    // copied out of it.
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    // Guards the pattern: if the constants were written in another form, few or none would match
    // and the loop below would have nothing to test.
    ASSERT_GE(names.size(), 18u);

    const auto table = engine::Resources::Load<SkerraWrapper::PointcutsList>(SkerraWrapper::PointcutsList::PATH);
    ASSERT_TRUE(table);
    for (const std::string& name : names) {
        // Goes one way only: each constant must be in the table, while a table row that no
        // constant names is accepted.
        const bool listed = std::any_of(table->Pointcuts.begin(), table->Pointcuts.end(),
                                        [&](const auto& pointcut) { return pointcut.Name == name; });
        EXPECT_TRUE(listed) << name << " is not in the pointcut table";
    }
}

TEST_F(DataCheck, EveryRewardingObjectIsAnEnemyWithBandsAndAmountsInOrder) {
    const GrombleDatabase* database = GrombleDatabase::Instance();
    ASSERT_NE(database, nullptr);
    std::map<std::string, EnemyRewardData> rewards;
    database->QueryEnemyReward(rewards);
    EXPECT_FALSE(rewards.empty());
    using Type = LevelObject::PoolType;
    for (const auto& [name, data] : rewards) {
        // Adds the object's name to every failure in this round of the loop, as the checks on its
        // bands do not name it.
        SCOPED_TRACE(name);
        auto definition = engine::Resources::Load<ObjectDef>("LevelObjects/" + name);
        // Ends the whole test, not just this round, since the lines below read the definition.
        ASSERT_TRUE(definition) << "no definition of the rewarding object";
        // Relies on the order of the enum: each value from ALIEN to SPIDER counts as an enemy, so
        // a new kind placed between them is accepted here.
        EXPECT_TRUE(definition->poolType >= Type::ALIEN && definition->poolType <= Type::SPIDER)
            << "only enemies are rewarded for, not " << LevelObject::PoolTypeName(definition->poolType);
        for (const EnemyMedalReward& band : data.data) {
            // Equal amounts are allowed and mean a fixed payment, but the percent range may not be
            // empty. A band from 0 to 30 paying 2 to 2 passes; one from 30 to 30 is refused.
            EXPECT_LE(band.AmountMin, band.AmountMax);
            EXPECT_GE(band.AmountMin, 1);
            EXPECT_LT(band.PercentStart, band.PercentEnd) << "a band that never pays";
        }
    }
}

TEST_F(DataCheck, TheShopTheDailyRewardsAndTheSampleCampaignGiveOnlyWhatTheGameKnows) {
    const GrombleDatabase* database = GrombleDatabase::Instance();
    ASSERT_NE(database, nullptr);

    // Every hero for sale has a price of his own (the "Share" hero is sold too where sharing is not offered).
    const auto heroes = database->QueryShopCharacterTable().values;
    ASSERT_FALSE(heroes.empty());
    std::set<std::string> heroIds;
    bool someOwnedFromTheStart = false;
    for (const auto& hero : heroes) {
        // Gathered for the daily rewards below, which may give only heroes that the shop lists.
        heroIds.insert(hero.ID);
        someOwnedFromTheStart = someOwnedFromTheStart || hero.UnlockByDefault != 0;
        if (hero.UnlockByDefault == 0) {
            // A hero owned from the start needs no price and is not asked for one.
            EXPECT_GT(hero.UnlockPrice, 0) << hero.ID << " has no price";
        }
    }
    EXPECT_TRUE(someOwnedFromTheStart);

    // The daily rows come in whole weeks, each a reward the game hands out.
    const auto knownDaily = [&](const std::string& type, const std::string& info, int32_t amount) -> std::string {
        // An empty answer means the reward is known. The function is used for the database rows
        // and again for the campaign's, so both follow the same rules.
        if (type == DailyRewardRow::TYPE_MEDAL) return amount > 0 ? "" : "medals without an amount";
        if (type == DailyRewardRow::TYPE_BOOSTER) {
            // For a booster the extra text names which one, and just these two are accepted.
            if (info != DailyRewardRow::HELICOPTER_BOOSTER && info != DailyRewardRow::DOUBLE_MEDAL_BOOSTER)
                return "an unknown booster " + info;
            return amount > 0 ? "" : "boosters without an amount";
        }
        // For a hero the extra text is his ID in the shop, and the amount is not looked at.
        if (type == DailyRewardRow::TYPE_CHARACTER) return heroIds.count(info) ? "" : "a hero the shop lacks: " + info;
        return "an unknown type " + type;
    };
    std::vector<DailyRewardRow> daily;
    database->QueryDailyReward(daily);
    // Needed beside the next line, because an empty table would divide evenly too. Ten rows pass
    // both; twelve leave a remainder of 2 and fail.
    EXPECT_GE(daily.size(), 5u);
    EXPECT_EQ(daily.size() % 5, 0u) << "daily rewards come five to a week";
    for (size_t row = 0; row < daily.size(); ++row) {
        // Comparing with an empty string prints the reason itself when a row is refused.
        EXPECT_EQ(knownDaily(daily[row].Type(), daily[row].AdditionalInfo(), daily[row].Amount()), "") << "row " << row;
    }

    // The stand-in's campaign reads and offers a free reward with something in every list.
    const nlohmann::json script = nlohmann::json::parse(
        ReadFile(fs::path(gromble::test::DataDir()) / "StreamingAssets/OnlineLibsStandIn.json"));
    // The campaign is JSON kept as a string inside the script, so it is parsed a second time, by
    // the class that reads it in play.
    const auto campaign =
        GameSettingMgr::GameCampaignSetting::FromJson(script["texts"]["DravikConfig:game"].get<std::string>());
    ASSERT_TRUE(campaign);
    ASSERT_TRUE(campaign->FreeRewards);
    const auto& gifts = *campaign->FreeRewards;
    // The lists are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(gifts.EnergyPacks && gifts.BoosterPacks && gifts.Timers);
    EXPECT_FALSE(gifts.EnergyPacks->empty());
    EXPECT_FALSE(gifts.Timers->empty());
    ASSERT_FALSE(gifts.BoosterPacks->empty());
    for (int32_t medals : *gifts.EnergyPacks) EXPECT_GT(medals, 0);
    for (int32_t minutes : *gifts.Timers) EXPECT_GT(minutes, 0);
    for (const auto& pack : *gifts.BoosterPacks) {
        // These names come from the free rewards' own constants, not from those of the daily rows
        // tested above.
        EXPECT_TRUE(pack.name == FreeRewardMgr::ROCKET_BOOSTER || pack.name == FreeRewardMgr::DOUBLE_MEDALS_BOOSTER)
            << pack.name;
        EXPECT_GT(pack.amount, 0);
    }
    // The campaign may leave daily rewards out; when it has them they must come in whole weeks
    // like the table's.
    if (campaign->DailyReward) {
        EXPECT_GE(campaign->DailyReward->size(), 5u);
        EXPECT_EQ(campaign->DailyReward->size() % 5, 0u);
        for (const auto& row : *campaign->DailyReward) EXPECT_EQ(knownDaily(row.type, row.additionalInfo, row.amount), "");
    }
    // Nothing empties the record during this test, so it covers the queries and the campaign
    // together.
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
