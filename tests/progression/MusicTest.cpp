// Music and ambience on the null mixer: the command queue's order and its unscaled timing, shared music that
// is not restarted, music that waits for its clip, ambience by quality, and looping sounds under a menu.

#include <algorithm>
#include <cmath>
#include <functional>

#include "SoundTestFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/MenuTrace.h"
#include "ui/UIManager.h"

namespace {

using SHARED = SoundDefine::ENVIRONMENT_SHARED;
using GameOption = GraphicProfiler::GameOption;

// Fixture that gives every test a started manager with the shared and action packs loaded and
// "Jungle" chosen as the level's sound, but with no music requested yet. The tests steer by the
// command queue: a request adds commands, and frames run by the harness work them off.
class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        PutClip("Audios/Music/story", 2.0f);
        PutClip("Audios/Music/heli", 2.0f);
        PutClip("Audios/Music/run", 2.0f);
        PutPack("Shared_BGM", "Music", {"story", "heli", "run"});
        // The shared entries name music only. An ambience heard under one of them, as under the
        // helicopter, is therefore the level's own.
        PutJson("Audios/Soundpack/EnvironmentSharedSoundpackDef",
                {{"$type", "EnvironmentSharedSoundpackDef"},
                 {"mainmenu", {{"name", "theme"}, {"loop", true}}},
                 {"storyBGM", {{"name", "story"}, {"loop", true}}},
                 {"helicopter", {{"name", "heli"}, {"loop", true}}}});
        PutJson("Audios/Soundpack/Environment/Jungle",
                {{"$type", "EnvironmentSoundpackDef"}, {"m_name", "Jungle"}, {"type", "JUNGLE"},
                 {"music", {{"name", "run"}, {"loop", true}}}, {"ambience", {{"name", "hum"}, {"loop", true}}}});
        // Level 1 lets ambience play; at 0 the same requests give music alone, as the quality
        // table further down shows.
        GraphicProfiler::SetGameOption(GameOption::MUSIC_LEVEL, 1);
        manager = &Started();
        Loaded(*manager, {"Shared_BGM", "Action"});
        manager->SetBackgroundMusicPack("Jungle");
    }
    void TearDown() override {
        // The option is set through static calls, so it is reset here rather than left to reach
        // the next test.
        GraphicProfiler::ResetForTests();
        SoundTest::TearDown();
    }

    engine::AudioSource& Music() const { return *manager->musicAudioSrc; }
    engine::AudioSource& Ambience() const { return *manager->musicAMBAudioSrc; }
    // Gives the bare name of what is audibly running, and an empty string both for no clip and for
    // a clip that is not playing. "Audios/Music/run" becomes "run"; a name without a slash comes
    // back whole, because npos + 1 wraps to 0.
    static std::string ClipOf(const engine::AudioSource& source) {
        if (!source.clip || !source.IsPlaying()) return "";
        const std::string& name = source.clip->Name();
        return name.substr(name.find_last_of('/') + 1);
    }
    // Runs frames until every queued command is done, fades included. The ASSERT leaves only this
    // helper, so after a timeout the calling test still carries on.
    void RunQueue() {
        ASSERT_TRUE(harness.RunUntil([this] { return manager->GetSoundCommandLength() == 0; }, 2000));
    }

    SoundMgr* manager = nullptr;
};

TEST_F(MusicTest, AChangeOfMusicFadesOutStopsPlaysAndFadesInOnRealTime) {
    // The second round stops game time altogether. The same durations must hold there, which they
    // can only do if the fades count unscaled time.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        manager->PlaySharedEnvironmentSound(SHARED::MAIN_MENU, 0.5f);
        RunQueue();
        ASSERT_TRUE(engine::Time::SetTimeScale(scale));

        manager->StopEnvironmentSound(1.5f);
        manager->PlayEnvironmentSound(1.5f);
        // Two commands from each call: fade-out and stop, then play and fade-in.
        EXPECT_EQ(manager->GetSoundCommandLength(), 4);
        // One step a frame: the fade-out first, the old music still playing under it.
        const double start = engine::Time::UnscaledTimeSinceStart();
        // Half of the 1.5 s fade, so the music stands at 0.5 and the ambience group at 20 *
        // log10(0.5), about -6 dB. The music is read from its source's volume, the ambience from a
        // mixer parameter in decibels.
        harness.RunFor(0.75f);
        EXPECT_EQ(ClipOf(Music()), "theme");
        EXPECT_NEAR(Music().Volume(), 0.5f, 0.02f);
        EXPECT_NEAR(Decibels("AmbienceVolume"), 20.0f * std::log10(0.5f), 0.4f);
        ASSERT_TRUE(harness.RunUntil([this] { return ClipOf(Music()) == "run"; }, 200));
        // 1.5 s of fade and three frames at 60 a second make 1.55 s, with a frame and a half of
        // leeway either way.
        EXPECT_NEAR(engine::Time::UnscaledTimeSinceStart() - start, 1.5 + 3.0 / 60.0, 1.5 / 60.0)
            << "the fade-out, then the stop and the play a frame each";
        EXPECT_EQ(Music().Volume(), 0.0f) << "the new music starts silent";
        EXPECT_EQ(ClipOf(Ambience()), "hum");
        EXPECT_EQ(manager->GetMusicName(), "run");
        RunQueue();
        // Both fades and the same three frames: 3.05 s, within two frames.
        EXPECT_NEAR(engine::Time::UnscaledTimeSinceStart() - start, 3.0 + 3.0 / 60.0, 2.0 / 60.0);
        EXPECT_FLOAT_EQ(Music().Volume(), manager->MusicVolume());
        EXPECT_FLOAT_EQ(Decibels("AmbienceVolume"), 0.0f);

        // Back to the menu for the next round.
        manager->StopEnvironmentSound(0.0f);
        RunQueue();
        EXPECT_EQ(manager->GetMusicName(), "");
        EXPECT_EQ(ClipOf(Music()), "");
        // The scale is global to the engine, so it goes back to 1 before the next round starts its
        // menu music.
        ASSERT_TRUE(engine::Time::SetTimeScale(1.0f));
    }
}

TEST_F(MusicTest, TheCurrentSharedMusicIsNeitherQueuedAgainNorRestarted) {
    manager->PlaySharedEnvironmentSound(SHARED::MAIN_MENU, 0.5f);
    RunQueue();
    harness.RunFor(0.5f);
    // The playhead tells a restart from music that simply goes on: a restart would drop it back to
    // near zero, below this value.
    const float playedFor = Music().Time();
    EXPECT_GT(playedFor, 0.4f);

    manager->PlaySharedEnvironmentSound(SHARED::MAIN_MENU, 0.5f);
    EXPECT_EQ(manager->GetSoundCommandLength(), 0);
    manager->PlayMusic("theme");
    harness.RunFrames(1);
    EXPECT_GT(Music().Time(), playedFor) << "asked again while it plays, it goes on";

    // The story's own music is another, and replaces it.
    manager->PlaySharedEnvironmentSound(SHARED::STORY_BGM, 0.5f);
    // Only two commands, against four for a stop followed by a play: the new music takes over
    // without a queued fade-out of the old.
    EXPECT_EQ(manager->GetSoundCommandLength(), 2);
    RunQueue();
    EXPECT_EQ(ClipOf(Music()), "story");
}

TEST_F(MusicTest, MusicWhoseClipIsLoadingStartsWhenItArrives) {
    // Loads now take frames to finish, so a request can come in before its clip does. The clips
    // below have new names because those of the fixture's packs are loaded already.
    engine::Resources::SetAsyncFramesForTests(4);
    PutClip("Audios/Music/late", 2.0f);
    PutPack("Late_BGM", "Music", {"late"});
    manager->LoadSoundPack("Late_BGM");
    manager->PlayMusic("late");
    // The waiting name is kept apart from the current one and moves over to GetMusicName once the
    // clip starts.
    EXPECT_EQ(manager->GetMusicDelayName(), "late");
    EXPECT_EQ(ClipOf(Music()), "");
    ASSERT_TRUE(harness.RunUntil([this] { return ClipOf(Music()) == "late"; }, 10)) << "no second request needed";
    EXPECT_EQ(manager->GetMusicDelayName(), "");
    EXPECT_EQ(manager->GetMusicName(), "late");

    // Music no pack lists does not wait, and a stop clears what waits.
    manager->PlayMusic("nowhere");
    EXPECT_TRUE(Warned("Music not found : nowhere"));
    EXPECT_EQ(manager->GetMusicDelayName(), "");
    PutClip("Audios/Music/later", 2.0f);
    PutPack("Later_BGM", "Music", {"later"});
    manager->LoadSoundPack("Later_BGM");
    manager->PlayMusicAMB("later");
    EXPECT_EQ(manager->GetMusicAMBDelayName(), "later");
    manager->StopMusicAMB();
    // Six frames outlast the four a load takes, so the clip would have started by now had the stop
    // not cleared the waiting name.
    harness.RunFrames(6);
    EXPECT_EQ(ClipOf(Ambience()), "");
}

TEST_F(MusicTest, AmbiencePlaysOnlyAtFullQualityAndOnlyUnderTheLevelsOwnMusic) {
    // An empty ambience means that none may be playing, matching what ClipOf returns.
    struct Case {
        const char* name;
        int musicLevel;
        std::function<void()> ask;
        const char* music;
        const char* ambience;
    };
    const Case cases[] = {
        {"level", 1, [&] { manager->PlayEnvironmentSound(0.1f); }, "run", "hum"},
        {"level, low quality", 0, [&] { manager->PlayEnvironmentSound(0.1f); }, "run", ""},
        {"helicopter", 1, [&] { manager->PlaySharedEnvironmentSound(SHARED::HELICOPTER, 0.1f); }, "heli", "hum"},
        {"helicopter, low quality", 0, [&] { manager->PlaySharedEnvironmentSound(SHARED::HELICOPTER, 0.1f); }, "heli", ""},
        {"main menu", 1, [&] { manager->PlaySharedEnvironmentSound(SHARED::MAIN_MENU, 0.1f); }, "theme", ""},
        {"story", 1, [&] { manager->PlaySharedEnvironmentSound(SHARED::STORY_BGM, 0.1f); }, "story", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each starts from the level's music with its ambience.
        GraphicProfiler::SetGameOption(GameOption::MUSIC_LEVEL, 1);
        manager->StopEnvironmentSound(0.0f);
        manager->PlayEnvironmentSound(0.0f);
        RunQueue();
        ASSERT_EQ(ClipOf(Ambience()), "hum");
        // Only the ambience is left running. Otherwise "run" would already be playing in the level
        // cases and would prove nothing about the request.
        manager->StopMusic();
        // Lowered only after "hum" has started, so an empty result shows that the request ended a
        // running ambience, not merely that it failed to start one.
        GraphicProfiler::SetGameOption(GameOption::MUSIC_LEVEL, c.musicLevel);
        c.ask();
        RunQueue();
        EXPECT_EQ(ClipOf(Music()), c.music);
        EXPECT_EQ(ClipOf(Ambience()), c.ambience);
    }
}

TEST_F(MusicTest, LoopingLevelSoundsAreSilentWhileAMenuIsShownAndSurplusChannelsGo) {
    using gromble::test::MenuFixtures;
    MenuFixtures::PutScreen(harness.Resources(), "Fixtures/Menu", "Menu", {{"type", "MenuScene"}}, false);
    MenuFixtures::PutRoot(harness.Resources(), "Fixtures/UIRoot", {{{"type", "MENU_OPTIONS"}, {"name", "Fixtures/Menu"}}},
                          nlohmann::json::array());
    ASSERT_NE(engine::Template::Instantiate("Fixtures/UIRoot"), nullptr);
    engine::AudioSource* loop = manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_LOOP, true, true);
    ASSERT_NE(loop, nullptr);
    harness.RunFrames(1);
    EXPECT_FALSE(loop->Mute());

    UIManager* ui = UIManager::Instance();
    ui->PushMenu(MenuScene::MenuType::MENU_OPTIONS);
    ASSERT_TRUE(harness.RunUntil([&] { return ui->IsMenuOnScreen(); }, 10));
    // One more frame lets the manager notice the menu, whichever of the two updates first.
    harness.RunFrames(1);
    EXPECT_TRUE(loop->Mute());
    EXPECT_TRUE(loop->IsPlaying()) << "silent, not stopped";
    ui->PopMenu();
    ASSERT_TRUE(harness.RunUntil([&] { return !ui->IsMenuOnScreen(); }, 10));
    harness.RunFrames(1);
    EXPECT_FALSE(loop->Mute());

    // Eleven channels with nothing playing shrink to the eight of the start, one a frame.
    for (int i = 0; i < 11; ++i) manager->PlaySFX(Info("hum", true), SoundDefine::GroupName::SFX);
    // Eleven sounds at once need a channel each, so the list grows past its starting eight.
    EXPECT_EQ(manager->SFXChannels().size(), 11u);
    for (const auto& channel : manager->SFXChannels()) channel->Stop();
    // The second 8 checks that the trimming ends there and does not go on with idle channels.
    for (const std::size_t left : {10u, 9u, 8u, 8u}) {
        harness.RunFrames(1);
        EXPECT_EQ(manager->SFXChannels().size(), left);
    }
}

TEST_F(MusicTest, TheTestSoundPlaysOnceOnTheMusicGroupAndGoes) {
    manager->PlayMusicTest(Info("boom"));
    // Copied after the call, so it shows the list with the test sound's channel already taken out.
    const auto channels = manager->SFXChannels();
    const auto music = engine::AudioMixer::Instance().FindMatchingGroups("Music").front();
    engine::AudioSource* test = nullptr;
    // The source is found by its behaviour, playing and routed to the Music group. That is
    // unambiguous here because this test starts no music of its own.
    for (auto* source : engine::Engine::Instance().FindObjectsOfType<engine::AudioSource>()) {
        if (source->IsPlaying() && source->OutputAudioMixerGroup() == music) test = source;
    }
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(std::none_of(channels.begin(), channels.end(), [test](const auto& c) { return c.Get() == test; }))
        << "it is no effect channel any more";
    // The reference does not keep the source alive; it turns false once the source is destroyed,
    // where the raw pointer would dangle.
    const engine::Ref<engine::AudioSource> held(test);
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    harness.RunFor(0.6f);  // "boom" lasts 0.5 s, also while the game stands still
    EXPECT_FALSE(held);
}

}  // namespace
