#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progression/CustomText.h"
#include "progression/Localization.h"
#include "progression/Underline.h"
#include "support/HeadlessHarness.h"

namespace {

// A text 100 units wide whose characters measure 10 units each, whatever the font.
class CustomTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Destroy();
        engine::Text::SetMeasureFunction([](std::string_view line, float, std::string_view) {
            return 10.0f * static_cast<float>(line.size());
        });
        engine::SceneObject* canvas = engine::SceneObject::Create("UI");
        canvas->AddRectTransform();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* o = engine::SceneObject::Create("Label", canvas);
        o->AddRectTransform().sizeDelta = {100, 60};
        text = o->AddComponent<CustomText>();
    }
    void TearDown() override {
        engine::Text::SetMeasureFunction(nullptr);
        Localization::Destroy();
    }
    void SetLanguage(Language language) {
        harness.Resources().Put("Localizations/" + std::string(languages::Name(language)) + ".txt", "K=v\n");
        Localization::Instance().SetLanguage(language);
    }

    gromble::test::HeadlessHarness harness;
    CustomText* text = nullptr;
};

TEST_F(CustomTextTest, ThaiIsLaidOutInLinesAtItsWordMarks) {
    SetLanguage(Language::Thai);
    struct Case {
        const char* source;
        const char* shown;
    };
    const Case cases[] = {
        {"aaaa|bbbbbb|cc", "aaaa\nbbbbbbcc"},            // 40 + 60 reaches the width exactly: a new line
        {"aaaa|bbbbb|c", "aaaabbbbb\nc"},                // 90 fits, one more does not
        {"aa|bbbbbbbbbbbb|cc", "aa\nbbbbbbbbbbbb\ncc"},  // a word wider than the box stands alone, uncut
        {"abcdefghijklmno", "abcdefghijklmno"},          // no marks: one line, however long
        {"|aa||bb|", "aabb"},                            // marks side by side make no empty word
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Set through the toolkit's type, as the interface's localisation does.
        static_cast<engine::Text*>(text)->SetText(c.source);
        EXPECT_EQ(text->GetText(), c.shown);
    }
    // A real Thai sentence: the marks are gone and no word is split.
    const std::string thai = "\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x87|\xE0\xB9\x80\xE0\xB8\xA3\xE0\xB9\x87\xE0\xB8\xA7";
    text->SetText(thai);
    EXPECT_EQ(text->GetText().find('|'), std::string::npos);
    EXPECT_NE(text->GetText().find("\xE0\xB9\x80\xE0\xB8\xA3\xE0\xB9\x87\xE0\xB8\xA7"), std::string::npos);
}

TEST_F(CustomTextTest, OtherLanguagesShowTheTextAsGiven) {
    for (Language language : {Language::English, Language::Chinese, Language::Korean}) {
        SCOPED_TRACE(std::string(languages::Name(language)));
        SetLanguage(language);
        text->SetText("aaaa|bbbbbb|cc");
        EXPECT_EQ(text->GetText(), "aaaa|bbbbbb|cc");
    }
}

TEST_F(CustomTextTest, UnderlineFollowsTheCharactersItMarks) {
    // "Read the terms" in a left-aligned box: "the" is characters 5 to 8.
    text->SetText("Read the terms");
    text->alignment = engine::Text::Align::UPPER_LEFT;
    text->Rect()->sizeDelta = {200, 40};
    auto* underline = text->Owner().AddComponent<Underline>();
    underline->underlineStart = 5;
    harness.RunFrames(2);
    ASSERT_NE(underline->LineSceneNode(), nullptr);
    EXPECT_EQ(underline->underlineEnd, 14);

    underline->underlineEnd = 8;
    harness.RunFrames(1);
    const engine::RectTransform* line = underline->LineSceneNode()->GetRectTransform();
    const float h = text->LineHeight();
    // From x 50 to 80 of a box whose pivot is its centre (left edge at -100), under the first line.
    EXPECT_FLOAT_EQ(line->anchoredPosition.x, -100 + 65);
    EXPECT_FLOAT_EQ(line->anchoredPosition.y, 20 - h);
    EXPECT_FLOAT_EQ(line->sizeDelta.x, 30);
    EXPECT_FLOAT_EQ(line->sizeDelta.y, h / 5);
    EXPECT_EQ(line->anchorMin, (engine::Vector2{0.5f, 0.5f}));

    // Nothing to mark: the line stays where it was.
    underline->underlineStart = 9;
    underline->underlineEnd = 9;
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(line->sizeDelta.x, 30);
}

}  // namespace
