#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// The vocabulary of the game's sounds: what one sound entry says, and the ids each family of play operations
// takes. The numbers are stable: templates and design data store them.
struct SoundDefine {
    // One game sound: which clip (by file name, the key of the sound library) and how it plays.
    struct SoundInfo {
        std::string name;
        bool loop = false;
        bool pitch = false;  // plays at a slightly random pitch, so repeats do not sound mechanical

        // {"name": "...", "loop": false, "pitch": false}; missing members take their defaults.
        static SoundInfo FromJson(const nlohmann::json& json);
    };
    using SoundInfoList = std::vector<SoundInfo>;

    enum class GroupName {
        SFX = 0, UI = 1, PlayerFootstep = 2, PlayerShooting = 3, PlayerJump = 4, PlayerJump2nd = 5,
        PlayerLanding = 6, PlayerFallHole = 7, PlayerDie = 8, PlayerRevive = 9, ShieldHit = 10,
        WeaponHitObstacle = 11, LoseMusic = 12, EnemyDie = 13, RollingWheel = 14, FlyingRocket = 15,
        CollectedCoin = 16, CollectedBooster = 17, Explosion = 18, SFX3D = 19, MaxVolumeSFX = 20, Facial = 21,
        UseMusicMixer = 22,
    };

    enum class UI {
        CLICK_BUTTON = 0, PAUSE = 1, UNPAUSE = 2, START_AP = 3, END_AP = 4, COUNTDOWN = 5, POWERBAR_READY = 6,
        POWERUP_HELICOPTER = 7, BUY_ITEM = 8, CLAIM = 9, OBJECTIVE_COMPLETE_IN = 10, OBJECTIVE_COMPLETE_OUT = 11,
        COUNTDOWN_UNPAUSE = 12, POPUP = 13, OBJECTIVE_START_AP = 14, BACK = 15, CONFIRM = 16, RESCUE_BANNER = 17,
        RESCUE_LIGHT = 18, NONE = 19, NEW_RECORD_IN = 20, NEW_RECORD_OUT = 21, DEBRIEF = 22,
        TUTORIAL_CHECKMARK = 23, GOO = 24, ERROR = 25,
    };

    enum class SCENENODE {
        COLLECTED_MEDAL = 0, COLLECTED_BIG_MEDAL = 1, COLLECTED_MAGNET = 2, COLLECTED_SHIELD = 3,
        COLLECTED_MEGACASH = 4, EXPLOSION = 5, EXPLOSION_SLAM = 6, BOULDER_SMALL_FALL = 7,
        BOULDER_SMALL_SCROLL = 8, OBSTACLE_FLYING = 9, CRATE_EXPLODE = 10, SANDBAG_EXPLODE = 11,
        SKULL_EXPLODE = 12, TREESTUMP_EXPLODE = 13, NONE = 14, COLLECTED_AIRSTRIKE = 15, AIRSTRIKE_FALLING = 16,
        UFO_START = 17, UFO_LOOP = 18, UFO_END = 19, BOULDER_BIG_FALL = 20, BOULDER_BIG_SCROLL_WATER = 21,
        COLLECTED_FRENZY = 22, FIREWORK = 23, BOULDER_BIG_SCROLL = 24, HIT_LASER = 25,
    };

    enum class CHARACTER {
        FOOTSTEP = 0, SHOOT = 1, WEAPON_HIT_OBSTACLE = 2, JUMP = 3, DOUBLE_JUMP = 4, LANDING = 5, DIE = 6,
        REVIVE = 7, DASH = 8, SLAM = 9, BE_RESCUED = 10, LAUGH = 11, ANGRY = 12, SUPRISE = 13,
    };

    enum class CHARACTER_SHARED {
        ENTER_POTAL = 0, IMPACT_HIT_OBSTACLE = 1, SHIELD_HIT_OBSTACLE = 2, SHIELD_HIT_ENEMY = 3,
        DOWN_ATTACK_WHOOSE = 4, DOWN_ATTACK_LAND = 5, DOWN_ATTACK_SMALL = 6, MC_RESCUE = 7, MC_FALL_WATER = 8,
        ENTER_PORTAL_TRANSITION = 9, IMPACT_HIT_LASER = 10, IMPACT_HIT_SPIKE = 11,
    };

    enum class ENEMY { DIE = 0, BIG_ENEMY_DIE = 1, FAT_ENEMY_DIE = 2, HOP_ENEMY_DIE = 3, UFO_ENEMY_DIE = 4, UFO_ENEMY_LOOP = 5 };

    enum class ENVIRONMENT { CRATE_EXPLODE = 0, SPECIAL_CRATE_EXPLODE = 1, FALL_HOLE = 2 };

    enum class ENVIRONMENT_TYPE { NONE = 0, DESERT = 1, JUNGLE = 2, SPACESHIP = 3 };

    enum class ENVIRONMENT_SHARED { MAIN_MENU = 0, HELICOPTER = 1, STORY_BGM = 2 };

    // The id's own name ("CLICK_BUTTON"), or its number for a value outside the enumeration: log lines name ids.
    static std::string NameOf(UI id);
    static std::string NameOf(SCENENODE id);
    static std::string NameOf(CHARACTER id);
    static std::string NameOf(CHARACTER_SHARED id);
    static std::string NameOf(ENEMY id);
    static std::string NameOf(ENVIRONMENT id);
    static std::string NameOf(ENVIRONMENT_TYPE id);

    // "DESERT" or its number; false for anything else.
    static bool ParseEnvironmentType(const nlohmann::json& value, ENVIRONMENT_TYPE& type);
};
