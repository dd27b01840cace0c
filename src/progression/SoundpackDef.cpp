/*
 * Turns parsed JSON assets into the sound definition structs and the clip list of a sound pack.
 * Each definition's FromJson makes a fresh object and runs READ on its members; the member's
 * declared type picks the Read overload, and so the JSON shape that is accepted. READ relies on
 * locals named json and def, and renaming a member also renames the key the assets must use. Bad
 * data leaves by exception, so a half-filled definition is never returned.
 */
#include "progression/SoundpackDef.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using SoundInfo = SoundDefine::SoundInfo;
using SoundInfoList = SoundDefine::SoundInfoList;

// A missing key and an explicit null both leave the target at its default; the end() test must
// come first, because the iterator may not be dereferenced otherwise.
void Read(const nlohmann::json& json, const char* key, SoundInfo& into) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    if (!found->is_object()) throw std::runtime_error(std::string(key) + " is not a sound");
    into = SoundInfo::FromJson(*found);
}

// Appends to the target, which is empty here because each FromJson starts from a new definition.
// An empty array gives an empty list.
void Read(const nlohmann::json& json, const char* key, SoundInfoList& into) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    if (!found->is_array()) throw std::runtime_error(std::string(key) + " is not a list of sounds");
    for (const auto& entry : *found) {
        // Null is accepted for the whole list but not inside it: [null] throws, while a null
        // member just leaves the list empty.
        if (!entry.is_object()) throw std::runtime_error(std::string(key) + " holds something that is not a sound");
        into.push_back(SoundInfo::FromJson(entry));
    }
}

// A value that is not a string makes get throw the library's own type error, which does not name
// the key as the other overloads do.
void Read(const nlohmann::json& json, const char* key, std::string& into) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    into = found->get<std::string>();
}

// Expands to one Read per member, so the member list is written once and the JSON key is the member's name.
#define READ(member) Read(json, #member, def->member)

}  // namespace

std::shared_ptr<CharacterSoundpackDef> CharacterSoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<CharacterSoundpackDef>();
    READ(m_name);
    READ(footStep_desert);
    READ(footStep_jungle);
    READ(footStep_spaceship);
    READ(shoot);
    READ(impactWeaponHitObstacle);
    READ(jump);
    READ(doubleJump);
    READ(landing);
    READ(die);
    READ(revive);
    READ(dash);
    READ(laugh);
    READ(angry);
    READ(surprise);
    READ(beRescued);
    return def;
}

// Single sounds and lists are mixed here: downAttackSmall and impactHitLasers need arrays even for
// one sound, and an array given for impactHitSpike throws "impactHitSpike is not a sound".
std::shared_ptr<CharacterSharedSoundpackDef> CharacterSharedSoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<CharacterSharedSoundpackDef>();
    READ(enterPortal);
    READ(enterPortalTransition);
    READ(impactHitObstacle);
    READ(shieldHitObstacle);
    READ(shieldHitEnemy);
    READ(downAttackLand);
    READ(downAttackWhoosh);
    READ(downAttackSmall);
    READ(mcRescue);
    READ(mcFallWater);
    READ(impactHitLasers);
    READ(impactHitSpike);
    return def;
}

std::shared_ptr<EnemySoundpackDef> EnemySoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<EnemySoundpackDef>();
    READ(enemyDie);
    READ(fatEnemyDie);
    READ(bigEnemyDie);
    READ(hopEnemyDie);
    READ(ufoEnemyDie);
    READ(ufoEnemyLoop);
    return def;
}

std::shared_ptr<EnvironmentSoundpackDef> EnvironmentSoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<EnvironmentSoundpackDef>();
    READ(m_name);
    // Read by hand, since no Read overload takes the enum. Absent or null keeps NONE; a value the
    // parser rejects fails the load instead of falling back to NONE.
    if (const auto type = json.find("type"); type != json.end() && !type->is_null()) {
        if (!SoundDefine::ParseEnvironmentType(*type, def->type)) {
            throw std::runtime_error("type is not an environment type");
        }
    }
    READ(music);
    READ(loseMusic);
    READ(ambience);
    READ(playerFallHole);
    READ(crateSpecialExplode);
    return def;
}

std::shared_ptr<EnvironmentSharedSoundpackDef> EnvironmentSharedSoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<EnvironmentSharedSoundpackDef>();
    READ(helicopter);
    READ(mainmenu);
    READ(storyBGM);
    return def;
}

std::shared_ptr<SceneNodeSoundpackDef> SceneNodeSoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<SceneNodeSoundpackDef>();
    READ(medalCollected);
    READ(magnetCollected);
    READ(shieldCollected);
    READ(airstrikeCollected);
    READ(airstrikeFalling);
    READ(frenzyCollected);
    READ(megaCashCollected);
    READ(explosion);
    READ(boulderSmallFall);
    READ(boulderSmallScroll);
    READ(obstacleFlying);
    READ(bigMedalCollected);
    READ(ufoStart);
    READ(ufoLoop);
    READ(ufoEnd);
    READ(crateExplode);
    READ(sandbagExplode);
    READ(skullExplode);
    READ(treestumpExplode);
    READ(boulderBigFall);
    READ(boulderBigScrollWater);
    READ(boulderBigRoll);
    READ(firework);
    return def;
}

// Every member here is a single sound, so an array under any of these keys is rejected.
std::shared_ptr<UISoundpackDef> UISoundpackDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<UISoundpackDef>();
    READ(buttonClick);
    READ(pauseClick);
    READ(unpauseClick);
    READ(startActionPhase);
    READ(endActionPhase);
    READ(mainMenuMusic);
    READ(countDown);
    READ(countDown_unPause);
    READ(powerbarFull);
    READ(powerUpHelicopter);
    READ(buyItem);
    READ(claim);
    READ(objectiveCompleteIn);
    READ(objectiveCompleteOut);
    READ(objectiveStartAP);
    READ(popup);
    READ(back);
    READ(confirm);
    READ(rescueBanner);
    READ(rescueLight);
    READ(newRecordIn);
    READ(newRecordOut);
    READ(debrief);
    READ(tutorialCheckmark);
    READ(goo);
    READ(error);
    return def;
}

std::shared_ptr<SoundDataPack> SoundDataPack::FromJson(const nlohmann::json& json) {
    auto pack = std::make_shared<SoundDataPack>();
    // The empty default applies only when the key is absent; unlike the Read helpers, a null
    // basePath throws.
    pack->basePath = json.value("basePath", std::string());
    if (const auto names = json.find("names"); names != json.end() && !names->is_null()) {
        if (!names->is_array()) throw std::runtime_error("names is not a list of clip paths");
        // File order and duplicates are kept, and an entry that is not a string throws.
        for (const auto& name : *names) pack->names.push_back(name.get<std::string>());
    }
    return pack;
}
