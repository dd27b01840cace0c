// The design tables: one text at every table's path, read by every query.

#include <map>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "generation/GrombleDatabase.h"

// Each table gets the same text, so a query meets data shaped for another table as well as broken
// JSON. Results are not checked: a run fails only by crashing or by a sanitizer's report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer calls this function many times in one process, so the store is made and installed
    // once and then refilled for each input.
    static const std::shared_ptr<engine::ResourceStore> store = [] {
        auto made = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(made);
        return made;
    }();
    const std::string text(gromble::fuzz::Text(data, size));
    // The last path is spelled out as a string_view because a braced list in a range-for needs
    // elements of one type.
    for (std::string_view path : {GrombleDatabase::ENEMY_REWARDS, GrombleDatabase::SEGMENTS,
                                  GrombleDatabase::DEAD_EXPERIENCE, GrombleDatabase::GROUP_SEGMENTS,
                                  GrombleDatabase::PROBABILITY, GrombleDatabase::SHOP_CHARACTER,
                                  GrombleDatabase::GAME_SETTINGS, GrombleDatabase::DAILY_REWARDS,
                                  GrombleDatabase::MISSIONS, GrombleDatabase::ACHIEVEMENTS,
                                  std::string_view("Database/DifficultyByTime1")}) {
        store->Put(std::string(path) + ".json", text);
    }

    const GrombleDatabase& database = *GrombleDatabase::Instance();
    std::map<std::string, EnemyRewardData> rewards;
    database.QueryEnemyReward(rewards);
    std::vector<float> probabilities;
    database.QueryCharacterProbability(probabilities);
    database.QuerySegment();
    database.QueryDifficultyByTime();
    // The overload with an argument is queried as well, with 0.
    database.QueryDifficultyByTime(0);
    database.QuerySegmentTypeSelector();
    std::vector<ShopMgr::ShopCharacterInfo> characters;
    database.QueryCharacterInfo(characters);
    std::map<std::string, std::string> settings;
    database.QueryGameSettings(settings);
    std::vector<DailyRewardRow> daily;
    database.QueryDailyReward(daily);
    std::vector<MiniMissionRow> missions;
    database.QueryMiniMissionData(missions);
    std::vector<AchievementRow> achievements;
    database.QueryAchievement(achievements);
    // The fuzzer expects 0 for an input that was handled, whether or not it held usable tables.
    return 0;
}
