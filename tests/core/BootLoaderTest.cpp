// Start-up from both scenes through the real scenes, screens and managers: what happens in which frame, read
// from what the loader writes in the event log and from the screens and managers themselves.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameScenes.h"
#include "core/BootLoader.h"
#include "core/LogoScreen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using ::testing::ElementsAreArray;

// The expected order of the calls made in one frame. The next list follows in the frame after,
// because its members read what these have loaded.
const std::vector<std::string> SAVE_AND_LANGUAGE = {
    "SkerraWrapper::GetGameCampaignConfig", "GameSave::LoadSave", "GameSave::Init", "FontSettingMgr::InitLanguage",
    "Localization::SetLanguage", "UIManager::RefreshLocalization"};
const std::vector<std::string> READERS_OF_THE_SAVE = {
    "TrackingMgr::InventoryStatus", "GameSettingMgr::Init", "RunRecord::Init", "MiniMissionMgr::Init",
    "DailyRewardMgr::Init", "FreeRewardMgr::Init", "AchievementMgr::ResetData", "PushNotificationMgr::Init"};

// What the boot scene's start shows, frame by frame.
struct Sample {
    int frame;
    std::vector<std::string> screens;  // on the overlay layer
    bool backKeyLocked;
    bool loading;
    bool onlyBlack;  // the picture holds nothing but black clears
};

class BootLoaderTest : public CoreFixture {
protected:
    // The log also holds other kinds of entry, such as sounds; these are the ones the loader
    // writes under its own kind, in the order they happened.
    static std::vector<engine::EventLog::Entry> BootEvents() {
        return engine::EventLog::Instance().OfKind(BootLoader::EVENT_KIND);
    }
    static std::vector<std::string> Details(const std::vector<engine::EventLog::Entry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.detail);
        return out;
    }
    // The frame of the first entry with this detail, -1 when there is none.
    static int FrameOf(const std::string& detail) {
        // Stops at the first match, which matters for details logged more than once:
        // "GameSave::LoadSave" appears both early in start-up and again among the manager calls.
        for (const auto& e : BootEvents()) {
            if (e.detail == detail) return e.frame;
        }
        return -1;
    }
    static bool Finished() { return FrameOf("Game::FinishBootLoader") >= 0; }
    static std::vector<BootLoader*> Loaders() { return engine::Engine::Instance().FindObjectsOfType<BootLoader>(true); }

    // The manager calls from the first one on, with the frame of each.
    static std::vector<engine::EventLog::Entry> ManagerCalls() {
        // The search starts from the campaign config call because an earlier "GameSave::LoadSave"
        // would otherwise be taken for the one in this run. Screens may come and go between the
        // calls, so entries beginning with "show " or "hide " are left out; rfind with position 0
        // is a test for the beginning of the string. Collection stops at 14 entries, 6 and 8. When
        // the first call is not in the log the result is empty, and the comparison in
        // ExpectManagersInTwoFrames fails.
        const auto all = BootEvents();
        auto first = std::find_if(all.begin(), all.end(),
                                  [](const auto& e) { return e.detail == "SkerraWrapper::GetGameCampaignConfig"; });
        std::vector<engine::EventLog::Entry> out;
        for (auto it = first; it != all.end() && out.size() < SAVE_AND_LANGUAGE.size() + READERS_OF_THE_SAVE.size();
             ++it) {
            if (it->detail.rfind("show ", 0) != 0 && it->detail.rfind("hide ", 0) != 0) out.push_back(*it);
        }
        return out;
    }
    static void ExpectManagersInTwoFrames() {
        const auto calls = ManagerCalls();
        std::vector<std::string> expected = SAVE_AND_LANGUAGE;
        expected.insert(expected.end(), READERS_OF_THE_SAVE.begin(), READERS_OF_THE_SAVE.end());
        // Fatal, because the loop below reads calls[0] and matches positions to the first list;
        // with missing or swapped calls those would mean nothing. It leaves this helper but not
        // the test that called it.
        ASSERT_THAT(Details(calls), ElementsAreArray(expected));
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // Positions 0 to 5 must share the first call's frame, and positions 6 to 13 must fall
            // in the next one.
            EXPECT_EQ(calls[i].frame, calls[0].frame + (i < SAVE_AND_LANGUAGE.size() ? 0 : 1)) << calls[i].detail;
        }
    }

    // Frames, one at a time, until start-up has finished.
    std::vector<Sample> RunToTheEnd() {
        std::vector<Sample> samples;
        // The cap of 3000 frames, 50 s at the 60 frames a second these tests reckon with, keeps a
        // stuck start-up from hanging the run. Reaching it is not reported here, so callers assert
        // Finished() before they trust the samples.
        for (int i = 0; i < 3000 && !Finished(); ++i) {
            harness.RunFrames(1);
            // The picture counts as black until a draw command says otherwise, so a frame that
            // draws nothing at all is black too.
            Sample s{engine::Time::FrameCount(), {}, false, false, true};
            // The interface and the loader do not exist in the first frames, and the sample then
            // keeps its defaults: no screens, not locked, not loading.
            if (UIManager* ui = UIManager::Instance()) {
                s.backKeyLocked = ui->IsLockBackKey();
                engine::SceneObject* overlay = ui->GetLayer(UIManager::ElementLayer::OVERLAY);
                for (std::size_t c = 0; c < overlay->ChildCount(); ++c) {
                    // A screen on its way out can still hang on the layer, so it is left out;
                    // otherwise it would seem to show for longer than it does.
                    if (!overlay->Child(c)->IsBeingDestroyed()) s.screens.push_back(overlay->Child(c)->Name());
                }
            }
            if (BootLoader* loader = BootLoader::Instance()) s.loading = loader->IsLoading();
            for (const auto& command : engine::RenderPipeline::Instance().Frame().Commands()) {
                // A single command that is not a clear, or a clear in another colour, is enough to
                // make the picture count as not black.
                if (command.kind != engine::DrawCommand::Kind::CLEAR || !(command.color == engine::Color::Black())) {
                    s.onlyBlack = false;
                }
            }
            samples.push_back(std::move(s));
        }
        return samples;
    }
    // Turns the samples into the frame numbers in which a screen was up, in rising order, so
    // front() is its first frame, back() its last and size() its length in frames. An empty result
    // means it did not show.
    static std::vector<int> FramesShowing(const std::vector<Sample>& samples, const std::string& screen) {
        std::vector<int> frames;
        for (const Sample& s : samples) {
            if (std::find(s.screens.begin(), s.screens.end(), screen) != s.screens.end()) frames.push_back(s.frame);
        }
        return frames;
    }

    GameSession session{harness};
};

TEST_F(BootLoaderTest, TheGameSceneAloneBuildsWithNoScreenAndTheBootScenesLoaderRemovesItself) {
    // A returning player who reads French, with medals and one lifetime counter: each manager frame shows what
    // it has read.
    session.Storage().files[SaveMgr::fileName] = "SaveVersion=38;MedalAmount=4321;LanguageSetting=1;RunRecord=7";
    RegisterGameScenes();
    // Loads the game scene directly rather than through session.Boot(), which is what makes its
    // own loader the one in charge.
    engine::SceneManager::Instance().LoadScene("game");

    // RunUntil stops in the very frame of the last call of the first group, so the state between
    // the two manager frames can be looked at.
    ASSERT_TRUE(harness.RunUntil([] { return FrameOf("UIManager::RefreshLocalization") >= 0; }, 100));
    EXPECT_EQ(GameSave::Instance().MedalAmount(), 4321);
    EXPECT_EQ(Localization::Instance().GetCurrentLanguage(), Language::French);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::MEDAL), 0) << "the counters wait for the next frame";
    harness.RunFrames(1);
    // One frame later the second group has run, and the counter saved as 7 has reached the run
    // record.
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::MEDAL), 7);

    ASSERT_TRUE(harness.RunUntil([] { return Game::Instance() != nullptr && Game::Instance()->HasStarted(); }, 100));
    Game* game = Game::Instance();
    EXPECT_TRUE(game->IsInBootLoader());
    ASSERT_TRUE(harness.RunUntil([&] { return !game->IsInBootLoader(); }, 10));
    EXPECT_EQ(FrameOf("Game::FinishBootLoader"), engine::Time::FrameCount()) << "it ends with the start-up";

    // The complete list, compared entry by entry, so that an extra call fails as well as a missing
    // one. "GameSave::LoadSave" stands here and once more in SAVE_AND_LANGUAGE.
    std::vector<std::string> expected = {"TrackingMgr::Init", "SkerraAppPravo::Boot", "GraphicProfiler::Init",
                                         "GameSave::LoadSave", "SoundMgr::Init", "Game::Init"};
    expected.insert(expected.end(), SAVE_AND_LANGUAGE.begin(), SAVE_AND_LANGUAGE.end());
    expected.insert(expected.end(), READERS_OF_THE_SAVE.begin(), READERS_OF_THE_SAVE.end());
    expected.insert(expected.end(), {"Game::StartGame", "music MAIN_MENU", "Game::FinishBootLoader"});
    EXPECT_THAT(Details(BootEvents()), ElementsAreArray(expected)) << "no screen, no back-key lock, no story";
    ExpectManagersInTwoFrames();
    // FrameOf finds the earlier of the two loads, which is the one that follows the black frames.
    EXPECT_EQ(FrameOf("GameSave::LoadSave"), FrameOf("GraphicProfiler::Init") + 3) << "after three black frames";

    // The boot scene came in for the interface, and its loader left.
    EXPECT_TRUE(engine::SceneManager::Instance().IsLoaded("boot"));
    // Two scenes each bring a loader, so one left over shows that the other removed itself. The
    // type checked below tells that the game scene's loader is the survivor.
    ASSERT_EQ(Loaders().size(), 1u);
    EXPECT_EQ(Loaders().front(), BootLoader::Instance());
    EXPECT_EQ(BootLoader::Instance()->GetBootLoaderType(), BootLoaderType::GAME);
    EXPECT_EQ(BootLoader::Instance()->GetLoadingPercentage(), 0.0f) << "the build reports no progress";
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->GetLayer(UIManager::ElementLayer::OVERLAY)->ChildCount(), 0u);
}

class BootTimelineTest : public BootLoaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BootTimelineTest, BlackFramesLogoSplashThenTheStoryOrTheMenuMusic) {
    const bool firstLaunch = GetParam();
    // An empty storage is a first launch, for which the story is due. With this save the story is
    // not told; the flag is 0 in that case, not 1.
    if (!firstLaunch) session.Storage().files[SaveMgr::fileName] = "SaveVersion=38;watchedIntro=0";
    session.Boot();
    const std::vector<Sample> samples = RunToTheEnd();
    // The checks below index into the samples and use the frames of logged events, so a start-up
    // that did not finish ends the test here.
    ASSERT_TRUE(Finished()) << "start-up did not finish";

    // Three black frames before anything: no screen, the picture black.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(samples[i].screens.empty()) << "frame " << samples[i].frame;
        EXPECT_TRUE(samples[i].onlyBlack) << "frame " << samples[i].frame;
    }
    const int locked = FrameOf("UIManager::SetLockBackKey true");
    // samples[3] is the fourth frame, the first one after the black ones.
    EXPECT_EQ(locked, samples[3].frame) << "the back key locks right after the black frames";

    // The logo until its own animation ends it, well inside the time-out.
    const std::vector<int> logo = FramesShowing(samples, "LogoScreen");
    ASSERT_FALSE(logo.empty());
    EXPECT_EQ(logo.front(), locked + 1);
    // At 60 frames a second, 2.55 s is 153 frames. Staying below the time-out shows that the clip
    // ended the logo and not the loader giving up, which the missing log line confirms.
    const float logoSeconds = static_cast<float>(logo.size()) / 60.0f;
    EXPECT_GE(logoSeconds, 2.55f) << "the clip's last event";
    EXPECT_LT(logoSeconds, BootLoader::LOGO_TIME_OUT);
    EXPECT_FALSE(Logged("[BootLoader] The logo did not finish within 5 s; start-up goes on"));

    // The splash from the logo's end, for a second at least and until the game is built.
    const std::vector<int> splash = FramesShowing(samples, "SplashScreen");
    ASSERT_FALSE(splash.empty());
    // The two screens overlap for one frame, so no empty frame shows between them.
    EXPECT_EQ(splash.front(), logo.back()) << "the splash comes under the logo's last frame";
    EXPECT_GE(splash.size(), 60u);
    // Holds the last frame in which the loader still reported loading. If it reported none, this
    // stays 0 and the check against the splash's first frame fails.
    int lastLoading = 0;
    for (const Sample& s : samples) {
        if (s.loading) lastLoading = s.frame;
    }
    EXPECT_GT(lastLoading, splash.front());
    EXPECT_GT(splash.back(), lastLoading) << "the splash outlasts the loading";
    // The full start-up brings progress to 1, unlike the start from the game scene alone, where it
    // stays at 0.
    EXPECT_FLOAT_EQ(BootLoader::Instance()->GetLoadingPercentage(), 1.0f);
    ExpectManagersInTwoFrames();
    // The game scene's own loader found this one at work and left.
    ASSERT_EQ(Loaders().size(), 1u);
    EXPECT_EQ(BootLoader::Instance()->GetBootLoaderType(), BootLoaderType::BOOT);

    const int unlocked = FrameOf("UIManager::SetLockBackKey false");
    for (const Sample& s : samples) {
        // The key must stay locked from the frame of the lock up to the one before the unlock; the
        // unlock frame itself is left out, because its sample is taken after the change.
        if (s.frame >= locked && s.frame < unlocked) {
            EXPECT_TRUE(s.backKeyLocked) << "frame " << s.frame;
        }
    }
    EXPECT_EQ(FrameOf("music MAIN_MENU"), unlocked) << "the menu music and the back key together";
    const std::vector<int> story = FramesShowing(samples, "StoryScreen");
    if (firstLaunch) {
        ASSERT_FALSE(story.empty());
        // The story begins in the frame after the splash's last, without the overlap that the logo
        // and the splash have.
        EXPECT_EQ(story.front(), splash.back() + 1);
        // The music may start later than the screen, because its sounds are loaded separately, but
        // not before it.
        EXPECT_GE(FrameOf("music STORY_BGM"), story.front()) << "once its pack has loaded";
        EXPECT_LT(FrameOf("music fade out"), FrameOf("hide UI/StoryScreen"));
        EXPECT_EQ(unlocked, story.back() + 1) << "the back key waits for the story";
        // The story is recorded as watched in the frame that unlocks the key, that is, once it is
        // over and not when it begins.
        EXPECT_EQ(FrameOf("GameSave::DoneWatchedIntro"), unlocked);
        EXPECT_FALSE(GameSave::Instance().ShouldWatchIntroStory());
    } else {
        EXPECT_TRUE(story.empty());
        EXPECT_EQ(FrameOf("music STORY_BGM"), -1);
        EXPECT_EQ(unlocked, splash.back() + 1) << "right after the splash";
    }
    // Strictly later: start-up is declared finished in a frame after the one with the menu music.
    EXPECT_GT(FrameOf("Game::FinishBootLoader"), unlocked);
    EXPECT_FALSE(Game::Instance()->IsInBootLoader());
}

INSTANTIATE_TEST_SUITE_P(StoryFlag, BootTimelineTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FirstLaunch" : "StoryWatched"; });

// A screen that cannot show costs that screen only.
struct BrokenScreen {
    const char* name;
    const char* path;
    const char* fixture;  // what stands at the path instead of the game's template
    const char* logged;
};

class BrokenScreenTest : public BootLoaderTest, public ::testing::WithParamInterface<BrokenScreen> {};

TEST_P(BrokenScreenTest, IsSkippedWithALogLineAndStartUpGoesOn) {
    const BrokenScreen& broken = GetParam();
    // Replaced before Boot, so the loader meets the broken template from the start. A failed
    // replacement would leave the real screen and test nothing, hence the assertion.
    ASSERT_TRUE(harness.Resources().Put(std::string(broken.path) + ".json", broken.fixture));
    const std::string path = broken.path;
    // The story is told only where it is the screen in question.
    if (path != BootLoader::STORY_SCREEN) session.Storage().files[SaveMgr::fileName] = "SaveVersion=38;watchedIntro=0";
    session.Boot();
    const std::vector<Sample> samples = RunToTheEnd();
    ASSERT_TRUE(Finished()) << "start-up did not finish";
    // Exactly one line: the fault must be reported, but not again in each frame that follows.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), broken.logged), 1);
    EXPECT_EQ(FrameOf("music MAIN_MENU"), FrameOf("UIManager::SetLockBackKey false"));

    // Two cases share the logo's path, so the name is needed to pick the one whose screen does
    // show and merely fails to end. The screens of the other cases must not be shown at all.
    if (path == BootLoader::LOGO_SCREEN && std::string(broken.name) == "LogoWithoutItsEvent") {
        // Given up after five seconds of real time, then the rest as always.
        const auto logo = FramesShowing(samples, "LogoScreen");
        // The time-out of 5 s is 300 frames; the tolerance of 0.05 s allows about 3 frames either
        // way.
        EXPECT_NEAR(static_cast<float>(logo.size()) / 60.0f, BootLoader::LOGO_TIME_OUT, 0.05f);
        EXPECT_FALSE(FramesShowing(samples, "SplashScreen").empty());
    } else {
        EXPECT_EQ(FrameOf("show " + path), -1);
    }
    if (path == BootLoader::STORY_SCREEN) {
        EXPECT_TRUE(GameSave::Instance().ShouldWatchIntroStory()) << "a story not told stays due";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BrokenScreenTest,
    ::testing::Values(
        BrokenScreen{"LogoWithoutItsEvent", BootLoader::LOGO_SCREEN,
                     R"({"$type": "Template", "root": {"name": "LogoScreen", "components": [{"type": "LogoScreen"}]}})",
                     "[BootLoader] The logo did not finish within 5 s; start-up goes on"},
        BrokenScreen{"NoLogo", BootLoader::LOGO_SCREEN, R"({"$type": "Nothing"})",
                     "[BootLoader] No template \"UI/LogoScreen\": the screen is skipped"},
        BrokenScreen{"NoSplash", BootLoader::SPLASH_SCREEN, R"({"$type": "Nothing"})",
                     "[BootLoader] No template \"UI/SplashScreen\": the screen is skipped"},
        BrokenScreen{"StoryWithoutItsScreen", BootLoader::STORY_SCREEN,
                     R"({"$type": "Template", "root": {"name": "StoryScreen", "components": [{"type": "UIElement"}]}})",
                     "[BootLoader] \"UI/StoryScreen\" does not carry its screen: it is skipped"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootLoaderTest, ProgressIsTheDonePartsPlusTheShareOfThePartUnderWay) {
    // A bare loader on an object of its own: no scene is loaded, so nothing but the calls below
    // moves its progress.
    BootLoader* loader = engine::SceneObject::Create("Loader")->AddComponent<BootLoader>();
    struct Step {
        const char* call;
        float value;
        float progress;  // after the call
    };
    // Progress is the finished part plus share times value, worked out anew by "set" alone. The
    // share starts at 1, so 0.6 gives 0.6; with a share of 0.5 it gives 0.3. "finish" adds the
    // share to the finished part, now 0.5, but the reported value stays at 0.3 until the next
    // "set". With a share of 0.25, a value of 1 gives 0.5 + 0.25 = 0.75; after another "finish",
    // 0.5 gives 0.75 + 0.125 = 0.875.
    const Step steps[] = {
        {"set", 0.6f, 0.6f},     // a single part is the whole
        {"share", 0.5f, 0.6f},   // a share alone moves nothing
        {"set", 0.6f, 0.3f},     //
        {"finish", 0, 0.3f},     // the part is done: the next one starts at 0.5
        {"set", 0.0f, 0.5f},     //
        {"share", 0.25f, 0.5f},  //
        {"set", 1.0f, 0.75f},    //
        {"finish", 0, 0.75f},    //
        {"set", 0.5f, 0.875f},   // the share stays until changed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.call) + " " + std::to_string(step.value));
        if (std::string(step.call) == "set") loader->SetLoadingPercentage(step.value);
        if (std::string(step.call) == "share") loader->SetSubLoadingPercentage(step.value);
        if (std::string(step.call) == "finish") loader->FinishSubLoading();
        // Checked after each call and not just at the end, because the calls that must leave the
        // value alone matter as much as those that move it.
        EXPECT_FLOAT_EQ(loader->GetLoadingPercentage(), step.progress);
    }
}

}  // namespace
}  // namespace gromble::test
