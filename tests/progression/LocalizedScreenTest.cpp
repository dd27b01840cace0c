#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GraphicProfiler.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "progression/CustomText.h"
#include "progression/FontSettingMgr.h"
#include "progression/Localization.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"
#include "support/XvfbDisplay.h"

// One text-heavy screen (a title, a dialog with two buttons, a mission with a big number, a paragraph) drawn
// in a window in each of the ten languages, with the game's packs, fonts and header styles, to a picture per
// language in the build folder: localized_screen_<Language>.png.
namespace {

namespace fs = std::filesystem;
using gromble::test::XvfbDisplay;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Format(std::string text, const std::string& value) {
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

class LocalizedScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    }
    void ShootEveryLanguage();
    void Shoot(Language language);

    gromble::test::HeadlessHarness harness;
};

TEST_F(LocalizedScreenTest, TheSampleScreenInEveryLanguage) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ShootEveryLanguage(); })) << "see the failures above";
}

void LocalizedScreenTest::ShootEveryLanguage() {
    harness.UseResourceFolder(gromble::test::DataDir());
    harness.Resources().Put(
        "UI/LocalizedSample.json",
        ReadFile(fs::path(gromble::test::SourceDir()) / "tests/progression/fixtures/LocalizedSample.json"));
    engine::Text::SetMeasureFunction(nullptr);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::FONT_LEVEL, 1);
    for (int32_t i = 0; i < languages::COUNT; ++i) Shoot(static_cast<Language>(i));
    engine::Engine::Instance().SetBackend(nullptr);
    FontSettingMgr::Destroy();
    Localization::Destroy();
    GraphicProfiler::ResetForTests();
}

void LocalizedScreenTest::Shoot(Language language) {
    using engine::Engine;
    const std::string name(languages::Name(language));
    SCOPED_TRACE(name);
    // The whole test program runs this too, at the same time as the test alone: each writes a picture of its
    // own and moves it to the shared name at the end.
    const fs::path shown = fs::path(gromble::test::BinaryDir()) / ("localized_screen_" + name + ".png");
    const fs::path file = fs::path(shown).replace_extension(std::to_string(getpid()) + ".png");
    fs::remove(file);
    auto backend = engine::SdlBackend::Create({.vsync = false, .targetFrameRate = 0, .audio = false,
                                               .screenshotPath = file.string(),
                                               .screenshotFrame = engine::Time::FrameCount() + 2});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    Engine::Instance().SetBackend(backend.get());

    // The game's own order: fonts, then texts, then the screen's texts are styled and set.
    FontSettingMgr::Instance().InitLanguage(language);
    Localization& loc = Localization::Instance();
    loc.SetLanguage(language);
    engine::SceneObject* screen = engine::Template::Instantiate("UI/LocalizedSample");
    ASSERT_NE(screen, nullptr);
    // Thai paragraphs break only at word marks, so the pieces are joined with one.
    const std::string join = language == Language::Thai ? " |" : " ";
    const std::pair<const char*, std::string> texts[] = {
        {"Title", loc.GetString("AT_MEDAL")},
        {"Dialog/Heading", loc.GetString("UI_EXIT_TITLE")},
        {"Dialog/Body", loc.GetString("UI_EXIT_DESCRIPTION")},
        {"Dialog/Claim/Label", loc.GetString("UI_CLAIM")},
        {"Dialog/Skip/Label", loc.GetString("UI_SKIP")},
        {"Mission/Name", loc.GetString("AT_ENEMY_KILL")},
        {"Mission/Goal", Format(loc.GetString("MM_MEDAL"), loc.GetLocalizeNumber(1234567))},
        {"Mission/Reward", Format(loc.GetString("UI_REWARD_MEDALS"), loc.GetLocalizeNumber(25000))},
        {"Paragraph", loc.GetString("UI_POPUP_13YEARS_TITLE_DECS") + join + loc.GetString("TUTORIAL_TEXT_CAGE") + join +
                          loc.GetString("UI_NVS_OPTIONAL_TEXT") + join + loc.GetString("TUTORIAL_TEXT_STEER")},
    };
    for (const auto& [path, value] : texts) {
        auto* text = screen->FindChild(path)->GetComponent<engine::Text>();
        // Styled first, as the interface does, so that Thai is laid out at the style's size.
        FontSettingMgr::Instance().ApplySetting(*text);
        text->SetText(value);
    }
    harness.RunUntil([&] { return backend->ScreenshotWritten(); }, 10);
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto shot = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    ASSERT_TRUE(shot);

    // Every text lies inside its box: no line wider than the box, and no more lines than its height holds (a
    // single line may be taller than its box: Thai faces leave room above and below for the marks).
    for (const auto& [path, value] : texts) {
        SCOPED_TRACE(path);
        const auto* text = screen->FindChild(path)->GetComponent<engine::Text>();
        EXPECT_EQ(text->GetText().find('|'), std::string::npos);
        const engine::Vector2 box = text->Rect()->Size();
        const auto& lines = text->Layout();
        for (const engine::Text::Line& line : lines) {
            float width = 0;
            for (const engine::Text::Segment& s : line) width += s.width;
            EXPECT_LE(width, box.x + 0.5f);
        }
        if (lines.size() > 1) {
            EXPECT_LE(static_cast<float>(lines.size()) * text->LineHeight(), box.y + 0.5f) << lines.size() << " lines";
        }
    }

    // The title's white glyphs are drawn, with their pink shadow under them.
    int white = 0, pink = 0;
    for (int y = 24; y < 108; ++y) {
        for (int x = 40; x < 1240; ++x) {
            const engine::Color c = shot->GetPixel(x, y);
            white += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f ? 1 : 0;
            pink += std::abs(c.r - 0.78f) < 0.06f && std::abs(c.g - 0.16f) < 0.06f && std::abs(c.b - 0.5f) < 0.06f ? 1 : 0;
        }
    }
    EXPECT_GT(white, 300);
    EXPECT_GT(pink, 100);

    std::error_code error;
    fs::rename(file, shown, error);
    screen->Destroy();
    harness.RunFrames(1);
    Engine::Instance().SetBackend(nullptr);
}

}  // namespace
