#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServiceFixtures.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "support/GameProcess.h"
#include "support/TestPaths.h"
#include "support/XvfbDisplay.h"

using gromble::test::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

using Result = gromble::test::GameRun;
using gromble::test::RunGame;

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) { return engine::DiskFile::Read(file).data; }

struct AppTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        if (!fs::exists(gromble::test::GamePath())) GTEST_SKIP() << "gromble not built";
    }
    fs::path SaveDir() const { return folder.path / "save"; }
    std::vector<std::string> With(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--save-dir", SaveDir().string()});
        return arguments;
    }
    std::string File(const std::string& name, const std::string& text) const {
        WriteText(folder.path / name, text);
        return (folder.path / name).string();
    }
};

}  // namespace

TEST_F(AppTest, CommandLinesAreRunOrRefusedWithTheirMessageAndExitCode) {
    const std::string script = File("session.txt", "0.1 tap\n0.2 press UI/Play\n0.5 quit\n");
    const std::string trailing = File("trailing.txt", "0.1 tap\n0.2 swipe up now\n");
    const std::string farAxis = File("far-axis.txt", "0 axis 2 0\n");
    const std::string noMarker = (folder.path / "not-data").string();
    fs::create_directories(noMarker);
    const std::string otherFormat = fs::path(File("old-data/gromble-data.json",
                                                  "{\"$type\": \"GameDataFolder\", \"format\": 2}")).parent_path();
    const std::string damagedMarker = fs::path(File("torn-data/gromble-data.json", "{\"$type\": \"Ga")).parent_path();
    const std::string shot = (folder.path / "shot.png").string();

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> said;  // every one of these somewhere in the output
    };
    const Case cases[] = {
        // Runs.
        {{"--headless", "--frames", "600", "--log"}, 0, {"Loaded \"boot\"", "Loaded \"game\"", "Quit after 600 frames"}},
        {{"--headless", "--seconds", "0.5", "--log"}, 0, {"Quit after 30 frames"}},
        {{"--headless", "--frames=2", "--seed", "18446744073709551615", "--log"}, 0, {"Quit after 2 frames"}},
        {{"--headless", "--frames", "1", "--seed", "-9223372036854775808"}, 0, {}},
        {{"--headless", "--frames", "1", "--log", "--width", "16384", "--height", "1", "--device-model", "sm-g930f"},
         0, {"Screen 16384x1, device model \"sm-g930f\""}},
        // The game scene carries the UI: the press reaches its hit test, which finds no such button.
        {{"--headless", "--log", "--script", script}, 0,
         {"Press \"UI/Play\" refused: there is no object at that path", "Quit after 30 frames"}},
        {{"--headless", "--screenshot", shot, "--at-frame", "3"}, 0, {}},
        // A test scene in place of the game.
        {{"--headless", "--frames", "3", "--log", "--scene", "sky-test"}, 0,
         {"Scene \"sky-test\" in place of the game", "Loaded \"sky-test\"", "Quit after 3 frames"}},
        {{"--headless", "--frames", "3", "--log", "--scene", "physics-test", "--debug-draw"}, 0,
         {"Scene \"physics-test\" in place of the game", "Loaded \"physics-test\"", "Quit after 3 frames"}},
        {{"--help"}, 0, {"--data DIR", "--save-dir DIR", "--headless", "--seed N", "--frames N", "--seconds S",
                         "--script FILE", "--log", "--screenshot FILE", "--at-frame N", "--width N", "--height N",
                         "--device-model NAME", "--scene NAME", "sky-test: the sky lighting test",
                         "physics-test: the physics test bench", "section:NAME: the named section", "--debug-draw", "F3",
                         "swipe <up|down|left|right>", "<seconds> axis <x> <y>"}},
        // Refused options: each names the option and the value.
        {{"--headless", "--frames", "0"}, 2, {"gromble: --frames: \"0\" is not a whole number from 1"}},
        {{"--headless", "--frames", "ten"}, 2, {"--frames: \"ten\""}},
        {{"--headless", "--frames", "2147483648"}, 2, {"--frames: \"2147483648\""}},
        {{"--headless", "--frames", "0x10"}, 2, {"--frames: \"0x10\""}},
        {{"--headless", "--frames"}, 2, {"--frames needs a value"}},
        {{"--headless", "--frames", "1", "--frames", "2"}, 2, {"--frames is given more than once"}},
        {{"--headless", "--seconds", "nan"}, 2, {"--seconds: \"nan\" is not a number of seconds above 0"}},
        {{"--headless", "--seconds", "inf"}, 2, {"--seconds: \"inf\""}},
        {{"--headless", "--seconds", "1e400"}, 2, {"--seconds: \"1e400\""}},
        {{"--headless", "--seconds", "0"}, 2, {"--seconds: \"0\""}},
        {{"--headless", "--seconds", "-2"}, 2, {"--seconds: \"-2\""}},
        {{"--headless", "--width", "0"}, 2, {"--width: \"0\" is not a whole number from 1 to 16384"}},
        {{"--headless", "--height", "16385"}, 2, {"--height: \"16385\""}},
        {{"--headless", "--seed", "18446744073709551616"}, 2, {"--seed: \"18446744073709551616\""}},
        {{"--headless", "--seed", "1.5"}, 2, {"--seed: \"1.5\""}},
        {{"--headless", "--at-frame", "0", "--screenshot", shot}, 2, {"--at-frame: \"0\""}},
        {{"--headless", "--frames", "3", "--seconds", "2"}, 2, {"--frames excludes --seconds"}},
        {{"--headless", "--screenshot", shot}, 2, {"--screenshot requires --at-frame"}},
        {{"--headless", "--wobble"}, 2, {"--wobble"}},
        {{"--headless", "stray"}, 2, {"stray"}},
        {{"--headless", "--data", ""}, 2, {"--data: \"\""}},
        {{"--headless", "--scene", "wobble"}, 2, {"--scene: \"wobble\" is not a scene; the scenes are sky-test, physics-test and section:NAME"}},
        {{"--headless", "--scene", "boot"}, 2, {"--scene: \"boot\" is not a scene"}},
        {{"--headless", "--scene"}, 2, {"--scene needs a value"}},
        {{"--headless", "--scene", "section:Nowhere"}, 2, {"--scene section:Nowhere: there is no section \"Nowhere\""}},
        // Refused data folders.
        {{"--headless", "--data", (folder.path / "nowhere").string()}, 2, {"does not exist", "--data DIR"}},
        {{"--headless", "--data", script}, 2, {"is not a folder"}},
        {{"--headless", "--data", noMarker}, 2, {"is not the game's data folder", "gromble-data.json"}},
        {{"--headless", "--data", otherFormat}, 2, {"is format 2, and this game reads format 1"}},
        {{"--headless", "--data", damagedMarker}, 2, {"gromble-data.json\" is damaged"}},
        // Refused scripts: the file, and the line where there is one.
        {{"--headless", "--script", (folder.path / "missing.txt").string()}, 2, {"missing.txt\" does not exist"}},
        {{"--headless", "--script", folder.path.string()}, 2, {"is a folder, not a file"}},
        {{"--headless", "--script", trailing}, 2, {"trailing.txt\", line 2: \"now\" after swipe is one word too many"}},
        {{"--headless", "--script", farAxis}, 2, {"far-axis.txt\", line 1: axis needs two numbers from -1 to 1"}},
        // Screenshots that cannot be written, found before the run.
        {{"--headless", "--screenshot", (folder.path / "no/such/folder/x.png").string(), "--at-frame", "3"}, 1,
         {"cannot write the screenshot", "does not exist"}},
        {{"--headless", "--screenshot", folder.path.string(), "--at-frame", "3"}, 1, {"is a folder"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.arguments) line += word + " ";
        SCOPED_TRACE(line);
        const Result run = RunGame(With(c.arguments));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        for (const std::string& part : c.said) EXPECT_THAT(run.output, HasSubstr(part));
        if (c.exitCode != 0) {
            // One line, the program's own.
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
            EXPECT_EQ(run.output.rfind("gromble: ", 0), 0u) << run.output;
        }
    }
    auto picture = engine::Texture::FromPng(ReadText(shot));
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::pair(picture->Width(), picture->Height()), std::pair(1280, 720));
}

TEST_F(AppTest, TheSkySceneTurnsFromDayToNightAlone) {
    // Headless frames last 1/60 s: noon comes 8 s into the scene's day, midnight 24 s.
    struct Case {
        const char* when;
        int frame;
        bool bright;
    };
    const Case cases[] = {{"noon", 480, true}, {"midnight", 1440, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const fs::path shot = folder.path / (std::string(c.when) + ".png");
        const Result run = RunGame(With({"--headless", "--log", "--scene", "sky-test", "--screenshot", shot.string(),
                                         "--at-frame", std::to_string(c.frame)}));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, Not(HasSubstr("Loaded \"boot\""))) << "the game does not start beside it";
        const auto picture = engine::Texture::FromPng(ReadText(shot));
        ASSERT_TRUE(picture);
        // High in the dome, straight ahead: a blue day sky, or a night sky too dark to read by.
        const engine::Color sky = picture->GetPixel(640, 100);
        if (c.bright) {
            EXPECT_GT(sky.b, 0.45f);
            EXPECT_GT(sky.b, sky.r + 0.1f);
        } else {
            EXPECT_LT(std::max({sky.r, sky.g, sky.b}), 0.3f);
            EXPECT_GT(sky.b, sky.r);
        }
        // Outside the dome the camera's clear colour, nearly black, all day.
        EXPECT_LT(picture->GetPixel(100, 100).b, 0.05f);
    }
}

// The physics bench steered by a script, headless and in a window: the capsule is carried three units to the right
// and stops, drawn with its green outline over the ground's blue ones.
TEST_F(AppTest, ThePhysicsSceneSteersTheCapsuleAndOutlinesTheWorld) {
    const std::string steer = File("steer.txt", "0 axis 0.1 0\n1 axis 0 0\n");
    // The scene's camera: centred on (4, 2.5), 13 units high, so 720 / 13 pixels a unit.
    const float unit = 720.0f / 13.0f;
    const auto column = [&](float x) { return static_cast<int>(640.0f + (x - 4.0f) * unit); };
    const auto row = [&](float y) { return static_cast<int>(360.0f + (2.5f - y) * unit); };
    const auto orange = [](engine::Color c) { return c.r > 0.8f && c.g > 0.5f && c.g < 0.75f && c.b < 0.35f; };
    const auto green = [](engine::Color c) { return c.g > 0.7f && c.r < 0.4f && c.b < 0.4f; };
    const auto blue = [](engine::Color c) { return c.b > 0.6f && c.r < 0.35f && c.g < 0.35f; };

    struct Case {
        const char* name;
        bool headless;
        float nearest, farthest;  // where the capsule may have stopped: a window's frames follow the real clock
    };
    const Case cases[] = {{"headless", true, 2.95f, 3.05f}, {"window", false, 1.5f, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string environment;
        if (!c.headless) {
            const gromble::test::XvfbDisplay& display = gromble::test::XvfbDisplay::ForWindowTests();
            if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
            environment = "ASAN_OPTIONS=detect_leaks=0";
        }
        const fs::path shot = folder.path / (std::string(c.name) + ".png");
        std::vector<std::string> arguments = {"--scene", "physics-test", "--script", steer, "--screenshot",
                                              shot.string(), "--at-frame", "90"};
        if (c.headless) arguments.push_back("--headless");
        const Result run = RunGame(With(arguments), environment);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "");
        const auto picture = engine::Texture::FromPng(ReadText(shot));
        ASSERT_TRUE(picture);

        // The capsule's middle, a little over half a unit up: where its orange is along that row.
        const int middle = row(0.625f);
        int first = -1, last = -1;
        for (int x = 0; x < picture->Width(); ++x) {
            if (!orange(picture->GetPixel(x, middle))) continue;
            if (first < 0) first = x;
            last = x;
        }
        ASSERT_GE(first, 0) << "no capsule on its row";
        const float stoppedAt = 4.0f + ((first + last) * 0.5f - 640.0f) / unit;
        EXPECT_GE(stoppedAt, c.nearest);
        EXPECT_LE(stoppedAt, c.farthest);
        EXPECT_LT((last - first) / unit, 0.6f) << "one capsule, half a unit wide";
        EXPECT_FALSE(orange(picture->GetPixel(column(0.0f), middle))) << "it left where it started";
        // Its green outline just outside the orange on either side, and the ground's blue top edge.
        bool leftEdge = false, rightEdge = false;
        for (int d = 1; d <= 4; ++d) {
            leftEdge = leftEdge || green(picture->GetPixel(first - d, middle));
            rightEdge = rightEdge || green(picture->GetPixel(last + d, middle));
        }
        EXPECT_TRUE(leftEdge && rightEdge);
        bool groundEdge = false;
        for (int y = row(0.0f) - 2; y <= row(0.0f) + 2; ++y) groundEdge = groundEdge || blue(picture->GetPixel(column(12.0f), y));
        EXPECT_TRUE(groundEdge) << "the ground's outline";
    }
}

TEST_F(AppTest, WithoutTheLogARunPrintsNothingButItsWarnings) {
    const Result quiet = RunGame(With({"--headless", "--frames", "5"}));
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output, "");

    // A damaged preferences file is a warning the player sees, and the file is kept.
    WriteText(SaveDir() / engine::Prefs::FILE_NAME, "{\"int\": {\"Volume\": 1e400}}");
    const Result warned = RunGame(With({"--headless", "--frames", "5"}));
    EXPECT_EQ(warned.exitCode, 0) << "one number must not stop the game from starting";
    EXPECT_EQ(warned.output.rfind("gromble: warning: [Prefs] Damaged", 0), 0u) << warned.output;
    EXPECT_THAT(warned.output, HasSubstr("prefs.json.bad"));
    EXPECT_EQ(std::count(warned.output.begin(), warned.output.end(), '\n'), 1) << warned.output;
    EXPECT_EQ(ReadText(SaveDir() / "prefs.json.bad"), "{\"int\": {\"Volume\": 1e400}}");
    std::string error;
    EXPECT_TRUE(engine::Prefs::Store::FromJson(ReadText(SaveDir() / engine::Prefs::FILE_NAME), error)) << error;
}

TEST_F(AppTest, TheDeviceModelGivenIsLookedUpAfreshAndStored) {
    // The device list calls this model high; a cached answer from an earlier run says low.
    const fs::path prefs = SaveDir() / engine::Prefs::FILE_NAME;
    WriteText(prefs, "{\"int\": {\"OverrideGraphicProfile\": 0}}");
    const Result cached = RunGame(With({"--headless", "--frames", "1", "--log"}));
    EXPECT_THAT(cached.output, HasSubstr("Quality LOW for \"desktop\"")) << "without a model the cache holds";

    const Result named = RunGame(With({"--headless", "--frames", "1", "--log", "--device-model", "wobbleworks nimbus 5"}));
    EXPECT_EQ(named.exitCode, 0) << named.output;
    EXPECT_THAT(named.output, HasSubstr("Quality HIGH for \"wobbleworks nimbus 5\""));
    std::string error;
    const auto stored = engine::Prefs::Store::FromJson(ReadText(prefs), error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(std::get<int>(stored->at("OverrideGraphicProfile")), 1);

    const Result unlisted = RunGame(With({"--headless", "--frames", "1", "--log", "--device-model", "kestrel tab 8"}));
    EXPECT_THAT(unlisted.output, HasSubstr("Quality LOW for \"kestrel tab 8\""));
}

// In a window, on a virtual display with no sound card: no library's complaints reach the terminal, a window
// larger than the display is fitted with one warning, and a picture that cannot be written fails the run.
TEST_F(AppTest, InAWindowTheRunIsQuietFittedAndReportsAFailedPicture) {
    const gromble::test::XvfbDisplay& display = gromble::test::XvfbDisplay::ForWindowTests();
    if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    // The sound and display libraries as a player's machine has them: whatever driver they find. The window
    // libraries keep memory to the end of the process, which a sanitized build's leak check would blame on us.
    const std::string asAPlayer =
        "env -u SDL_AUDIODRIVER -u SDL_RENDER_DRIVER -u XDG_RUNTIME_DIR ASAN_OPTIONS=detect_leaks=0";

    const Result quiet = RunGame(With({"--frames", "3"}), asAPlayer);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output, "");

    const fs::path big = folder.path / "big.png";
    const Result fitted = RunGame(With({"--width", "2560", "--height", "1600", "--screenshot", big.string(),
                                        "--at-frame", "2"}), asAPlayer);
    EXPECT_EQ(fitted.exitCode, 0) << fitted.output;
    EXPECT_EQ(fitted.output, "gromble: warning: [Window] 2560x1600 does not fit the 1280x720 display; the window "
                             "shows it at 1152x720\n");
    const auto picture = engine::Texture::FromPng(ReadText(big));
    ASSERT_TRUE(picture) << "the game ran in the window, not headless";
    EXPECT_EQ(std::pair(picture->Width(), picture->Height()), std::pair(1152, 720));

    // The sky test scene in the window: its dome drawn, quietly.
    const fs::path sky = folder.path / "sky.png";
    const Result skyRun = RunGame(With({"--scene", "sky-test", "--screenshot", sky.string(), "--at-frame", "3"}), asAPlayer);
    EXPECT_EQ(skyRun.exitCode, 0) << skyRun.output;
    EXPECT_EQ(skyRun.output, "");
    const auto skyPicture = engine::Texture::FromPng(ReadText(sky));
    ASSERT_TRUE(skyPicture);
    EXPECT_GT(skyPicture->GetPixel(640, 200).b, 0.2f) << "the dawn sky in the dome";
    EXPECT_LT(skyPicture->GetPixel(100, 100).b, 0.05f) << "the clear colour around it";

    // The temporary file of the picture's write is in the way: the write fails after the run.
    const fs::path blocked = folder.path / "blocked.png";
    fs::create_directories(engine::DiskFile::TemporaryPathFor(blocked) / "in-the-way");
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> arguments = {"--screenshot", blocked.string(), "--at-frame", "2"};
        if (headless) arguments.push_back("--headless");
        const Result failed = RunGame(With(arguments), asAPlayer);
        EXPECT_EQ(failed.exitCode, 1) << failed.output;
        EXPECT_THAT(failed.output, HasSubstr("blocked.png"));
        EXPECT_FALSE(fs::exists(blocked));
    }
}
