/*
 * Gives the columns of a design table by its name, and turns a column's kind into SQL or into
 * words. LayoutOf walks one fixed list, compares the last part of each entry's path with the name,
 * and returns a copy of the matching columns. One entry stands for a whole family of numbered
 * tables, so it is matched by prefix and number instead of by equality.
 */
#include "design-db/DesignTables.h"

#include <algorithm>
#include <array>

#include "generation/GrombleDatabase.h"

namespace designdb {
namespace {

constexpr Kind I = Kind::INTEGER;
constexpr Kind F = Kind::FLOAT;
constexpr Kind S = Kind::TEXT;

// Holds a view of the path, not a copy, so the text behind it must live as long as the list.
struct Known {
    std::string_view path;  // the game's resource path of the table
    std::vector<Column> columns;
};

// Built on the first call and kept until the program ends, so the references and views taken from
// it stay valid.
const std::vector<Known>& Tables() {
    static const std::vector<Known> tables = {
        {GrombleDatabase::ENEMY_REWARDS,
         {{"Objects", S}, {"Reward", S}, {"PercentStart", I}, {"PercentEnd", I}, {"Min", I}, {"Max", I}}},
        {GrombleDatabase::SEGMENTS,
         {{"Name", S}, {"Difficulty", I}, {"ChallengePoint", I}, {"Pattern", I}, {"DeadRequireMin", I},
          {"DeadRequireMax", I}, {"Challenge", S}}},
        {GrombleDatabase::DIFFICULTY_BY_TIME,
         {{"Time", I}, {"Difficulty", I}, {"Speed", I}, {"Cage", I}, {"Portal", I}}},
        {GrombleDatabase::DEAD_EXPERIENCE, {{"NumOfDead", I}, {"Scenario", S}}},
        {GrombleDatabase::GROUP_SEGMENTS, {{"Loop", S}}},
        {GrombleDatabase::PROBABILITY, {{"Probability", F}}},
        {GrombleDatabase::SHOP_CHARACTER, {{"ID", S}, {"UnlockByDefault", I}, {"UnlockPrice", I}, {"UnlockType", S}}},
        {GrombleDatabase::GAME_SETTINGS, {{"ID", S}, {"Value", S}}},
        {GrombleDatabase::DAILY_REWARDS, {{"Type", S}, {"AdditionInfo", S}, {"Amount", I}}},
        {GrombleDatabase::MISSIONS, {{"ID", S}, {"No", I}, {"Amount", I}, {"Reward", I}, {"Icon", S}}},
        {GrombleDatabase::ACHIEVEMENTS, {{"ID", S}, {"Icon", S}, {"Amount", I}, {"Reward", I}}},
    };
    return tables;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string_view TableName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// Nine digits at most keeps the number within a 32-bit int; the test on the first digit turns away
// both "0" and "02".
bool IsLevelNumber(std::string_view digits) {
    return !digits.empty() && digits.size() <= 9 && digits.front() != '0' &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<Layout> LayoutOf(std::string_view table) {
    const std::string_view perLevel = TableName(GrombleDatabase::DIFFICULTY_BY_TIME);
    for (const Known& known : Tables()) {
        const std::string_view name = TableName(known.path);
        // For "DifficultyByTime2" the prefix matches and "2" is left to test; the bare name leaves
        // an empty string, which is no level number, so it has no layout.
        const bool matches = name == perLevel ? table.substr(0, name.size()) == name &&
                                                    IsLevelNumber(table.substr(std::min(name.size(), table.size())))
                                              : table == name;
        // The layout carries the name asked for, so a numbered table keeps its number.
        if (matches) return Layout{std::string(table), known.columns};
    }
    return std::nullopt;
}

std::string_view SqlType(Kind kind) {
    switch (kind) {
        case Kind::INTEGER: return "INTEGER";
        case Kind::FLOAT: return "REAL";
        case Kind::TEXT: return "TEXT";
    }
    // Reached only by a value outside the enumerators; with no default case above, compilers can
    // warn when a new kind is not handled.
    return "TEXT";
}

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::INTEGER: return "an integer";
        case Kind::FLOAT: return "a number";
        case Kind::TEXT: return "a string";
    }
    return "a value";
}

}  // namespace designdb
