#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "progression/SoundDefine.h"

// The sound definition assets: which clip every game sound uses. Each is a JSON asset whose members carry the
// field names below; a single sound is a SoundInfo object, a list is an array of them from which one is picked
// at random when played. A member left out is an empty sound (plays nothing); a member of the wrong kind makes
// the asset fail to load, so broken data shows in the data check rather than as a silent game.

struct CharacterSoundpackDef {
    static constexpr std::string_view TYPE_NAME = "CharacterSoundpackDef";
    static std::shared_ptr<CharacterSoundpackDef> FromJson(const nlohmann::json& json);

    std::string m_name;  // the hero's name
    SoundDefine::SoundInfoList footStep_desert, footStep_jungle, footStep_spaceship, shoot;
    SoundDefine::SoundInfo impactWeaponHitObstacle, jump, doubleJump, landing, die, revive, dash;
    SoundDefine::SoundInfoList laugh, angry;
    SoundDefine::SoundInfo surprise, beRescued;
};

struct CharacterSharedSoundpackDef {
    static constexpr std::string_view TYPE_NAME = "CharacterSharedSoundpackDef";
    static std::shared_ptr<CharacterSharedSoundpackDef> FromJson(const nlohmann::json& json);

    SoundDefine::SoundInfo enterPortal, enterPortalTransition, impactHitObstacle, shieldHitObstacle,
        shieldHitEnemy, downAttackLand, downAttackWhoosh;
    SoundDefine::SoundInfoList downAttackSmall;
    SoundDefine::SoundInfo mcRescue, mcFallWater;
    SoundDefine::SoundInfoList impactHitLasers;
    SoundDefine::SoundInfo impactHitSpike;
};

struct EnemySoundpackDef {
    static constexpr std::string_view TYPE_NAME = "EnemySoundpackDef";
    static std::shared_ptr<EnemySoundpackDef> FromJson(const nlohmann::json& json);

    SoundDefine::SoundInfoList enemyDie, fatEnemyDie, bigEnemyDie, hopEnemyDie;
    SoundDefine::SoundInfo ufoEnemyDie, ufoEnemyLoop;
};

struct EnvironmentSoundpackDef {
    static constexpr std::string_view TYPE_NAME = "EnvironmentSoundpackDef";
    static std::shared_ptr<EnvironmentSoundpackDef> FromJson(const nlohmann::json& json);

    std::string m_name;  // the environment's name
    SoundDefine::ENVIRONMENT_TYPE type = SoundDefine::ENVIRONMENT_TYPE::NONE;  // "DESERT" or its number
    SoundDefine::SoundInfo music, loseMusic, ambience, playerFallHole;
    SoundDefine::SoundInfoList crateSpecialExplode;
};

struct EnvironmentSharedSoundpackDef {
    static constexpr std::string_view TYPE_NAME = "EnvironmentSharedSoundpackDef";
    static std::shared_ptr<EnvironmentSharedSoundpackDef> FromJson(const nlohmann::json& json);

    SoundDefine::SoundInfo helicopter, mainmenu, storyBGM;
};

struct SceneNodeSoundpackDef {
    static constexpr std::string_view TYPE_NAME = "SceneNodeSoundpackDef";
    static std::shared_ptr<SceneNodeSoundpackDef> FromJson(const nlohmann::json& json);

    SoundDefine::SoundInfoList medalCollected;
    SoundDefine::SoundInfo magnetCollected, shieldCollected, airstrikeCollected;
    SoundDefine::SoundInfoList airstrikeFalling;
    SoundDefine::SoundInfo frenzyCollected, megaCashCollected;
    SoundDefine::SoundInfoList explosion, boulderSmallFall, boulderSmallScroll, obstacleFlying, bigMedalCollected;
    SoundDefine::SoundInfo ufoStart, ufoLoop, ufoEnd;
    SoundDefine::SoundInfoList crateExplode, sandbagExplode, skullExplode, treestumpExplode, boulderBigFall,
        boulderBigScrollWater, boulderBigRoll;
    SoundDefine::SoundInfo firework;
};

struct UISoundpackDef {
    static constexpr std::string_view TYPE_NAME = "UISoundpackDef";
    static std::shared_ptr<UISoundpackDef> FromJson(const nlohmann::json& json);

    SoundDefine::SoundInfo buttonClick, pauseClick, unpauseClick, startActionPhase, endActionPhase, mainMenuMusic,
        countDown, countDown_unPause, powerbarFull, powerUpHelicopter, buyItem, claim, objectiveCompleteIn,
        objectiveCompleteOut, objectiveStartAP, popup, back, confirm, rescueBanner, rescueLight, newRecordIn,
        newRecordOut, debrief, tutorialCheckmark, goo, error;
};

// A sound pack: the clips a part of the game needs, loaded and released together. Clip paths are relative to
// "Audios/" + basePath.
struct SoundDataPack {
    static constexpr std::string_view TYPE_NAME = "SoundDataPack";
    static std::shared_ptr<SoundDataPack> FromJson(const nlohmann::json& json);

    std::string basePath;
    std::vector<std::string> names;
};
