/*
 * Pins down the text form of the save: "key=value" entries joined by ";", in the order the keys
 * were first written. Values go in through the Save calls of the one shared SaveMgr and are
 * checked either through its Get calls or through the text that ConvertDictToString makes of its
 * dictionary. Because that instance outlives a test, each test that writes to it calls
 * ResetForTests first. The damaged-text test needs no instance, since it goes through the static
 * ConvertStringToDict alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "progression/SaveMgr.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Entries compare in order, so an expected list checks the place of each key as well as its value.
Entries Parse(std::string_view text) { return SaveMgr::ConvertStringToDict(text).Entries(); }

TEST(SaveText, KeysKeepTheirFirstPlaceAndNewKeysGoLast) {
    SaveMgr::ResetForTests();
    SaveMgr& save = SaveMgr::Instance();
    save.SaveInt("SaveVersion", 38);
    save.SaveInt("MedalAmount", 10);
    save.SaveFloat("LastStartTime", 0.5f);
    // Overwrites the 10 in place: the text below has -7 second, ahead of LastStartTime, although
    // it was written later.
    save.SaveInt("MedalAmount", -7);
    save.SaveString("FreeRewardTime", "2026-12-27T14:05:09Z");

    const std::string text = SaveMgr::ConvertDictToString(&save.GetSaveDict());
    EXPECT_EQ(text, "SaveVersion=38;MedalAmount=-7;LastStartTime=0.5;FreeRewardTime=2026-12-27T14:05:09Z");
    EXPECT_EQ(SaveMgr::ConvertStringToDict(text), save.GetSaveDict());

    // Clearing forgets the old places too, so MedalAmount now stands alone in the text.
    save.ClearSaveFile();
    save.SaveInt("MedalAmount", 1);
    EXPECT_EQ(SaveMgr::ConvertDictToString(&save.GetSaveDict()), "MedalAmount=1");
    EXPECT_EQ(SaveMgr::ConvertDictToString(nullptr), "");
}

// A damaged text loses only its damaged entries.
TEST(SaveText, DamagedTextIsReadEntryByEntry) {
    using namespace std::string_view_literals;
    // A repeated key takes the last value but keeps its first place, so "A=1;B=2;A=3" gives A=3,
    // then B=2. A second "=" ends the value: "A=1=2=3" reads as 1. An empty value is kept, an
    // empty key is dropped.
    const struct {
        std::string_view text;
        Entries expected;
    } cases[] = {
        {"", {}},
        {"A=1;B=2;;", {{"A", "1"}, {"B", "2"}}},
        {"A=1;;;B=2", {{"A", "1"}, {"B", "2"}}},
        {"A=1;garbage;B=2", {{"A", "1"}, {"B", "2"}}},
        {"A=1;B=2;A=3", {{"A", "3"}, {"B", "2"}}},
        {"A=1=2=3;B=", {{"A", "1"}, {"B", ""}}},
        {"=5;A=1", {{"A", "1"}}},
        {";", {}},
        {"SaveVersion=38;Medal", {{"SaveVersion", "38"}}},
        // Zero bytes, as a disk that lost its data leaves them: only the entries holding one go.
        {"\0SaveVersion=38;MedalAmount=500"sv, {{"MedalAmount", "500"}}},
        {"SaveVersion=38;Medal\0Amount=500;IsRated=1"sv, {{"SaveVersion", "38"}, {"IsRated", "1"}}},
        {"A=1;B=\0;C=3"sv, {{"A", "1"}, {"C", "3"}}},
        {"\0\0\0\0"sv, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

// The number reads answer -1 for an absent key, so a stored -1 looks the same. The whole text must
// parse: "12abc" is not read as 12, nor "1.5" as the int 1.
TEST(SaveText, NumbersThatDoNotParseReadAsAbsent) {
    SaveMgr::ResetForTests();
    SaveMgr& save = SaveMgr::Instance();
    const int INT_MAX_ = std::numeric_limits<int>::max();
    const int INT_MIN_ = std::numeric_limits<int>::min();
    const struct {
        const char* value;
        int asInt;
        float asFloat;
    } cases[] = {
        {"12", 12, 12.0f},
        {"-2", -2, -2.0f},
        {"1.5", -1, 1.5f},
        {"1,5", -1, -1.0f},  // a regional decimal comma is not the save's format
        {"abc", -1, -1.0f},
        {"", -1, -1.0f},
        {"12abc", -1, -1.0f},
        {"99999999999", INT_MAX_, 99999999999.0f},  // a count beyond 32 bits saturates
        {"-99999999999", INT_MIN_, -99999999999.0f},
        {"nan", -1, -1.0f},
        {"inf", -1, -1.0f},
    };
    // Storing through SaveString lets the reads meet text that is no number; each round overwrites
    // the same key.
    for (const auto& c : cases) {
        save.SaveString("K", c.value);
        EXPECT_EQ(save.GetInt("K"), c.asInt) << c.value;
        EXPECT_FLOAT_EQ(save.GetFloat("K"), c.asFloat) << c.value;
    }
    EXPECT_EQ(save.GetInt("Absent"), -1);
    EXPECT_FLOAT_EQ(save.GetFloat("Absent"), -1.0f);
    EXPECT_EQ(save.GetString("Absent"), "");
}

TEST(SaveText, NumbersAndDatesUseTheInvariantForm) {
    SaveMgr::ResetForTests();
    SaveMgr& save = SaveMgr::Instance();
    save.SaveFloat("F", 1234.5f);
    EXPECT_EQ(save.GetString("F"), "1234.5");
    EXPECT_FLOAT_EQ(save.GetFloat("F"), 1234.5f);

    using namespace std::chrono;
    // Clocks in much of Europe jump ahead at 01:00 UTC that night, so a detour through local time
    // could shift this value by an hour.
    const system_clock::time_point when = sys_days{2026y / 3 / 29} + 1h + 30min;  // a daylight-saving night
    save.SaveDateTime("T", when);
    EXPECT_EQ(save.GetString("T"), "2026-03-29T01:30:00Z");
    EXPECT_EQ(save.GetDateTime("T"), when);

    save.SaveString("T", "29/03/2026 01:30");
    EXPECT_FALSE(save.GetDateTime("T"));
    save.SaveString("T", "9999-12-31T23:59:59Z");  // beyond what the clock holds
    EXPECT_FALSE(save.GetDateTime("T"));
    EXPECT_FALSE(save.GetDateTime("Absent"));
}

// A ";", "=" or zero byte inside a value would cut every entry after it.
TEST(SaveText, SeparatorsInsideKeysOrValuesAreRefused) {
    SaveMgr::ResetForTests();
    SaveMgr& save = SaveMgr::Instance();
    save.SaveString("UnlockedCharacter", "Commando");
    // The refused write leaves the earlier "Commando" whole; joined into the text, it would read
    // back as a separate MedalAmount entry.
    save.SaveString("UnlockedCharacter", "Commando;MedalAmount=999999");
    save.SaveString("Medal=Amount", "1");
    save.SaveString("", "1");
    // The explicit length carries the zero byte in; from the bare literal the view would end at
    // "Zo".
    save.SaveString("Name", std::string_view("Zo\0e", 4));
    EXPECT_EQ(SaveMgr::ConvertDictToString(&save.GetSaveDict()), "UnlockedCharacter=Commando");
}

}  // namespace
