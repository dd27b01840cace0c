// Sound packs: clips loaded without blocking, shared by file name, and freed with the last pack that lists them.

#include "SoundTestFixture.h"

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

using GroupName = SoundDefine::GroupName;

TEST_F(SoundTest, InitLoadsTheMenuPacksAndMakesTheDefaultChannels) {
    SoundMgr& manager = SoundMgr::Instance();
    manager.Init();
    // The clips only arrive when a frame runs, so directly after Init the manager must still
    // report loading, while the eight channels are there at once.
    EXPECT_TRUE(manager.IsLoadingSound());
    EXPECT_EQ(manager.SFXChannels().size(), 8u);
    harness.RunFrames(1);

    EXPECT_FALSE(manager.IsLoadingSound());
    ASSERT_NE(manager.FindSound("theme"), nullptr);
    EXPECT_NE(manager.FindSound("theme")->clip, nullptr);
    EXPECT_NE(manager.PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON), nullptr);
    // The counts match the definition files the fixture puts in memory: Commando and Jedi, then
    // desert, Mothership and Void. Adding a definition there means changing them here.
    EXPECT_EQ(manager.CharacterSoundPacks().size(), 2u);
    EXPECT_EQ(manager.EnvironmentSoundPacks().size(), 3u);
}

TEST_F(SoundTest, ASoundPlaysOnlyOnceItsClipHasArrived) {
    SoundMgr& manager = Started();
    manager.LoadSoundPack("Action");

    // The entry is known as soon as the pack is requested, but its clip is not there yet. That is
    // why this warning differs from the one for a name no pack lists.
    EXPECT_EQ(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);
    EXPECT_TRUE(Warned("Sound doesn't loaded : boom"));
    // A sound asked for too early is not kept for later.
    harness.RunFrames(1);
    EXPECT_EQ(engine::AudioSystem::Instance().PlayingCount(), 0);
    EXPECT_NE(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);

    EXPECT_EQ(manager.PlaySFX(Info("never_listed"), GroupName::SFX), nullptr);
    EXPECT_TRUE(Warned("Sound not found : never_listed"));
}

TEST_F(SoundTest, ClipsStayWhileAnyLoadOfTheirPackRemains) {
    SoundMgr& manager = Started();
    // Each load adds one to the count, even for a pack already loaded, so "boom" stands at 2 and
    // needs two unloads. The first leaves 1 and the sound still plays; the second removes the
    // entry itself.
    Loaded(manager, {"Action", "Action"});
    EXPECT_EQ(manager.FindSound("boom")->refCount, 2);

    manager.UnloadSoundPack("Action");
    EXPECT_NE(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);

    manager.UnloadSoundPack("Action");
    EXPECT_EQ(manager.FindSound("boom"), nullptr);
    EXPECT_EQ(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);
    EXPECT_TRUE(Warned("Sound not found : boom"));
}

TEST_F(SoundTest, PacksListingTheSameFileNameShareOneClipAndOneCount) {
    SoundMgr& manager = Started();
    // Starting the manager has already loaded the menu packs, so only the difference from this
    // point says anything about the two packs below.
    const int loadsBefore = engine::Resources::GetStats().loads;
    Loaded(manager, {"Action", "OtherBoom"});
    // The two packs name different files, SFX/boom and Other/boom, yet the entry is keyed by
    // "boom" alone. The pack loaded first supplies the clip and the second only raises the count.
    EXPECT_EQ(manager.FindSound("boom")->refCount, 2);
    // Five clips of "Action" and the two pack assets; the second "boom" is not loaded again.
    EXPECT_EQ(engine::Resources::GetStats().loads - loadsBefore, 7);

    // The count falls from 2 to 1, so the clip loaded through "Action" has to outlive that pack
    // for as long as "OtherBoom" lists it.
    manager.UnloadSoundPack("Action");
    EXPECT_NE(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);
    manager.UnloadSoundPack("OtherBoom");
    EXPECT_EQ(manager.FindSound("boom"), nullptr);
}

TEST_F(SoundTest, APackReleasedWhileLoadingLeavesNothingBehind) {
    SoundMgr& manager = Started();
    manager.LoadSoundPack("Action");
    // No frame has run since the load, so the clips are still on their way when their last user
    // lets go.
    manager.UnloadSoundPack("Action");
    harness.RunFrames(2);

    EXPECT_FALSE(manager.IsLoadingSound());
    EXPECT_EQ(manager.PlaySFX(Info("boom"), GroupName::SFX), nullptr);
    EXPECT_TRUE(Warned("Sound not found : boom"));
    // The late arrivals were dropped from the resource cache rather than kept for nobody.
    EXPECT_EQ(engine::Resources::UnloadUnused(), 0);
}

TEST_F(SoundTest, AMissingPackIsReportedOnceAndLoadsNothing) {
    SoundMgr& manager = Started();
    manager.LoadSoundPack("NoSuchPack");
    manager.LoadSoundPack("NoSuchPack");
    // Unloading a pack that never loaded must be harmless and must not add a second report.
    manager.UnloadSoundPack("NoSuchPack");
    EXPECT_FALSE(manager.IsLoadingSound());
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("NoSuchPack") != std::string::npos; }),
              1);
}

TEST_F(SoundTest, VolumesBecomeMixerDecibels) {
    // A volume v becomes 20 * log10(v) decibels, so 0.5 gives -6.0206. By that formula 0.0005
    // would be about -66 dB, but very small volumes are expected to drop straight to the -80 dB of
    // silence, which also keeps log10 away from zero.
    struct Case {
        float volume;
        float decibels;
    };
    SoundMgr& manager = Started();
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.0005f, -80.0f}, Case{0.0f, -80.0f}}) {
        manager.SetVolume("MusicVolume", c.volume);
        EXPECT_NEAR(Decibels("MusicVolume"), c.decibels, 0.001f) << c.volume;
    }
}

TEST_F(SoundTest, StoredVolumesAreAppliedAtStartAndEffectChangesAreStored) {
    // The values are seeded before Started because they are read while the manager starts.
    harness.SeedPrefs({{"SFXVolume", 0.5f}, {"MusicVolume", 0.0f}});
    SoundMgr& manager = Started();
    EXPECT_NEAR(Decibels("SFXVolume"), -6.0206f, 0.001f);
    // The one stored effect volume drives both the SFX and the ambience parameter; no separate
    // ambience value is seeded.
    EXPECT_NEAR(Decibels("AmbienceVolume"), -6.0206f, 0.001f);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80.0f);

    manager.OnChangedSFXVolume(1.0f);
    EXPECT_FLOAT_EQ(Decibels("SFXVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Decibels("AmbienceVolume"), 0.0f);
    // The default of -1 is no valid volume, so a value that was never stored cannot pass for the
    // expected 1.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SFXVolume", -1.0f), 1.0f);

    // Muting works on the master parameter, so the separate volumes need not be remembered and set
    // again afterwards.
    manager.SetMute(true);
    EXPECT_FLOAT_EQ(Decibels("MasterVolume"), -80.0f);
    manager.SetMute(false);
    EXPECT_FLOAT_EQ(Decibels("MasterVolume"), 0.0f);
}

TEST_F(SoundTest, AbsentStoredVolumesMeanFullVolume) {
    Started();
    // 0 dB is a real reading here, since Decibels starts from 123 and would show that if the
    // parameter were not read.
    EXPECT_FLOAT_EQ(Decibels("SFXVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);
}

}  // namespace
