#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/EnemyRewardData.h"
#include "generation/SegmentData.h"
#include "generation/SegmentDifficultRow.h"
#include "generation/SegmentRuleDifficultByTime.h"
#include "generation/SegmentTypeSelector.h"
#include "progression/AchievementRow.h"
#include "progression/DailyRewardRow.h"
#include "progression/MiniMissionRow.h"
#include "progression/ShopMgr.h"

// The one reader of the design tables under "Database/". Each table is one JSON object whose "values" array
// holds the rows, one object per row keyed by column name. The reader keeps nothing: every query reads its table
// again and fills a container the caller owns (without emptying it first) or returns a new object.
//
// The tables ship with the game, so they are not guarded beyond keeping a bad one from taking the game down: a
// missing or malformed table reads as a table without rows, a row whose column holds the wrong kind of value is
// skipped, and a missing column reads as 0 or empty text; each of these is logged.
class GrombleDatabase {
public:
    static constexpr std::string_view ENEMY_REWARDS = "Database/Objects";
    static constexpr std::string_view SEGMENTS = "Database/Segments";
    static constexpr std::string_view DIFFICULTY_BY_TIME = "Database/DifficultyByTime";  // + experience row + 1
    static constexpr std::string_view DEAD_EXPERIENCE = "Database/UserDeadExperience";
    static constexpr std::string_view GROUP_SEGMENTS = "Database/GroupSegmentType";
    static constexpr std::string_view PROBABILITY = "Database/CharacterRescueProbability";
    static constexpr std::string_view SHOP_CHARACTER = "Database/ShopCharacter";
    static constexpr std::string_view GAME_SETTINGS = "Database/GameSetting";
    static constexpr std::string_view DAILY_REWARDS = "Database/DailyReward";
    static constexpr std::string_view MISSIONS = "Database/MiniMissionDes";
    static constexpr std::string_view ACHIEVEMENTS = "Database/AchievementSystem";

    // A table as stored: its rows in table order.
    template <class Row>
    struct Table {
        std::vector<Row> values;
    };

    // Row records, with the table's column names.
    struct EnemyMedalRewardItem {
        std::string Objects;
        std::string Reward;  // a MedalType name, any letter case
        int32_t PercentStart = 0;
        int32_t PercentEnd = 0;
        int32_t Min = 0;
        int32_t Max = 0;
    };
    struct SegmentItem {
        std::string Name;
        int32_t Difficulty = 0;
        int32_t ChallengePoint = 0;
        int32_t Pattern = 0;
        int32_t DeadRequireMin = 0;
        int32_t DeadRequireMax = 0;
        std::string Challenge;
    };
    struct SegmentDifficultRowItem {
        int32_t Time = 0;
        int32_t Difficulty = 0;
        int32_t Speed = 0;
        int32_t Cage = 0;
        int32_t Portal = 0;
    };
    struct UserExpDeadRowItem {
        int32_t NumOfDead = 0;
        std::string Scenario;  // comma list of 1-based type-group numbers
    };
    struct SegmentTypeSelectorItem {
        std::string Loop;  // comma list of segment types
    };
    struct RescueProbability {
        float Probability = 0.0f;
    };
    struct ShopCharacterInfoItem {
        std::string ID;
        int32_t UnlockByDefault = 0;
        int32_t UnlockPrice = 0;
        std::string UnlockType;
    };
    struct GameSettingItem {
        std::string ID;
        std::string Value;
    };
    struct DailyRewardRowItem {
        std::string Type;
        std::string AdditionInfo;
        int32_t Amount = 0;
    };
    struct MiniMissionRowItem {
        std::string ID;  // three characters of prefix, then a RecordElement name
        int32_t No = 0;
        int32_t Amount = 0;
        int32_t Reward = 0;
        std::string Icon;
    };
    struct AchievementRowItem {
        std::string ID;  // three characters of prefix, then a RecordElement name
        std::string Icon;
        int32_t Amount = 0;
        int32_t Reward = 0;
    };

    using EnemyMedalRewardItems = Table<EnemyMedalRewardItem>;
    using SegmentItems = Table<SegmentItem>;
    using SegmentDifficultRowItems = Table<SegmentDifficultRowItem>;
    using UserExpDeadRowItems = Table<UserExpDeadRowItem>;
    using SegmentTypeSelectorItems = Table<SegmentTypeSelectorItem>;
    using RescueProbabilitys = Table<RescueProbability>;
    using ShopCharacterInfoItems = Table<ShopCharacterInfoItem>;
    using GameSettingItems = Table<GameSettingItem>;
    using DailyRewardRowItems = Table<DailyRewardRowItem>;
    using MiniMissionRowItems = Table<MiniMissionRowItem>;
    using AchievementRowItems = Table<AchievementRowItem>;

    // Null once the game is quitting.
    static GrombleDatabase* Instance();
    // Start-up: makes the instance and loads the tables the shop and the game settings keep.
    static void Init();
    // Drops the instance; from then on Instance reads null.
    static void Destroy();
    static void ResetForTests();

    // The kill-roll bands of each enemy kind, appended in table order; a row whose reward kind is unknown is
    // skipped and logged.
    void QueryEnemyReward(std::map<std::string, EnemyRewardData>& rewards) const;
    // The rescue probabilities, appended in table order.
    void QueryCharacterProbability(std::vector<float>& probabilities) const;
    // The endless generator's segments, split into ordinary, surprise and portal ones.
    std::unique_ptr<SegmentData> QuerySegment() const;
    // The experience rows of the endless difficulty curve.
    std::unique_ptr<SegmentRuleDifficultByTime> QueryDifficultyByTime() const;
    // The difficulty rows of experience row index (0-based), in order of play.
    std::vector<SegmentDifficultRow> QueryDifficultyByTime(int32_t index) const;
    // The endless generator's type groups.
    std::unique_ptr<SegmentTypeSelector> QuerySegmentTypeSelector() const;
    // Appends one hero per row, in table order; the fallback price is always 1.
    void QueryCharacterInfo(std::vector<ShopMgr::ShopCharacterInfo>& characters) const;
    // The hero table as stored, its price column included, row for row with QueryCharacterInfo.
    ShopCharacterInfoItems QueryShopCharacterTable() const;
    // Adds each row's ID with its Value, in table order; a repeated ID keeps its first value and is logged.
    void QueryGameSettings(std::map<std::string, std::string>& settings) const;
    void QueryDailyReward(std::vector<DailyRewardRow>& rewards) const;
    // One mission per row, in table order (the save names missions by row index, so no row is dropped: an ID
    // that names no counter gives RecordElement::NONE and is logged).
    void QueryMiniMissionData(std::vector<MiniMissionRow>& missions) const;
    // One achievement per four rows, in table order; a last group of fewer than four rows is dropped and logged.
    void QueryAchievement(std::vector<AchievementRow>& achievements) const;

    static bool IsQuiting;

private:
    GrombleDatabase() = default;
};
