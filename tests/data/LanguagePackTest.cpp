/*
 * Loads each language pack twice, once into a plain key-to-text map parsed here and once through
 * the Localization singleton, so a loader rule that drops or alters an entry shows up as a
 * difference. Before each test the fixture points the engine's resources at the test data and
 * fills one map per language, in the order of the Language values. One test compares the packs
 * with the first and checks each text; the other builds a list of required keys and looks them up
 * in every map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/render/Fonts.h"
#include "engine/resources/Resources.h"
#include "progression/Language.h"
#include "progression/Localization.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"

// The shipped language packs, read line by line here and through the game's loader, checked against English
// and against every key the game and its design tables ask for.
namespace {

namespace fs = std::filesystem;
using Pack = std::map<std::string, std::string>;

// Binary mode keeps carriage returns on platforms that would translate them, and ReadPack looks
// for them. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Input that is not JSON, including the empty string from a missing file, makes parse throw, which
// fails the calling test.
nlohmann::json Table(const std::string& name) {
    return nlohmann::json::parse(ReadFile(fs::path(gromble::test::DataDir()) / "Database" / (name + ".json")))["values"];
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so a char above 127 must go through unsigned char
    // first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A multiset ignores order but keeps counts: "{1} of {0}" matches "{0} of {1}", while "{0} {0}"
// does not match "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Texts that leave the game (shares, notifications) and are drawn by other programs, which show a word mark as
// it is.
bool LeavesTheGame(const std::string& key) {
    // rfind with position 0 tries only the start of the key, so it is a prefix test.
    return key.rfind("FB_SHARE_", 0) == 0 || key.rfind("PN_", 0) == 0 || key == "ABOUT_GAME_NAME";
}

class LanguagePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running, so the tests can index packs
        // freely.
        ASSERT_TRUE(engine::Resources::SetDataRoot(gromble::test::DataDir()));
        for (int32_t i = 0; i < languages::COUNT; ++i) packs.push_back(ReadPack(static_cast<Language>(i)));
    }
    // Drops the singleton so the language one test chose does not carry into the next. It runs
    // while the harness, a member, is still alive.
    void TearDown() override { Localization::Destroy(); }

    // One entry a line; a line of another shape is a failure of its own, so the loader's rules never hide it.
    Pack ReadPack(Language language) {
        const std::string name(languages::Name(language));
        const fs::path file = fs::path(gromble::test::DataDir()) / "Localizations" / (name + ".txt");
        const std::string text = ReadFile(file);
        Pack pack;
        if (text.empty()) {
            // A non-fatal failure: the empty pack is still stored, so later languages keep their
            // index.
            ADD_FAILURE() << name << ": no pack at " << file;
            return pack;
        }
        // getline accepts a last line without its line feed, so this has to be checked on the raw
        // text.
        EXPECT_EQ(text.back(), '\n') << name << ": the last entry must end with a line feed, or it is not loaded";
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (line.empty()) continue;
            // Only the first equals sign splits, so "A=b=c" is key "A" with text "b=c".
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || line.find('\r') != std::string::npos) {
                ADD_FAILURE() << name << " line " << number << " is not key=value: " << line;
                continue;
            }
            const std::string key = line.substr(0, equals);
            // emplace keeps the first text of a repeated key and returns false for the second.
            EXPECT_TRUE(pack.emplace(key, line.substr(equals + 1)).second) << name << ": " << key << " twice";
        }
        return pack;
    }

    gromble::test::HeadlessHarness harness;
    // Indexed by Language value; the tests take index 0 as English.
    std::vector<Pack> packs;
};

TEST_F(LanguagePackTest, EveryPackHoldsEnglishsKeysWithRealTexts) {
    const Pack& english = packs[0];
    // With no English keys, the search for missing ones would pass without checking anything.
    ASSERT_FALSE(english.empty());
    for (int32_t i = 0; i < languages::COUNT; ++i) {
        const Language language = static_cast<Language>(i);
        const std::string name(languages::Name(language));
        SCOPED_TRACE(name);
        const Pack& pack = packs[static_cast<std::size_t>(i)];
        for (const auto& [key, text] : english) EXPECT_TRUE(pack.count(key)) << "missing " << key;
        for (const auto& [key, text] : pack) EXPECT_TRUE(english.count(key)) << "not in English: " << key;

        // The game's loader finds every text as written.
        Localization::Instance().SetLanguage(language);
        for (const auto& [key, value] : pack) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(value.empty());
            // An all-blank text fails too, since the search then returns npos.
            EXPECT_EQ(value.find_first_not_of(" \t"), 0u) << "starts with a blank";
            std::string shown = value;
            // Turns each written backslash and n into one line feed, as the loader is expected to:
            // the four characters a\nb become three. Each pass shortens the string, so the loop
            // ends.
            for (std::size_t at; (at = shown.find("\\n")) != std::string::npos;) shown.replace(at, 2, "\n");
            EXPECT_EQ(Localization::Instance().GetString(key), shown);

            // at() throws on an absent key, which the loop above has already reported.
            if (english.count(key)) {
                EXPECT_EQ(Placeholders(value), Placeholders(english.at(key)));
            }

            // Word marks belong to Thai texts drawn by the game, between two words.
            if (language != Language::Thai || LeavesTheGame(key)) {
                EXPECT_EQ(value.find('|'), std::string::npos);
            } else {
                // A mark at either end, or two together, would have no word on one side.
                EXPECT_NE(value.front(), '|');
                EXPECT_NE(value.back(), '|');
                EXPECT_EQ(value.find("||"), std::string::npos);
                EXPECT_EQ(value.find("| "), std::string::npos) << "a line would start with a blank";
            }

            // Every character has a face in the language's chain.
            for (char32_t c : engine::Utf8::Decode(value)) {
                EXPECT_NE(engine::Fonts::FaceFor(c, name), -1) << "no face draws U+" << std::hex << std::uppercase
                                                               << static_cast<uint32_t>(c);
            }
        }
    }
}

TEST_F(LanguagePackTest, EveryKeyTheGameAsksForIsThere) {
    // Written out by hand, so a new key is checked only once it is added here or comes from the
    // numbered and table-driven keys below.
    std::vector<std::string> keys = {
        "ABOUT_GAME_NAME", "ABOUT_VERSION", "ABOUT_DATA_CENTER_STRING", "ABOUT_SDK_VERSION",
        "ADS_ERROR_NO_ADS_TITLE", "ADS_ERROR_NO_ADS_DES", "ADS_ERROR_NO_INTERNET_TITLE", "ADS_ERROR_NO_INTERNET_DES",
        "FB_SHARE_TITLE", "FB_SHARE_MESSAGE_RESULT",
        "UI_AGE_GENDER_INPUT", "UI_BOOSTER", "UI_CLAIM", "UI_DAY", "UI_DISTANCE_UNIT", "UI_DOUBLE_MEDAL_BOOSTER",
        "UI_ENTERGENDER", "UI_ERROR", "UI_ERROR_DESCRIPTION", "UI_ERROR_MEDALS", "UI_EXIT_DESCRIPTION",
        "UI_EXIT_TITLE", "UI_FB_LOGIN", "UI_FB_LOGOUT", "UI_FREE", "UI_GET_CHARACTER", "UI_HELICOPTER_BOOSTER",
        "UI_LEADERBOARD_FRIEND_SHARE", "UI_LEADERBOARD_GLOBAL_SHARE", "UI_LOSE", "UI_LOSE_BEATRECORD",
        "UI_NOT_ENOUGHT_MEDAL", "UI_NVS_MANDATORY_TEXT", "UI_NVS_OPTIONAL_TEXT", "UI_NVS_TITLE",
        "UI_POPUP_13YEARS_TITLE", "UI_POPUP_13YEARS_TITLE_DECS", "UI_QUIT_DESCRIPTION", "UI_QUIT_TITLE",
        "UI_RESULTS_BESTSCORE", "UI_REWARD_BOOSTER", "UI_REWARD_CHARACTER", "UI_REWARD_MEDALS",
        "UI_REWARD_MEDALS_DAY7", "UI_REWARD_POPUP", "UI_SKIP", "UI_WATCHAD",
        "UI_STORY_1", "UI_STORY_2", "UI_STORY_3", "UI_STORY_4",
        "MS_FINISH_1000M", "MS_NEW_RECORD",
        "PN_FREE_REWARD", "PN_DAILY_REWARD", "PN_INACTIVE_2DAY", "PN_INACTIVE_3DAY", "PN_INACTIVE_7DAY",
    };
    // The credits' 36 lines and the tutorial's step titles, by number.
    for (int i = 1; i <= 36; ++i) keys.push_back((i < 10 ? "ABOUT_0" : "ABOUT_") + std::to_string(i));
    for (int step = 0; step < 4; ++step) keys.push_back("TUTORIAL_TITLE_" + std::to_string(step));
    // What the design tables name: achievements by their counter, one per group of four stages; missions by id;
    // heroes by id; booster rewards by key.
    const nlohmann::json achievements = Table("AchievementSystem");
    // Only the first row of each four is read. Its ID loses three characters, so "XX_RUN" would
    // ask for "AT_RUN" and "AD_RUN".
    for (std::size_t row = 0; row < achievements.size(); row += 4) {
        const std::string counter = achievements[row]["ID"].get<std::string>().substr(3);
        keys.push_back("AT_" + counter);
        keys.push_back("AD_" + counter);
    }
    for (const auto& row : Table("MiniMissionDes")) keys.push_back(row["ID"].get<std::string>());
    for (const auto& row : Table("ShopCharacter")) keys.push_back("MC_NAME_" + Upper(row["ID"].get<std::string>()));
    for (const auto& row : Table("DailyReward")) {
        // AdditionInfo is read as a key for booster rows only.
        if (row["Type"] == "Booster") keys.push_back(row["AdditionInfo"].get<std::string>());
    }

    for (int32_t i = 0; i < languages::COUNT; ++i) {
        SCOPED_TRACE(std::string(languages::Name(static_cast<Language>(i))));
        const Pack& pack = packs[static_cast<std::size_t>(i)];
        for (const std::string& key : keys) EXPECT_TRUE(pack.count(key)) << "missing " << key;
        // The age-rule title has its age replaced where the rule is 16.
        if (pack.count("UI_POPUP_13YEARS_TITLE")) {
            EXPECT_NE(pack.at("UI_POPUP_13YEARS_TITLE").find("13"), std::string::npos);
        }
    }
}

}  // namespace
