/*
 * Turns the JSON design tables into the objects the game plays with. A query calls ReadTable,
 * which loads the document and hands each row to the ReadRow overload for its record type; ReadRow
 * fills the record through Column, and numbers pass the range check in Number. Errors in a row
 * travel up as exceptions and stop in ReadTable, so the queries see only rows that were read
 * whole. The queries then convert text such as comma lists and counter keys. The shared state is
 * the single instance in Slot and the IsQuiting flag, which decides whether Instance may make one.
 */
#include "generation/GrombleDatabase.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "actors/MedalType.h"
#include "progression/GameSettingMgr.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "progression/RecordElement.h"

bool GrombleDatabase::IsQuiting = false;

namespace {

using json = nlohmann::json;
using Database = GrombleDatabase;

// Holds the one instance in a function static, made on first use, so Instance, Destroy and
// ResetForTests work on the same pointer.
std::unique_ptr<GrombleDatabase>& Slot() {
    static std::unique_ptr<GrombleDatabase> instance;
    return instance;
}

void LogError(const std::string& line) { engine::Log::Error("[GrombleDatabase] " + line); }

// A number must fit the field it is read into: json's own conversion would wrap it silently (1e300 reads as
// -2147483648, 4294967297 as 1).
template <class T>
T Number(const json& value, const char* key) {
    using Limits = std::numeric_limits<T>;
    // Stays true for values that are not numbers, leaving the conversion at the end to throw its
    // own type error.
    bool fits = true;
    if constexpr (std::is_floating_point_v<T>) {
        // Every whole number fits a float's range; a double may not.
        if (value.is_number_float()) {
            // The check is made in double, before narrowing: 1e300 is finite here but above the
            // largest float, so it is refused.
            const double number = value.get<double>();
            fits = std::isfinite(number) && std::fabs(number) <= static_cast<double>(Limits::max());
        }
    } else if (value.is_number_unsigned()) {
        // Unsigned values are tested first because json also counts them as integers, and one
        // above the int64_t range would wrap in the next branch. For an int32_t field, 4294967297
        // is greater than 2147483647 and is refused.
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        fits = number >= static_cast<int64_t>(Limits::lowest()) && number <= static_cast<int64_t>(Limits::max());
    } else if (value.is_number_float()) {
        // For an int32_t field 2.9 passes and is later cut to 2, while 3e9 is refused.
        const double number = value.get<double>();
        // Fractions of whole-number fields are cut off as before; only the range is checked.
        fits = std::isfinite(number) && number >= static_cast<double>(Limits::lowest()) &&
               number <= static_cast<double>(Limits::max());
    }
    if (!fits) {
        // Caught in ReadTable, which logs this text with the table's path and drops the row.
        throw std::out_of_range(std::string("column \"") + key + "\" holds " + value.dump() + ", outside its range");
    }
    return value.get<T>();  // text, lists and objects throw here
}

// A column that is there must hold the column's kind of value (json throws otherwise); one that is not there
// keeps the field's default.
template <class T>
void Column(const json& row, const char* key, T& field) {
    // A key that is present but holds null does not count as missing: its conversion throws and
    // the row is lost.
    const auto found = row.find(key);
    if (found == row.end()) return;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // Flags are kept out of this branch because a numeric range means nothing for them; they
        // and text use json's own conversion.
        field = Number<T>(*found, key);
    } else {
        field = found->get<T>();
    }
}

// The overloads are chosen by record type, and the key text must match the table's column names
// exactly. They have to stay above ReadTable: the template finds only overloads declared before
// it, so one added further down would not be seen.
void ReadRow(const json& row, Database::EnemyMedalRewardItem& item) {
    Column(row, "Objects", item.Objects);
    Column(row, "Reward", item.Reward);
    Column(row, "PercentStart", item.PercentStart);
    Column(row, "PercentEnd", item.PercentEnd);
    Column(row, "Min", item.Min);
    Column(row, "Max", item.Max);
}
void ReadRow(const json& row, Database::SegmentItem& item) {
    Column(row, "Name", item.Name);
    Column(row, "Difficulty", item.Difficulty);
    Column(row, "ChallengePoint", item.ChallengePoint);
    Column(row, "Pattern", item.Pattern);
    Column(row, "DeadRequireMin", item.DeadRequireMin);
    Column(row, "DeadRequireMax", item.DeadRequireMax);
    Column(row, "Challenge", item.Challenge);
}
void ReadRow(const json& row, Database::SegmentDifficultRowItem& item) {
    Column(row, "Time", item.Time);
    Column(row, "Difficulty", item.Difficulty);
    Column(row, "Speed", item.Speed);
    Column(row, "Cage", item.Cage);
    Column(row, "Portal", item.Portal);
}
void ReadRow(const json& row, Database::UserExpDeadRowItem& item) {
    Column(row, "NumOfDead", item.NumOfDead);
    Column(row, "Scenario", item.Scenario);
}
void ReadRow(const json& row, Database::SegmentTypeSelectorItem& item) { Column(row, "Loop", item.Loop); }
void ReadRow(const json& row, Database::RescueProbability& item) { Column(row, "Probability", item.Probability); }
void ReadRow(const json& row, Database::ShopCharacterInfoItem& item) {
    Column(row, "ID", item.ID);
    Column(row, "UnlockByDefault", item.UnlockByDefault);
    Column(row, "UnlockPrice", item.UnlockPrice);
    Column(row, "UnlockType", item.UnlockType);
}
void ReadRow(const json& row, Database::GameSettingItem& item) {
    Column(row, "ID", item.ID);
    Column(row, "Value", item.Value);
}
void ReadRow(const json& row, Database::DailyRewardRowItem& item) {
    Column(row, "Type", item.Type);
    Column(row, "AdditionInfo", item.AdditionInfo);
    Column(row, "Amount", item.Amount);
}
void ReadRow(const json& row, Database::MiniMissionRowItem& item) {
    Column(row, "ID", item.ID);
    Column(row, "No", item.No);
    Column(row, "Amount", item.Amount);
    Column(row, "Reward", item.Reward);
    Column(row, "Icon", item.Icon);
}
void ReadRow(const json& row, Database::AchievementRowItem& item) {
    Column(row, "ID", item.ID);
    Column(row, "Icon", item.Icon);
    Column(row, "Amount", item.Amount);
    Column(row, "Reward", item.Reward);
}

// The table at path, read afresh: the cached document is let go at once, since a table is read once per (re)build
// of its manager's list and a designer's edit must show on the next read.
template <class Row>
Database::Table<Row> ReadTable(std::string_view path, bool logText = false) {
    Database::Table<Row> table;
    const std::shared_ptr<const json> document = engine::Resources::LoadJson(path, "");
    // Only the cache entry is given up; the shared pointer above keeps the document alive while
    // its rows are read.
    engine::Resources::Release(path);
    if (!document) {
        LogError("Missing or unreadable design table " + std::string(path));
        return table;
    }
    if (logText) engine::Log::Info("[GrombleDatabase] " + std::string(path) + " " + document->dump());
    // A document that is not an object uses end() as its "not found" mark, so one test below
    // covers a wrong root, a missing key and a value that is no array.
    const auto values = document->is_object() ? document->find("values") : document->end();
    if (values == document->end() || !values->is_array()) {
        LogError("Design table " + std::string(path) + " has no \"values\" array");
        return table;
    }
    for (const json& row : *values) {
        // Made anew for each row, so a missing column gets the record's default and not the value
        // of the row before.
        Row item;
        try {
            if (!row.is_object()) throw std::invalid_argument("a row is not an object");
            ReadRow(row, item);
        } catch (const std::exception& error) {
            // One bad row must not empty the whole table.
            LogError("Bad row in " + std::string(path) + ": " + error.what());
            continue;
        }
        table.values.push_back(std::move(item));
    }
    return table;
}

// Reads a whole piece as a decimal number, allowing spaces and tabs only around it. " 3 " gives 3,
// while "3x", "+3", an empty piece and a number too large for int32_t give no value.
std::optional<int32_t> ParseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test is what refuses "3x": from_chars itself succeeds there and stops at the x.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Keeps empty pieces, so "1,,2" gives three and an empty text gives one. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

// The counter a mission or achievement key names after its three-character prefix ("MM_ENEMY_KILL").
RecordElement CounterOf(const std::string& id) {
    // The length is tested before substr, which throws when the start lies past the end.
    // "MM_ENEMY_KILL" is looked up as "ENEMY_KILL"; a key shorter than three characters gives
    // NONE.
    RecordElement counter = RecordElement::NONE;
    if (id.size() < 3 || !TryParseRecordElement(std::string_view(id).substr(3), counter)) {
        LogError("No counter is named by " + id);
    }
    return counter;
}

}  // namespace

GrombleDatabase* GrombleDatabase::Instance() {
    if (IsQuiting) return nullptr;
    std::unique_ptr<GrombleDatabase>& instance = Slot();
    // The constructor is private, so make_unique could not call it; a member function can use new.
    if (!instance) instance.reset(new GrombleDatabase());
    return instance.get();
}

void GrombleDatabase::Init() {
    // This call also makes the instance if there is none yet. While quitting there is nothing to
    // load from, so both managers are left alone.
    if (Instance() == nullptr) return;
    // The shop first: the run's hero order and the save's starting heroes come from it.
    ShopMgr::Instance().Load();
    GameSettingMgr::Instance().Load();
}

void GrombleDatabase::Destroy() {
    Slot().reset();
    // Without the flag, the next Instance call would simply build a new reader. Pointers taken
    // from Instance earlier are dangling after this.
    IsQuiting = true;
}

// Undoes the quitting state as well, so the next Instance call starts with a new reader.
void GrombleDatabase::ResetForTests() {
    Slot().reset();
    IsQuiting = false;
}

void GrombleDatabase::QueryEnemyReward(std::map<std::string, EnemyRewardData>& rewards) const {
    // The loop's reference to the values member keeps the whole temporary table alive until the
    // loop ends; the other queries rely on this too.
    for (const EnemyMedalRewardItem& item : ReadTable<EnemyMedalRewardItem>(ENEMY_REWARDS).values) {
        MedalType type;
        if (!TryParseMedalType(item.Reward, type)) {
            LogError("Can't Parse reward type:" + item.Reward);
            continue;
        }
        // Indexing makes the enemy's entry on its first good row. As the reward kind is parsed
        // before this, an enemy with only unknown kinds gets no entry.
        rewards[item.Objects].data.emplace_back(item.PercentStart, item.PercentEnd, type, item.Min, item.Max);
    }
}

void GrombleDatabase::QueryCharacterProbability(std::vector<float>& probabilities) const {
    for (const RescueProbability& item : ReadTable<RescueProbability>(PROBABILITY).values) {
        probabilities.push_back(item.Probability);
    }
}

std::unique_ptr<SegmentData> GrombleDatabase::QuerySegment() const {
    // Each list keeps table order, and a segment goes into at most one of them.
    std::vector<Segment> challenge, wow, portal;
    for (const SegmentItem& item : ReadTable<SegmentItem>(SEGMENTS).values) {
        // Filled by position, so this order must follow the members of Segment. The Challenge tag
        // is not stored; it only picks the list below.
        Segment segment{item.Name,        item.Difficulty,     item.ChallengePoint,
                        item.Pattern,     item.DeadRequireMin, item.DeadRequireMax};
        // Designers tag variants of ordinary segments "Special..."; anything unknown is left out of the run.
        if (item.Challenge == "Challenge" || item.Challenge.find("Special") != std::string::npos) {
            // "Special" may stand anywhere in the tag and is tested before the exact names, so a
            // tag such as "WowSpecial" lands here and not among the wow segments.
            challenge.push_back(std::move(segment));
        } else if (item.Challenge == "Wow") {
            wow.push_back(std::move(segment));
        } else if (item.Challenge == "Portal") {
            portal.push_back(std::move(segment));
        }
    }
    return std::make_unique<SegmentData>(std::move(challenge), std::move(wow), std::move(portal));
}

// Every piece of a Scenario gives one entry, read or not: "2,x,3" becomes {2, 1, 3}, and an empty
// text becomes {1}.
std::unique_ptr<SegmentRuleDifficultByTime> GrombleDatabase::QueryDifficultyByTime() const {
    std::vector<UserExpDeadRow> experience;
    for (const UserExpDeadRowItem& item : ReadTable<UserExpDeadRowItem>(DEAD_EXPERIENCE).values) {
        UserExpDeadRow row{item.NumOfDead, {}};
        // A group number that does not read falls back to the first group rather than losing its place.
        for (std::string_view piece : SplitAtCommas(item.Scenario)) row.ValidSegmentType.push_back(ParseInt(piece).value_or(1));
        experience.push_back(std::move(row));
    }
    return std::make_unique<SegmentRuleDifficultByTime>(std::move(experience));
}

std::vector<SegmentDifficultRow> GrombleDatabase::QueryDifficultyByTime(int32_t index) const {
    std::vector<SegmentDifficultRow> rows;
    // Table names count from 1, so index 0 reads "Database/DifficultyByTime1". The sum is made in
    // 64 bits because adding 1 to the largest int32_t would overflow.
    const std::string path = std::string(DIFFICULTY_BY_TIME) + std::to_string(static_cast<int64_t>(index) + 1);
    for (const SegmentDifficultRowItem& item : ReadTable<SegmentDifficultRowItem>(path).values) {
        rows.push_back({item.Time, item.Difficulty, item.Speed, item.Cage, item.Portal});
    }
    return rows;
}

std::unique_ptr<SegmentTypeSelector> GrombleDatabase::QuerySegmentTypeSelector() const {
    std::vector<std::vector<int32_t>> groups;
    for (const SegmentTypeSelectorItem& item : ReadTable<SegmentTypeSelectorItem>(GROUP_SEGMENTS).values) {
        std::vector<int32_t> group;
        for (std::string_view piece : SplitAtCommas(item.Loop)) {
            const std::optional<int32_t> type = ParseInt(piece);
            // The list ends at the first piece that is no number, unlike in the Scenario lists:
            // "1,2,x,3" gives {1, 2}, and a trailing comma does no harm.
            if (!type) break;
            group.push_back(*type);
        }
        // A row whose first piece does not read adds no group, so the selector is never handed an
        // empty one from here.
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return std::make_unique<SegmentTypeSelector>(std::move(groups));
}

void GrombleDatabase::QueryCharacterInfo(std::vector<ShopMgr::ShopCharacterInfo>& characters) const {
    // The true flag writes the table's text to the log on this read; QueryShopCharacterTable reads
    // the same table without it.
    for (const ShopCharacterInfoItem& item : ReadTable<ShopCharacterInfoItem>(SHOP_CHARACTER, true).values) {
        characters.push_back({item.ID, 1, item.UnlockByDefault != 0, item.UnlockType});
    }
}

GrombleDatabase::ShopCharacterInfoItems GrombleDatabase::QueryShopCharacterTable() const {
    return ReadTable<ShopCharacterInfoItem>(SHOP_CHARACTER);
}

void GrombleDatabase::QueryGameSettings(std::map<std::string, std::string>& settings) const {
    for (const GameSettingItem& item : ReadTable<GameSettingItem>(GAME_SETTINGS).values) {
        // emplace leaves an existing entry as it is, so an ID already in the caller's map before
        // the call also wins over the table and is logged.
        if (!settings.emplace(item.ID, item.Value).second) LogError("Game setting " + item.ID + " is set twice");
    }
}

void GrombleDatabase::QueryDailyReward(std::vector<DailyRewardRow>& rewards) const {
    for (const DailyRewardRowItem& item : ReadTable<DailyRewardRowItem>(DAILY_REWARDS).values) {
        // The values go on as stored: Type stays text here and is not checked against known kinds.
        rewards.emplace_back(item.Type, item.AdditionInfo, item.Amount);
    }
}

void GrombleDatabase::QueryMiniMissionData(std::vector<MiniMissionRow>& missions) const {
    for (const MiniMissionRowItem& item : ReadTable<MiniMissionRowItem>(MISSIONS).values) {
        // The full ID is passed along with the counter made from it, so the mission keeps its key
        // even when no counter matches.
        missions.emplace_back(CounterOf(item.ID), item.No, item.ID, item.Amount, item.Reward, item.Icon);
    }
}

void GrombleDatabase::QueryAchievement(std::vector<AchievementRow>& achievements) const {
    // Read into a list first, because stages are taken in groups by index.
    const std::vector<AchievementRowItem> rows = ReadTable<AchievementRowItem>(ACHIEVEMENTS).values;
    constexpr size_t STAGES = AchievementRow::NUM_STAGE;
    for (size_t first = 0; first < rows.size(); first += STAGES) {
        // The subtraction cannot wrap, as first is below the size here. With four stages and ten
        // rows, groups start at 0 and 4; at 8 only two rows are left, so the loop ends.
        if (rows.size() - first < STAGES) {
            LogError("Achievement " + rows[first].ID + " has fewer than four stages; left out");
            break;
        }
        std::vector<int32_t> amounts, rewards;
        for (size_t stage = first; stage < first + STAGES; ++stage) {
            amounts.push_back(rows[stage].Amount);
            rewards.push_back(rows[stage].Reward);
        }
        // The counter and icon come from the group's first row; the later rows add only their
        // amounts and rewards, in stage order.
        achievements.emplace_back(CounterOf(rows[first].ID), rows[first].Icon, amounts, rewards);
    }
}
