/*
 * Checks how language packs become the texts, numbers and language codes the game shows. A test
 * puts a pack into the in-memory resources and calls SetLanguage, which reads it and replaces the
 * texts of the language before; GetString then answers from them, or with the key itself. The pack
 * has to be there before the switch. The Localization instance, the log sink, the Thai adjuster
 * and the system language are shared by the whole process, so the fixture sets them up and puts
 * them back around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/resources/Resources.h"
#include "progression/Localization.h"
#include "support/HeadlessHarness.h"

namespace {

// Packs in memory, a fresh Localization, and the warnings it writes.
class LocalizationTest : public ::testing::Test {
protected:
    // Drops the instance before the sink is in place, so a test starts without the language or
    // texts of the one before.
    void SetUp() override {
        Localization::Destroy();
        // Anything above or below INFO counts as a problem, so an empty list also means no errors.
        // The line arrives as a view and is copied into a string, because the view need not
        // outlive the call.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level != engine::Log::Level::INFO) problems.emplace_back(line);
        });
    }
    // The capture lambda holds this fixture, so the previous sink must be back before the fixture
    // is destroyed.
    void TearDown() override {
        engine::Log::SetCaptureSink(previousSink);
        Localization::SetThaiGlyphAdjuster({});
        engine::SystemLocale::SetLanguage(std::nullopt);
        Localization::Destroy();
    }
    // The language's name is the file name, which is how SetLanguage finds the pack.
    void PutPack(const std::string& language, const std::string& text) {
        harness.Resources().Put("Localizations/" + language + ".txt", text);
    }
    static Localization& L() { return Localization::Instance(); }

    gromble::test::HeadlessHarness harness;
    engine::Log::Sink previousSink;
    std::vector<std::string> problems;
};

TEST_F(LocalizationTest, PackScanReadsEveryKindOfLine) {
    PutPack("English",
            "TITLE=Gromble\n"
            "  SPACED  =   padded value   \n"
            "EQUALS = a = b\n"
            "BREAK=one\\ntwo\n"
            "WINDOWS=carriage\r\n"
            "\n"
            "\n"
            "AFTER_BLANKS=still here\n"
            "ORPHAN LINE\n"
            "HIDDEN=behind the orphan\n"
            "EMPTY=\\0\n"
            "NBSP=\xC2\xA0" "kept inside\xC2\xA0\n"
            "LAST=no line feed");
    L().SetLanguage(Language::English);

    struct Case {
        const char* key;
        std::optional<std::string> text;  // none: the key is not in the pack
    };
    // The key runs to the first equals sign, even across a line feed, so an orphan line becomes
    // part of the next key. The value runs to its line feed, so a last line without one is not
    // read. Blanks, carriage returns and no-break spaces are trimmed at the ends, the two
    // characters \n become a line feed, and \0 stays as written.
    const Case cases[] = {
        {"TITLE", "Gromble"},
        {"SPACED", "padded value"},
        {"EQUALS", "a = b"},
        {"BREAK", "one\ntwo"},
        {"WINDOWS", "carriage"},
        {"AFTER_BLANKS", "still here"},
        {"HIDDEN", std::nullopt},
        {"ORPHAN LINE\nHIDDEN", "behind the orphan"},
        {"EMPTY", "\\0"},
        {"NBSP", "kept inside"},
        {"LAST", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A key that is not in the pack comes back as itself, so the key is the expected text
        // there.
        EXPECT_EQ(L().GetString(c.key), c.text.value_or(c.key));
    }
    EXPECT_TRUE(problems.empty());
    // The pack's text is let go once the texts are in.
    EXPECT_FALSE(engine::Resources::Release("Localizations/English"));
}

TEST_F(LocalizationTest, KeysReadAsThemselvesUntilAPackIsLoadedOrWhenItIsMissing) {
    PutPack("English", "PLAY=Play\n");
    // Before any SetLanguage the instance already reports English, but no pack has been read.
    EXPECT_EQ(L().GetString("PLAY"), "PLAY");
    EXPECT_EQ(L().GetOriginalString("PLAY"), "PLAY");
    EXPECT_EQ(L().GetCurrentLanguage(), Language::English);

    L().SetLanguage(Language::English);
    EXPECT_EQ(L().GetString("PLAY"), "Play");
    EXPECT_EQ(L().GetString("UNKNOWN"), "UNKNOWN");

    // Nothing of the previous language survives a switch, even to a pack that is not there.
    L().SetLanguage(Language::German);
    EXPECT_EQ(L().GetString("PLAY"), "PLAY");
    // Exactly one warning: neither the lookups before loading nor the unknown key write any.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "[Localization] Missing language pack German");
}

TEST_F(LocalizationTest, ARepeatedKeyKeepsItsLastValueAndIsReported) {
    PutPack("English", "OK=first\nOTHER=x\nOK=second\n");
    L().SetLanguage(Language::English);
    EXPECT_EQ(L().GetString("OK"), "second");
    EXPECT_EQ(L().GetString("OTHER"), "x");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Repeated key OK"), std::string::npos) << problems[0];
}

TEST_F(LocalizationTest, LanguageValuesOutsideTheTenReadAsEnglish) {
    PutPack("English", "PLAY=Play\n");
    // Valid values are 0 to 9, so -1 and 10 are the nearest ones outside.
    for (int32_t value : {-1, 10, 12, 1 << 20}) {
        SCOPED_TRACE(value);
        L().SetLanguage(value);
        EXPECT_EQ(L().GetCurrentLanguage(), Language::English);
        EXPECT_EQ(L().GetCurrentLanguageCode(), "en");
        EXPECT_EQ(L().GetString("PLAY"), "Play");
        EXPECT_EQ(L().GetLocalizeNumber(1234), "1,234");
    }
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// U+00A0, the no-break space, as its two UTF-8 bytes.
constexpr const char* NBSP = "\xC2\xA0";

TEST_F(LocalizationTest, NumbersTakeTheSeparatorOfTheirLanguage) {
    struct Case {
        Language language;
        int64_t number;
        std::string text;
    };
    const std::string nb = NBSP;
    // Groups of three are counted from the right and the sign takes no part, so -999 gets no
    // separator. French and Russian leave four digits together and start grouping at five: 9999
    // stays, 10000 is split. INT64_MIN is here because its magnitude does not fit in an int64_t,
    // so plain negation would overflow.
    const Case cases[] = {
        {Language::English, 0, "0"},
        {Language::English, 999, "999"},
        {Language::English, 1000, "1,000"},
        {Language::English, 1234567, "1,234,567"},
        {Language::English, -1234567, "-1,234,567"},
        {Language::English, -999, "-999"},
        {Language::French, 1000, "1000"},
        {Language::French, 9999, "9999"},
        {Language::French, 12345, "12" + nb + "345"},
        {Language::French, -12345, "-12" + nb + "345"},
        {Language::German, 1234567, "1.234.567"},
        {Language::Spanish, 1000, "1.000"},
        {Language::Russian, 9999, "9999"},
        {Language::Russian, 10000, "10" + nb + "000"},
        {Language::Russian, 1234567, "1" + nb + "234" + nb + "567"},
        {Language::Indonesian, 100000, "100.000"},
        {Language::Vietnamese, 2500, "2.500"},
        {Language::Thai, 2500, "2,500"},
        {Language::Korean, 2500, "2,500"},
        {Language::Chinese, 123456789, "123,456,789"},
        {Language::English, INT64_MAX, "9,223,372,036,854,775,807"},
        {Language::Russian, INT64_MIN, "-9" + nb + "223" + nb + "372" + nb + "036" + nb + "854" + nb + "775" + nb + "808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(languages::Name(c.language)) + " " + std::to_string(c.number));
        L().SetLanguage(c.language);
        EXPECT_EQ(L().GetLocalizeNumber(c.number), c.text);
    }
}

TEST_F(LocalizationTest, CodesAndOnlineMappingsOfEveryLanguage) {
    // Indexed by the language's value. These are the game's own codes, and several differ from ISO
    // 639, such as "sp", "vn" and "kr".
    const char* codes[] = {"en", "fr", "de", "sp", "ru", "id", "vn", "th", "kr", "cn"};
    for (int32_t i = 0; i < languages::COUNT; ++i) {
        SCOPED_TRACE(i);
        // No packs exist in this test, so the switches write warnings that are not checked; the
        // codes do not depend on a pack.
        L().SetLanguage(i);
        EXPECT_EQ(static_cast<int32_t>(L().GetCurrentLanguage()), i);
        EXPECT_EQ(L().GetCurrentLanguageCode(), codes[i]);
        EXPECT_EQ(Localization::GetMappedSkerraLanguageCode(i), i);
        EXPECT_EQ(Localization::GetGameLanguageFromSkerraLanguageCode(i), i);
    }
    // The online side's Malaysian, and anything else, is English.
    for (int32_t other : {10, 11, -1, INT32_MIN}) {
        EXPECT_EQ(Localization::GetMappedSkerraLanguageCode(other), 0) << other;
        EXPECT_EQ(Localization::GetGameLanguageFromSkerraLanguageCode(other), 0) << other;
    }
}

TEST_F(LocalizationTest, TheDeviceLanguageChoosesAGameLanguage) {
    using System = engine::SystemLocale::Language;
    struct Case {
        const char* locale;
        System system;
        Language game;
    };
    // Region, encoding and modifier are ignored except for Chinese, where they tell the scripts
    // apart: plain and simplified Chinese give the game's Chinese, traditional gives English.
    // Languages the game lacks also end at English.
    const Case cases[] = {
        {"zh", System::Chinese, Language::Chinese},
        {"zh_CN.UTF-8", System::ChineseSimplified, Language::Chinese},
        {"zh-Hans", System::ChineseSimplified, Language::Chinese},
        {"zh_TW.UTF-8", System::ChineseTraditional, Language::English},
        {"fr_CA", System::French, Language::French},
        {"de_DE.UTF-8@euro", System::German, Language::German},
        {"id_ID", System::Indonesian, Language::Indonesian},
        {"ko_KR.UTF-8", System::Korean, Language::Korean},
        {"ru_RU", System::Russian, Language::Russian},
        {"es_MX", System::Spanish, Language::Spanish},
        {"th_TH", System::Thai, Language::Thai},
        {"vi_VN", System::Vietnamese, Language::Vietnamese},
        {"en_GB", System::English, Language::English},
        {"ja_JP", System::Japanese, Language::English},
        {"pt_BR", System::Portuguese, Language::English},
        {"C", System::Unknown, Language::English},
        {"", System::Unknown, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(engine::SystemLocale::FromLocaleName(c.locale), c.system);
        // Overrides the system language, so the result does not depend on the machine running the
        // test.
        engine::SystemLocale::SetLanguage(c.system);
        EXPECT_EQ(Localization::GetLanguageIDFromSystemLanguage(), c.game);
    }
}

TEST_F(LocalizationTest, ThaiKeepsTheTextAsWrittenBesideTheAdjustedOne) {
    const std::string thai = "\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x87";  // "run"
    PutPack("Thai", "RUN=" + thai + "\n");
    PutPack("English", "RUN=Run\n");
    // The brackets mark adjusted text, so it is clear which of the two strings a getter returns.
    Localization::SetThaiGlyphAdjuster([](const std::string& text) { return "<" + text + ">"; });

    L().SetLanguage(Language::Thai);
    EXPECT_EQ(L().GetString("RUN"), "<" + thai + ">");
    EXPECT_EQ(L().GetOriginalString("RUN"), thai);
    EXPECT_EQ(L().GetOriginalString("MISSING"), "MISSING");

    // Other languages are never adjusted, and their originals are the texts themselves.
    L().SetLanguage(Language::English);
    EXPECT_EQ(L().GetString("RUN"), "Run");
    EXPECT_EQ(L().GetOriginalString("RUN"), "Run");

    // Without an adjuster Thai shows as written.
    Localization::SetThaiGlyphAdjuster({});
    // The language is set again after the adjuster is removed, so that the pack is read anew
    // without it.
    L().SetLanguage(Language::Thai);
    EXPECT_EQ(L().GetString("RUN"), thai);
}

}  // namespace
