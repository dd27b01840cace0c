// The sound components that sit on templates, and the manager's answer to the player's own music.

#include "SoundTestFixture.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/SceneNodeSoundInfo.h"
#include "progression/SoundFinishPlayingNotice.h"

namespace {

TEST_F(SoundTest, AFinishNoticeCallsOnceWhenItsSoundEndsAndGoes) {
    SoundMgr& manager = Started();
    Loaded(manager, {"Action"});
    engine::AudioSource* source = manager.PlaySFX(Info("boom"), SoundDefine::GroupName::SFX, true, false);
    ASSERT_NE(source, nullptr);
    // The source was asked for as the caller's own (third argument true), so the notice sits on an
    // object that no shared effect channel uses.
    auto* notice = source->Owner().AddComponent<SoundFinishPlayingNotice>();
    int calls = 0;
    notice->OnSoundFinish = [&calls] { ++calls; };
    engine::Ref<SoundFinishPlayingNotice> ref(notice);

    // 0.3 s falls inside the 0.5 s clip, so no call is due yet. The next 0.4 s brings the total to
    // 0.7 s, past the end.
    harness.RunFor(0.3f);
    EXPECT_EQ(calls, 0);
    harness.RunFor(0.4f);  // "boom" lasts 0.5 s
    EXPECT_EQ(calls, 1);
    harness.RunFrames(3);
    EXPECT_EQ(calls, 1);
    // The component is destroyed after its one call, so from here the raw pointer dangles and only
    // the handle may be asked.
    EXPECT_FALSE(ref);
}

TEST_F(SoundTest, ALevelObjectNamesItsSoundInItsTemplate) {
    PutJson("Test/Crate",
            {{"$type", "Template"},
             {"root", {{"name", "Crate"}, {"components", {{{"type", "SceneNodeSoundInfo"}, {"sfx", 10}}}}}}});
    engine::SceneObject* crate = engine::Template::Instantiate("Test/Crate");
    ASSERT_NE(crate, nullptr);
    auto* info = crate->GetComponent<SceneNodeSoundInfo>();
    ASSERT_NE(info, nullptr);
    // The template stores the bare number 10, so changing the order of the enum would silently
    // give existing level objects another sound. This check ties the number to its name.
    EXPECT_EQ(info->sfx, SoundDefine::SCENENODE::CRATE_EXPLODE);
}

TEST_F(SoundTest, OurMusicKeepsQuietWhileThePlayersOwnMusicPlays) {
    // The stored volume has to be in place before Started, because the manager applies it while
    // starting.
    harness.SeedPrefs({{"MusicVolume", 0.5f}});
    SoundMgr& manager = Started();
    auto* music = engine::SceneObject::Create("Music")->AddComponent<engine::AudioSource>();
    manager.musicAudioSrc = music;

    manager.SoundFocusChangeCallback(true);
    EXPECT_TRUE(music->Mute());
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80.0f);
    manager.SoundFocusChangeCallback(false);
    EXPECT_FALSE(music->Mute());
    // The stored 0.5 comes back as 20 * log10(0.5) = -6.0206 dB, not as full volume.
    EXPECT_NEAR(Decibels("MusicVolume"), -6.0206f, 0.001f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
}

TEST_F(SoundTest, AGoneManagerIsNoLongerToldAboutThePlayersMusic) {
    SoundMgr& manager = Started();
    manager.Owner().Destroy();
    // The destruction is carried through by running a frame, so the handler can only be expected
    // gone after it.
    harness.RunFrames(1);
    // Registering calls every handler at once; one left by the destroyed manager would be a use after free,
    // which the sanitised build reports.
    SkerraWrapper::Instance().RegisterUserMusicStatusCallback(SkerraWrapper::UserMusicStatusCallback(
        static_cast<const void*>(this), std::function<void(bool)>([](bool) {})));
}

}  // namespace
