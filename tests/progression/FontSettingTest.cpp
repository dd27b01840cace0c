/*
 * Checks how a language choice becomes a font and a list of header styles, and how those reach the
 * texts of a menu. Settings, fonts and a template are put in memory. InitLanguage then selects an
 * entry, and ApplySetting writes its values onto a text and its shadow and outline. The manager,
 * the graphics options and the log sink are shared by the whole process, so the fixture resets
 * them around each test. Log lines that are not plain information are collected, which lets a test
 * demand either silence or one exact report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "progression/FontSettingMgr.h"
#include "progression/HeaderStyle.h"
#include "support/HeadlessHarness.h"

namespace {

using engine::Color;
using engine::Vector2;

// Two language groups in memory: English with a shadowed title style and a plain one, Thai with its own face.
// The template holds the texts a menu would: one per case of the styling.
class FontSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A manager left by an earlier test could still hold that test's settings; dropping it
        // makes the next Instance() start from the resources put below.
        FontSettingMgr::Destroy();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::FONT_LEVEL, 1);
        // The sink captures this fixture, so it must be taken out again before the fixture dies.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level != engine::Log::Level::INFO) problems.emplace_back(line);
        });
        PutJson("Fonts/Latin", {{"$type", "Font"}, {"familyName", "DejaVu Sans"}, {"face", "Latin"}});
        PutJson("Fonts/Thai", {{"$type", "Font"}, {"familyName", "Loma"}, {"face", "Thai"}});
        // Groups are given both by name and by number, as are headers, so both spellings have to
        // be read. The sizes 40, 36, 48 and 30 differ by entry, which lets a test tell from a size
        // alone which entry was used.
        PutSettings(R"([
            {"fontModular": "ENGLISH", "fontName": "Latin", "FontStyleType": "Bold", "headers": [
                {"fontHeader": "H1_SHADOW_PINK", "color": [1, 0.5, 0.5, 1], "size": 40, "stroke": 2,
                 "dropShadow": {"color": [0.5, 0, 0.3, 1], "distance": [3, -3]}},
                {"fontHeader": "H5_WHITE", "color": [1, 1, 1, 1], "size": 0, "stroke": 0,
                 "dropShadow": {"color": [0, 0, 0, 1], "distance": [0, 0]}},
                {"fontHeader": "H4_WHITE_LOW", "color": [0.9, 0.9, 0.9, 1], "size": 20, "stroke": 0,
                 "dropShadow": {"color": [0, 0, 0, 1], "distance": [0, 0]}} ]},
            {"fontModular": 1, "fontName": "", "headers": [
                {"fontHeader": "H1_SHADOW_PINK", "color": [0, 1, 0, 1], "size": 36, "stroke": 1,
                 "dropShadow": {"color": [0, 0, 0, 1], "distance": [1, -1]}} ]},
            {"fontModular": "ASIAN_THAI", "fontName": "Thai", "headers": [
                {"fontHeader": "H1_SHADOW_PINK", "color": [1, 1, 0, 1], "size": 48, "stroke": 0,
                 "dropShadow": {"color": [0, 0, 0, 1], "distance": [2, -2]}} ]},
            {"fontModular": "ASIAN_CHINESE", "fontName": "Hanzi", "headers": [
                {"fontHeader": 0, "color": [1, 1, 1, 1], "size": 30, "stroke": 0,
                 "dropShadow": {"color": [0, 0, 0, 1], "distance": [0, 0]}} ]},
            {"fontModular": "ASIAN_KOREAN", "fontName": "Latin", "headers": []}
        ])");
        // The starting values differ from those of the styles, so a skipped write shows: Title's
        // shadow distance of 9, 9 must become 3, -3. Plain has both effects to be switched off,
        // and Bare has none, so they must be added.
        harness.Resources().Put("UI/Styled.json", R"({ "$type": "Template", "root": { "name": "Styled",
            "components": [ {"type": "Canvas"} ],
            "children": [
              { "name": "Title", "components": [
                  {"type": "Text", "text": "Title", "fontSize": 12},
                  {"type": "Shadow", "effectDistance": [9, 9]},
                  {"type": "HeaderStyle", "header": "H1_SHADOW_PINK", "IsApplyLowSetting": true,
                   "headerLowSetting": "H4_WHITE_LOW", "scaleText": [{"language": "German", "scale": 0.8}]} ]},
              { "name": "Plain", "components": [
                  {"type": "Text", "text": "Plain", "fontSize": 18},
                  {"type": "Shadow"}, {"type": "Outline", "effectDistance": [2, 2]},
                  {"type": "HeaderStyle", "header": "H5_WHITE"} ]},
              { "name": "Bare", "components": [
                  {"type": "Text", "text": "Bare", "fontSize": 14},
                  {"type": "HeaderStyle", "header": "H2_SHADOW"} ]}
            ] } })");
        // Comes last, once the resources are in place; TextOf looks the texts up in this instance.
        ASSERT_NE(engine::Template::Instantiate("UI/Styled"), nullptr);
    }
    void TearDown() override {
        // The old sink goes back first, so nothing logged by the clean-up below reaches this
        // fixture's list.
        engine::Log::SetCaptureSink(previousSink);
        FontSettingMgr::Destroy();
        GraphicProfiler::ResetForTests();
    }
    void PutJson(const std::string& path, const nlohmann::json& json) {
        harness.Resources().Put(path + ".json", json.dump());
    }
    void PutSettings(const std::string& settings) {
        harness.Resources().Put("Fonts/FontHeaderSettingDef.json",
                                R"({"$type": "FontHeaderSettingDef", "Settings": )" + settings + "}");
    }
    // The name must be one of the template's three children, as the lookup is dereferenced
    // unchecked.
    static engine::Text& TextOf(const char* name) {
        return *engine::SceneObject::Find(std::string("Styled/") + name)->GetComponent<engine::Text>();
    }
    // Applies whatever the manager holds at that moment, so it has to follow InitLanguage and be
    // called again after each change of language.
    static void StyleAll() {
        for (const char* name : {"Title", "Plain", "Bare"}) FontSettingMgr::Instance().ApplySetting(TextOf(name));
    }
    // The drop shadows of a text, its outline left out.
    static std::vector<engine::Shadow*> DropShadows(const char* name) {
        std::vector<engine::Shadow*> out;
        // An outline is itself a kind of shadow, so asking for shadows returns both and the cast
        // sorts them apart.
        for (engine::Shadow* s : TextOf(name).Owner().GetComponents<engine::Shadow>()) {
            if (dynamic_cast<engine::Outline*>(s) == nullptr) out.push_back(s);
        }
        return out;
    }
    // Null when the text has no outline, as with Title and Bare before their first styling.
    static engine::Outline* OutlineOf(const char* name) {
        return TextOf(name).Owner().GetComponent<engine::Outline>();
    }

    gromble::test::HeadlessHarness harness;
    engine::Log::Sink previousSink;
    // Grows through a whole test; one that checks several failures clears it between them.
    std::vector<std::string> problems;
};

TEST_F(FontSettingTest, TheLanguageGroupGivesFontStyleAndHeaders) {
    FontSettingMgr& fonts = FontSettingMgr::Instance();
    struct Case {
        Language language;
        const char* font;
        engine::Text::FontStyle style;
        float firstSize;
    };
    // French has an entry without a font name: the font of the language before stays.
    const Case cases[] = {
        {Language::English, "Latin", engine::Text::FontStyle::BOLD, 40},
        {Language::French, "Latin", engine::Text::FontStyle::BOLD, 36},
        {Language::Thai, "Thai", engine::Text::FontStyle::NORMAL, 48},
        {Language::German, "Thai", engine::Text::FontStyle::NORMAL, 36},
    };
    // The rows depend on their order, because an entry without a font name keeps both font and
    // style. French follows English and stays Latin and bold; German uses the same entry, size 36,
    // but follows Thai and so stays Thai and normal. Thai names a font without a style and falls
    // back to normal instead of keeping bold.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(languages::Name(c.language)));
        fonts.InitLanguage(c.language);
        EXPECT_EQ(fonts.GetCurLang(), c.language);
        EXPECT_EQ(fonts.GetFontName(), c.font);
        EXPECT_EQ(fonts.GetFont()->face, c.font);
        EXPECT_EQ(fonts.GetFontStyleType(), c.style);
        ASSERT_TRUE(fonts.GetHeaderStyleSetting());
        EXPECT_EQ(fonts.GetHeaderStyleSetting()->front().size, c.firstSize);
    }
    // All five entries are kept, including the Chinese and Korean ones that no row above selects.
    EXPECT_EQ(fonts.GetSettings().size(), 5u);

    // A group with no entry (Russian's) changes nothing but the language.
    fonts.InitLanguage(Language::Thai);
    // Thai was chosen just before so that leftovers are recognisable: its font and its size of 48
    // must still be there.
    fonts.InitLanguage(Language::Russian);
    EXPECT_EQ(fonts.GetCurLang(), Language::Russian);
    EXPECT_EQ(fonts.GetFontName(), "Thai");
    EXPECT_EQ(fonts.GetHeaderStyleSetting()->front().size, 48);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Out of the ten, a language value is English.
    fonts.InitLanguage(42);
    EXPECT_EQ(fonts.GetCurLang(), Language::English);
    EXPECT_EQ(fonts.GetFontName(), "Latin");
}

TEST_F(FontSettingTest, StylingAtHighQuality) {
    FontSettingMgr::Instance().InitLanguage(Language::English);
    StyleAll();

    // Title: its style's font, size and colour; the template's shadow takes the style's; an outline appears.
    engine::Text& title = TextOf("Title");
    EXPECT_EQ(title.font, "Latin");
    EXPECT_EQ(title.language, "Latin");
    EXPECT_EQ(title.fontStyle, engine::Text::FontStyle::BOLD);
    EXPECT_FLOAT_EQ(title.fontSize, 40);
    EXPECT_EQ(title.color, (Color{1, 0.5f, 0.5f, 1}));
    ASSERT_EQ(DropShadows("Title").size(), 1u);
    EXPECT_EQ(DropShadows("Title")[0]->effectColor, (Color{0.5f, 0, 0.3f, 1}));
    EXPECT_EQ(DropShadows("Title")[0]->effectDistance, (Vector2{3, -3}));
    EXPECT_TRUE(DropShadows("Title")[0]->IsEnabled());
    ASSERT_NE(OutlineOf("Title"), nullptr);
    EXPECT_TRUE(OutlineOf("Title")->IsEnabled());
    EXPECT_EQ(OutlineOf("Title")->effectColor, (Color{0, 0, 0, 1}));
    // The stroke of 2 becomes the outline's distance on both axes.
    EXPECT_EQ(OutlineOf("Title")->effectDistance, (Vector2{2, 2}));

    // Plain: no stroke and no shadow distance switch both effects off; size 0 keeps the template's size.
    engine::Text& plain = TextOf("Plain");
    EXPECT_FLOAT_EQ(plain.fontSize, 18);
    for (engine::Shadow* s : DropShadows("Plain")) EXPECT_FALSE(s->IsEnabled());
    EXPECT_FALSE(OutlineOf("Plain")->IsEnabled());
    // Besides being disabled, an unused outline is made fully transparent.
    EXPECT_EQ(OutlineOf("Plain")->effectColor, (Color{0, 0, 0, 0}));

    // Bare: a header the group does not define takes the group's first style; the shadow it needs is
    // added with the toolkit's defaults and takes the style's values at the next styling.
    EXPECT_FLOAT_EQ(TextOf("Bare").fontSize, 40);
    ASSERT_EQ(DropShadows("Bare").size(), 1u);
    // Compared with a freshly made shadow, so the toolkit's default distance is not repeated here
    // as a number.
    EXPECT_EQ(DropShadows("Bare")[0]->effectDistance, engine::Shadow().effectDistance);
    StyleAll();
    // Still one after two stylings: the effect added the first time is found and reused, not
    // stacked.
    ASSERT_EQ(DropShadows("Bare").size(), 1u);
    EXPECT_EQ(DropShadows("Bare")[0]->effectDistance, (Vector2{3, -3}));
    EXPECT_EQ(TextOf("Bare").Owner().GetComponents<engine::Outline>().size(), 1u);
}

// The template turns on the low setting for Title alone, so Title drops from 40 to the 20 of
// H4_WHITE_LOW, while Bare still falls back to the group's first style at 40.
TEST_F(FontSettingTest, StylingAtLowQualityDropsEveryEffect) {
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::FONT_LEVEL, 0);
    FontSettingMgr::Instance().InitLanguage(Language::English);
    StyleAll();
    // The title has a low-quality header of its own; the others keep theirs.
    EXPECT_FLOAT_EQ(TextOf("Title").fontSize, 20);
    EXPECT_EQ(TextOf("Title").color, (Color{0.9f, 0.9f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(TextOf("Bare").fontSize, 40);
    for (const char* name : {"Title", "Plain", "Bare"}) {
        SCOPED_TRACE(name);
        // This lookup covers outlines too, so both effects are checked in one pass.
        for (engine::Shadow* s : TextOf(name).Owner().GetComponents<engine::Shadow>()) EXPECT_FALSE(s->IsEnabled());
        // Present even on Title and Bare, whose template has none: low quality still adds the
        // outline, only switched off and transparent.
        ASSERT_NE(OutlineOf(name), nullptr);
        EXPECT_EQ(OutlineOf(name)->effectColor, (Color{0, 0, 0, 0}));
    }
}

TEST_F(FontSettingTest, TextsAreScaledForTheLanguageOfTheSettings) {
    FontSettingMgr& fonts = FontSettingMgr::Instance();
    fonts.InitLanguage(Language::German);
    StyleAll();
    EXPECT_EQ(TextOf("Title").Owner().GetTransform().LocalScale(), (engine::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(TextOf("Plain").Owner().GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    fonts.InitLanguage(Language::English);
    StyleAll();
    // The scale is set outright, not multiplied: a language without an entry in scaleText returns
    // the text to 1 instead of leaving it at 0.8.
    EXPECT_EQ(TextOf("Title").Owner().GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(FontSettingTest, MissingDataLeavesTextsReadable) {
    FontSettingMgr& fonts = FontSettingMgr::Instance();

    // A font that is not there: the Latin face, never an invisible text.
    fonts.InitLanguage(Language::Chinese);
    EXPECT_EQ(fonts.GetFontName(), "Latin");
    EXPECT_EQ(fonts.GetFont()->face, "Latin");
    StyleAll();
    EXPECT_EQ(TextOf("Title").language, "Latin");
    // Only the font is replaced; the entry's own headers still apply, hence its size of 30.
    EXPECT_FLOAT_EQ(TextOf("Title").fontSize, 30);
    // One report for three styled texts: the missing font is not reported again for each text.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Missing font Fonts/Hanzi"), std::string::npos) << problems[0];

    // A group whose header list is empty: texts keep what they have.
    problems.clear();
    fonts.InitLanguage(Language::Korean);
    EXPECT_FALSE(fonts.GetHeaderStyleSetting());
    // 17 is neither the template's size nor that of a style, so any write to the text would show.
    TextOf("Plain").fontSize = 17;
    fonts.ApplySetting(TextOf("Plain"));
    EXPECT_FLOAT_EQ(TextOf("Plain").fontSize, 17);
    EXPECT_EQ(problems.size(), 1u);

    // No settings asset at all: reported, and the styles of before stay.
    problems.clear();
    harness.Resources().Remove("Fonts/FontHeaderSettingDef.json");
    // Removing the file is not enough: the loaded asset is released and the manager dropped as
    // well, or the settings read earlier could still be used.
    engine::Resources::Release(FontSettingMgr::SETTING_PATH);
    FontSettingMgr::Destroy();
    FontSettingMgr::Instance().InitLanguage(Language::English);
    EXPECT_FALSE(FontSettingMgr::Instance().GetHeaderStyleSetting());
    FontSettingMgr::Instance().ApplySetting(TextOf("Plain"));
    EXPECT_FLOAT_EQ(TextOf("Plain").fontSize, 17);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Missing font settings"), std::string::npos) << problems[0];
}

}  // namespace
