#include <gtest/gtest.h>

#include "engine/render/Fonts.h"

namespace gromble::test {
namespace {

using namespace engine;

TEST(FontsTest, EveryLanguageOfTheGameHasAFaceForItsText) {
    struct Case {
        const char* language;
        const char* sample;
        const char* face;
    };
    // A line of each of the ten languages, and the face that must draw its first letter.
    const Case cases[] = {
        {"English", "Run", "Latin"},          {"French", "Déjà", "Latin"},
        {"German", "Größe", "Latin"},         {"Spanish", "Año", "Latin"},
        {"Russian", "Бег", "Latin"},          {"Indonesian", "Lari", "Latin"},
        {"Vietnamese", "Chạy", "Latin"},      {"Thai", "วิ่ง", "Thai"},
        {"Korean", "달리기", "CJK"},          {"Chinese", "奔跑", "CJK"},
    };
    const auto& faces = Fonts::Faces();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        for (const Fonts::Run& run : Fonts::Runs(c.sample, c.language)) {
            ASSERT_GE(run.face, 0) << "no face has " << run.text;
            EXPECT_FALSE(faces[run.face].path.empty());
        }
        const auto runs = Fonts::Runs(c.sample, c.language);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(faces[runs.front().face].name, c.face);
        EXPECT_GT(Fonts::Measure(c.sample, 24.0f, c.language).width, 0.0f);
    }
}

TEST(FontsTest, MixedTextFallsBackPerCharacter) {
    // A Chinese name inside an English line: the Latin face, then the CJK face, then Latin again.
    const auto runs = Fonts::Runs("Hi 小明!", "English");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(Fonts::Faces()[runs[0].face].name, "Latin");
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_EQ(Fonts::Faces()[runs[1].face].name, "CJK");
    EXPECT_EQ(runs[1].text, "小明");
    EXPECT_EQ(runs[2].text, "!");
}

TEST(FontsTest, MeasuresLinesAndReadsBadBytesAsReplacement) {
    const Fonts::Metrics one = Fonts::Measure("Gromble", 20.0f, "");
    const Fonts::Metrics two = Fonts::Measure("Gromble\nGromble Gromble", 20.0f, "");
    EXPECT_EQ(two.lines, 2);
    EXPECT_NEAR(two.height, 2 * one.height, 1e-3f);
    EXPECT_GT(two.width, 1.9f * one.width);
    // Bad bytes are measured as the replacement character, not dropped.
    EXPECT_GT(Fonts::Measure("a\xff" "b", 20.0f, "").width, Fonts::Measure("ab", 20.0f, "").width);
}

}  // namespace
}  // namespace gromble::test
