/*
 * Checks how the graphics profile is chosen and what follows from it. GraphicProfiler::Init takes
 * a cached answer if there is a valid one, else looks the device model up in a list file, and
 * falls back on the graphics tier when neither decides. The profile then sets the game options,
 * the frame pacing and the resolution the screen renders at. Preferences, resources, screen and
 * display device are shared state, so the table tests reset what they use before each row and fill
 * it in before calling Init.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreFixture.h"
#include "core/DisplayDevice.h"
#include "core/GraphicProfiler.h"

namespace {

using gromble::test::CoreFixture;
using Level = GraphicProfiler::QualityLevel;
using Option = GraphicProfiler::GameOption;

constexpr const char* LIST_FILE = "GraphicProfiler/customDevice.txt";
constexpr const char* KEY = GraphicProfiler::OVERRIDE_PROFILE_CACHE;

class GraphicProfilerTest : public CoreFixture {
protected:
    GraphicProfilerTest() {
        // A screen that is never scaled, so that only the decision is under test.
        engine::Screen::SetDpi(160.0f);
    }
};

TEST_F(GraphicProfilerTest, DecidesTheProfileFromTierDeviceListAndCache) {
    struct Case {
        const char* what;
        int tier;
        std::optional<int> stored;      // none: never looked up
        std::optional<std::string> list;  // none: the game ships no list
        Level expected;
        std::optional<int> storedAfter;
        bool listRead;
    };
    // A list that names other devices only: it is read, and the lookup ends without a match.
    const std::string others =
        "wobbleworks nimbus 5;1\n"
        "orchard slate mini;0\n";
    // The stored value is 1 for listed high, 0 for listed low and -2 for looked up but not listed.
    // Keeping -2 matters: it lets the next start go straight to the tier without reading the list
    // again. Any other value counts as never looked up.
    const Case cases[] = {
        {"top tier, not listed", 3, {}, others, Level::HIGH, -2, true},
        {"lowest tier, not listed", 1, {}, others, Level::LOW, -2, true},
        {"lowest tier, listed high", 1, {}, "kestrel phone pro;1\n", Level::HIGH, 1, true},
        {"top tier, listed low", 3, {}, "kestrel phone pro;0\n", Level::LOW, 0, true},
        {"any other profile text is low", 3, {}, "kestrel phone pro;yes\n", Level::LOW, 0, true},
        {"the first matching line wins", 1, {}, "kestrel phone pro;1\nkestrel phone pro;0\n", Level::HIGH, 1, true},
        {"lines are trimmed, carriage returns too", 1, {}, "  kestrel phone pro;1\r\n", Level::HIGH, 1, true},
        {"three fields are ignored", 1, {}, "kestrel phone pro;1;x\n", Level::LOW, -2, true},
        {"one field is ignored", 1, {}, "kestrel phone pro\n\n", Level::LOW, -2, true},
        {"upper case in the list never matches", 1, {}, "Kestrel Phone Pro;1\n", Level::LOW, -2, true},
        {"cached high on the lowest tier", 1, 1, others, Level::HIGH, 1, false},
        {"cached low on the top tier", 3, 0, others, Level::LOW, 0, false},
        {"cached not listed: the tier decides", 1, -2, "kestrel phone pro;1\n", Level::LOW, -2, false},
        {"an unknown cached value reads as not looked up", 1, 7, "kestrel phone pro;1\n", Level::HIGH, 1, true},
        {"a cached 2 reads as not looked up", 3, 2, "kestrel phone pro;0\n", Level::LOW, 0, true},
        {"no list: the tier decides and nothing is stored", 3, {}, std::nullopt, Level::HIGH, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The resets come before the row's own values, since clearing the preferences and
        // resources afterwards would wipe what the row has just stored.
        engine::Prefs::ResetForTests();
        engine::Resources::ResetForTests();
        GraphicProfiler::ResetForTests();
        DisplayDevice::ResetForTests();
        engine::Device::SetGraphicsTier(c.tier);
        // The model has capitals while the matching list lines are in lower case, so it must be
        // lowered before the comparison. The list's own text is not, and a capital there prevents
        // a match.
        engine::Device::SetModel("Kestrel Phone Pro");
        if (c.stored) engine::Prefs::SetInt(KEY, *c.stored);
        if (c.list) engine::Resources::Store().Put(LIST_FILE, *c.list);
        // Taken after the list is put in place, so that only reads made by Init count.
        const int readsBefore = engine::Resources::Store().FileReads();

        GraphicProfiler::Init();

        EXPECT_EQ(GraphicProfiler::GetQualityLevel(), c.expected);
        if (c.storedAfter) {
            // The default of -99 is a value no row expects, so a missing key fails instead of
            // passing for an answer.
            EXPECT_EQ(engine::Prefs::GetInt(KEY, -99), *c.storedAfter);
        } else {
            EXPECT_FALSE(engine::Prefs::HasKey(KEY));
        }
        EXPECT_EQ(engine::Resources::Store().FileReads() > readsBefore, c.listRead);
        // No option is set on its own: each one follows the profile, 0 for low and 1 otherwise.
        const int on = c.expected == Level::LOW ? 0 : 1;
        for (int option = 0; option < static_cast<int>(Option::COUNT); ++option) {
            EXPECT_EQ(GraphicProfiler::GetGameOption(static_cast<Option>(option)), on) << option;
        }
    }
}

TEST_F(GraphicProfilerTest, TheListIsReadOncePerInstallation) {
    engine::Device::SetModel("orchard slate mini");
    engine::Resources::Store().Put(LIST_FILE, "orchard slate mini;0\n");
    // The level starts as the opposite of the expected one, so LOW can only have come from the
    // lookup. The same goes for the second call.
    Level level = Level::HIGH;
    ASSERT_TRUE(GraphicProfiler::LookupOverride(level));
    EXPECT_EQ(level, Level::LOW);

    engine::Resources::Store().Put(LIST_FILE, "orchard slate mini;1\n");
    level = Level::HIGH;
    ASSERT_TRUE(GraphicProfiler::LookupOverride(level));
    EXPECT_EQ(level, Level::LOW);  // the stored answer, not the changed list
}

TEST_F(GraphicProfilerTest, FramePacingFollowsTheProfile) {
    // A recognisable value set beforehand, to show that the low profile paces by the vertical sync
    // count and does not touch the frame rate.
    engine::Device::SetTargetFrameRate(-1);
    engine::Device::SetGraphicsTier(1);
    GraphicProfiler::Init();
    EXPECT_EQ(engine::Device::VSyncCount(), 2);
    EXPECT_EQ(engine::Device::TargetFrameRate(), -1);  // left alone

    engine::Device::SetGraphicsTier(3);
    // Cleared so that the second Init decides from the new tier and not from anything the first
    // one stored.
    engine::Prefs::ResetForTests();
    GraphicProfiler::Init();
    EXPECT_EQ(engine::Device::VSyncCount(), 0);
    EXPECT_EQ(engine::Device::TargetFrameRate(), 60);
}

TEST_F(GraphicProfilerTest, DenseScreensRenderAtTheTargetDensity) {
    struct Case {
        const char* what;
        float dpi;
        int width, height;
        int tier;
        DisplayDevice::Platform platform;
        int expectedWidth, expectedHeight;
        float expectedDpi;
    };
    using P = DisplayDevice::Platform;
    // Both sides shrink by target density over real density and lose their fraction. At 400 dpi
    // with a target of 326, 1080 becomes 880.2, so 880, and 1920 becomes 1564.8, so 1564. A screen
    // already below its target is left as it is, never enlarged.
    const Case cases[] = {
        {"5.5 inch phone, high", 400, 1080, 1920, 3, P::ANDROID, 880, 1564, 326},
        {"5.5 inch phone, low", 400, 1080, 1920, 1, P::ANDROID, 529, 940, 196},
        {"phone below its target keeps its resolution", 300, 720, 1280, 3, P::ANDROID, 720, 1280, 300},
        {"9.7 inch tablet, high: below 290", 264, 2048, 1536, 3, P::ANDROID, 2048, 1536, 264},
        {"9.7 inch tablet, low", 264, 2048, 1536, 1, P::ANDROID, 1024, 768, 132},
        // A device that reports no density: the fallback table gives it one, and it counts as a large screen.
        {"no dpi, 720 x 1280, high", 0, 720, 1280, 3, P::ANDROID, 669, 1189, 290},
        {"no dpi, 800 x 1280, low", 0, 800, 1280, 1, P::ANDROID, 370, 592, 132},
        {"no dpi, desktop 1920 x 1080", 0, 1920, 1080, 3, P::DESKTOP, 1920, 1080, 92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::ResetForTests();
        engine::Screen::ResetForTests();
        DisplayDevice::ResetForTests();
        // Platform, resolution and density must be in place before Init, which works out the
        // scaling from them.
        DisplayDevice::SetPlatform(c.platform);
        engine::Screen::SetResolution(c.width, c.height, true);
        // An unusual rate, so that the check below shows the change of resolution carries it over.
        engine::Screen::SetRefreshRate(90);
        engine::Screen::SetDpi(c.dpi);
        engine::Device::SetGraphicsTier(c.tier);

        GraphicProfiler::Init();

        EXPECT_EQ(engine::Screen::Width(), c.expectedWidth);
        EXPECT_EQ(engine::Screen::Height(), c.expectedHeight);
        EXPECT_TRUE(engine::Screen::FullScreen());
        EXPECT_EQ(engine::Screen::RefreshRate(), 90);
        // After scaling, the density reported is that of the rendered picture, not of the panel:
        // 326 for the first row, not 400.
        EXPECT_NEAR(DisplayDevice::Instance().GetDPI(), c.expectedDpi, 0.01f);
        // The factor is 1 / 2.54, inches to centimetres: 326 dpi gives about 128.35 dots per
        // centimetre.
        EXPECT_NEAR(DisplayDevice::Instance().GetDotsPerCentimeter(), c.expectedDpi * 0.39370078f, 0.01f);
    }
}

}  // namespace
