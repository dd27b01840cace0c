// Playing sounds: which source each family uses, the limits on channels, and the hero's face sounds.

#include "SoundTestFixture.h"

#include <algorithm>
#include <set>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace {

using GroupName = SoundDefine::GroupName;
using CHARACTER = SoundDefine::CHARACTER;

// Starts each test with the manager running and the clips of "Action" and "Voices" already
// arrived, so a null result comes from the rule under test and not from loading. The menu packs
// are there as well, through Started.
class SoundPlay : public SoundTest {
protected:
    void SetUp() override {
        // The base has to run first: it resets the audio singletons and puts in memory the packs
        // and definitions that the next two lines read.
        SoundTest::SetUp();
        manager = &Started();
        Loaded(*manager, {"Action", "Voices"});
    }
    SoundMgr* manager = nullptr;
};

TEST_F(SoundPlay, ANinthEffectWhileEightPlayGetsANewChannel) {
    std::vector<engine::AudioSource*> used;
    // The sound loops, so none of the eight channels made by Init can finish during the burst and
    // the ninth request finds no idle one.
    for (int i = 0; i < 9; ++i) used.push_back(manager->PlaySFX(Info("hum", true), GroupName::SFX));
    EXPECT_EQ(manager->SFXChannels().size(), 9u);
    EXPECT_EQ(std::set<engine::AudioSource*>(used.begin(), used.end()).size(), 9u);
    for (auto* source : used) EXPECT_TRUE(source->IsPlaying());

    // A channel whose sound has ended is reused rather than another being made.
    used[3]->Stop();
    // Only index 3 was stopped, so it is the single idle channel and the one that must come back.
    EXPECT_EQ(manager->PlaySFX(Info("boom"), GroupName::SFX), used[3]);
    EXPECT_EQ(manager->SFXChannels().size(), 9u);
}

TEST_F(SoundPlay, SurplusChannelsLeaveForGoodAndTheNextBurstPlaysOnTheirObjectsAgain) {
    // Searches the whole scene by type, so it shows whether a channel that left can still be found
    // by other code.
    auto sources = [] { return engine::Engine::Instance().FindObjectsOfType<engine::AudioSource>().size(); };
    std::vector<engine::AudioSource*> first;
    // The raw pointers are kept to compare addresses later, the handles to see whether the objects
    // count as gone. Both are needed because a channel that left comes back at the same address.
    std::vector<engine::Ref<engine::AudioSource>> held;
    for (int i = 0; i < 10; ++i) {
        first.push_back(manager->PlaySFX(Info("hum", true), GroupName::SFX));
        held.emplace_back(first.back());
    }
    // Both counts are taken while all ten channels exist, so they must read two lower after the
    // trim and the same again after the next burst.
    const std::size_t found = sources();
    const std::size_t children = manager->Owner().ChildCount();
    // With all ten idle, the manager may trim back to its default of eight over the next frames; a
    // channel that still played would have to stay.
    for (const auto& channel : manager->SFXChannels()) channel->Stop();
    harness.RunFrames(3);
    ASSERT_EQ(manager->SFXChannels().size(), 8u);
    // Gone as far as anyone can tell: their handles read empty, no search of the scene finds them, and the
    // manager's object no longer holds them.
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const auto& ref) { return !ref; }), 2);
    EXPECT_EQ(sources(), found - 2);
    EXPECT_EQ(manager->Owner().ChildCount(), children - 2);

    std::vector<engine::AudioSource*> second;
    // The second burst uses a sound that does not loop, so a loop flag left over from "hum" would
    // show. No frame runs in between, so no "boom" can end and hand its channel to a later
    // request.
    for (int i = 0; i < 10; ++i) second.push_back(manager->PlaySFX(Info("boom"), GroupName::SFX));
    EXPECT_EQ(manager->SFXChannels().size(), 10u);
    // Compared as sets, because which channel gets which request is not part of the rule.
    EXPECT_EQ(std::set<engine::AudioSource*>(second.begin(), second.end()),
              std::set<engine::AudioSource*>(first.begin(), first.end()))
        << "the burst takes the channels that left back instead of building new ones";
    for (auto* source : second) {
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->Owner().ActiveInHierarchy());
        EXPECT_FALSE(source->Loop()) << "nothing of the hum it played before";
        EXPECT_EQ(source->Owner().Parent(), &manager->Owner());
    }
    EXPECT_EQ(sources(), found);
    EXPECT_EQ(manager->Owner().ChildCount(), children);
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const auto& ref) { return !ref; }), 2)
        << "a handle from before it left does not reach its next use";
}

TEST_F(SoundPlay, FinishedEffectsFreeTheirChannelsByClipLength) {
    engine::AudioSource* first = manager->PlaySFX(Info("boom"), GroupName::SFX);
    // The first channel is still busy, so the same sound overlaps on another one instead of
    // restarting.
    EXPECT_NE(manager->PlaySFX(Info("boom"), GroupName::SFX), first);
    harness.RunFor(0.6f);  // "boom" lasts 0.5 s
    EXPECT_FALSE(first->IsPlaying());
    // After 0.6 s both 0.5 s sounds have ended, and of the idle channels the one used first is
    // taken again.
    EXPECT_EQ(manager->PlaySFX(Info("boom"), GroupName::SFX), first);
}

TEST_F(SoundPlay, NewSourcesBelongToTheCallerAndLevelObjectLoopsAreCapped) {
    // The third argument asks for a source of the caller's own. It must not join the effect
    // channels, where a later sound could take it over.
    engine::AudioSource* own = manager->PlaySFX(Info("hum", true), GroupName::SFX, true, false);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(manager->SFXChannels().empty() || std::none_of(manager->SFXChannels().begin(),
                                                               manager->SFXChannels().end(),
                                                               [own](const auto& c) { return c.Get() == own; }));
    // A loop started directly through PlaySFX is not tracked, so the one playing here takes no
    // place from the four level-object loops below.
    EXPECT_TRUE(manager->LoopingAudioSources().empty());

    std::vector<engine::AudioSource*> loops;
    for (int i = 0; i < 4; ++i) loops.push_back(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_LOOP, true, true));
    for (auto* loop : loops) ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loops[0]->Loop());
    // Four loops are playing, which is the limit, so the fifth gets null and a warning instead of
    // a source. Callers have to expect that null.
    EXPECT_EQ(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_LOOP, true, true), nullptr);
    EXPECT_TRUE(Warned("Looping Level object sound reach its limit: hum"));

    // Once one of them is gone there is room again.
    loops[0]->Owner().Destroy();
    // The place is free only once a frame has carried the destruction through.
    harness.RunFrames(1);
    EXPECT_NE(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_LOOP, true, true), nullptr);
}

TEST_F(SoundPlay, SourcesAreSetUpFromTheSoundEntryAndTheGroup) {
    // The group name chooses the mixer group: this one goes to "Music", while PlayerJump below has
    // no mixer group of its own and goes to "SFX".
    engine::AudioSource* music = manager->PlaySFX(Info("boom"), GroupName::UseMusicMixer);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->OutputAudioMixerGroup()->Name(), "Music");
    EXPECT_FLOAT_EQ(music->Pitch(), 1.0f);
    EXPECT_FALSE(music->Loop());

    engine::AudioSource* effect = manager->PlaySFX(Info("boom", false, true), GroupName::PlayerJump);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->OutputAudioMixerGroup()->Name(), "SFX");
    // A channel reused from a pitched sound must not keep that pitch.
    bool varied = false;
    // The pitch is drawn at random and one draw could happen to be 1, so twenty draws are made and
    // a single different one is enough. Stopping each source frees its channel, so the loop does
    // not pile up new ones.
    for (int i = 0; i < 20; ++i) {
        engine::AudioSource* pitched = manager->PlaySFX(Info("boom", false, true), GroupName::SFX);
        EXPECT_GE(pitched->Pitch(), SoundMgr::PITCH_MIN);
        EXPECT_LE(pitched->Pitch(), SoundMgr::PITCH_MAX);
        varied = varied || pitched->Pitch() != 1.0f;
        pitched->Stop();
    }
    EXPECT_TRUE(varied);
    // Leaves an odd volume on a channel that also has a varied pitch, then frees it, so that the
    // next plain sound shows whether both are set back to 1.
    effect->SetVolume(0.2f);
    effect->Stop();
    engine::AudioSource* plain = manager->PlaySFX(Info("boom"), GroupName::SFX);
    EXPECT_FLOAT_EQ(plain->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(plain->Volume(), 1.0f);
}

TEST_F(SoundPlay, AngrySoundsKeepTheirCooldown) {
    EXPECT_NE(manager->PlaySFX_Character(CHARACTER::ANGRY, "Commando"), nullptr);
    // "angry" lasts 0.3 s, so after one second the refusal can only come from the cooldown and not
    // from a sound still playing. At two seconds the cooldown must be over.
    harness.RunFor(1.0f);
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::ANGRY, "Commando"), nullptr);
    harness.RunFor(1.0f);
    EXPECT_NE(manager->PlaySFX_Character(CHARACTER::ANGRY, "Commando"), nullptr);
}

TEST_F(SoundPlay, AnAngrySoundThatIsNotLoadedStartsNoCooldown) {
    // Commando still names "angry", but its clip is gone, so the request fails. Only one frame
    // passes before the next try, so a cooldown started by the failure would make that try return
    // null.
    manager->UnloadSoundPack("Voices");
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::ANGRY, "Commando"), nullptr);
    Loaded(*manager, {"Voices"});
    EXPECT_NE(manager->PlaySFX_Character(CHARACTER::ANGRY, "Commando"), nullptr);
}

TEST_F(SoundPlay, TheFaceSourceDoesNotRestartALaughButADeathCutsItOff) {
    engine::AudioSource* face = manager->PlaySFX_Character(CHARACTER::LAUGH, "Commando");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, manager->FacialSource());
    harness.RunFor(0.3f);
    // After 0.3 s the position should be near 0.3; the check for more than 0.2 leaves room for
    // whole frames. The value is the mark for the two cases below.
    const float into = face->Time();
    EXPECT_GT(into, 0.2f);

    // A laugh asked for during a laugh returns the same source and leaves it playing. No frame
    // runs in between, so the position must be exactly the same.
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::LAUGH, "Commando"), face);
    EXPECT_FLOAT_EQ(face->Time(), into);

    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::DIE, "Commando"), face);
    EXPECT_EQ(face->clip, manager->FindSound("die")->clip);
    // A position below the earlier one shows that the new clip began from its start and did not
    // carry on where the laugh stopped.
    EXPECT_LT(face->Time(), into);
    // Face sounds never take an effect channel.
    for (const auto& channel : manager->SFXChannels()) EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(SoundPlay, FootstepsFollowTheEnvironment) {
    struct Case {
        const char* environment;
        const char* clip;
    };
    // The names differ in case from the definitions, "desert" and "Mothership", and must still
    // match. Each definition's type then picks the footstep list: DESERT gives "sand_step" and
    // SPACESHIP gives "metal_step".
    for (const Case& c : {Case{"DESERT", "sand_step"}, Case{"mothership", "metal_step"}}) {
        manager->SetBackgroundMusicPack(c.environment);
        engine::AudioSource* step = manager->PlaySFX_Character(CHARACTER::FOOTSTEP, "Commando");
        ASSERT_NE(step, nullptr) << c.environment;
        EXPECT_EQ(step->clip, manager->FindSound(c.clip)->clip) << c.environment;
    }
    // "Void" is found, but its definition gives no type, so it counts as NONE and no footstep list
    // fits.
    manager->SetBackgroundMusicPack("Void");
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::FOOTSTEP, "Commando"), nullptr);
    EXPECT_TRUE(Warned("Can't find the environment type NONE"));
}

TEST_F(SoundPlay, DefinitionsAreFoundByNameWithDefaults) {
    EXPECT_EQ(manager->GetSoundPackEnviroment("DESERT")->m_name, "desert");
    // Warnings pile up over the test, so the check that there is none has to come before the
    // lookup that is meant to cause one. The same holds for the characters below.
    EXPECT_FALSE(Warned("Can't find the Soundpack"));
    EXPECT_EQ(manager->GetSoundPackEnviroment("Moon")->m_name, "desert");
    EXPECT_TRUE(Warned("SoundLog: Can't find the Soundpack for Moon , use default!!!"));

    EXPECT_EQ(manager->GetSoundPackCharacter("Jedi")->m_name, "Jedi");
    EXPECT_FALSE(Warned("Use default Character soundpack"));
    // Character names are matched with their case, unlike environments. "commando" finds nothing,
    // and the result is Commando only because that is the default, which the warning gives away.
    EXPECT_EQ(manager->GetSoundPackCharacter("commando")->m_name, "Commando");
    EXPECT_TRUE(Warned("SoundLog: Use default Character soundpack!!!"));
}

TEST_F(SoundPlay, IdsWithoutASoundPlayNothing) {
    // An id with no entry at all is reported; an entry left empty in the data is simply quiet.
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::SLAM, "Commando"), nullptr);
    EXPECT_TRUE(Warned("This ID is not implemented !!! SLAM"));
    EXPECT_EQ(manager->PlaySFX_UI(SoundDefine::UI::NONE), nullptr);
    EXPECT_TRUE(Warned("This ID is not implemented !!! NONE"));

    // The two reports above are expected and must be cleared, or the check for silence below would
    // fail on them.
    warnings.clear();
    // NONE is quiet for level objects, although the same id for UI sounds was reported above.
    EXPECT_EQ(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::NONE), nullptr);
    EXPECT_EQ(manager->PlaySFX_Character(CHARACTER::DASH, "Jedi"), nullptr);
    EXPECT_EQ(manager->PlaySFX_Enemy(SoundDefine::ENEMY::DIE), nullptr);
    EXPECT_EQ(manager->PlaySFX_Environment(SoundDefine::ENVIRONMENT::FALL_HOLE), nullptr);
    EXPECT_TRUE(warnings.empty());

    // Level-object sounds are the exception: an empty one is a data fault worth a line.
    EXPECT_EQ(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_MAGNET), nullptr);
    EXPECT_TRUE(Warned("Sound not found : "));
}

TEST_F(SoundPlay, FamiliesReachTheirEntries) {
    // The clips are compared by address, which works because each file name has a single shared
    // clip.
    const auto* boom = manager->FindSound("boom")->clip.get();
    const auto* boom2 = manager->FindSound("boom2")->clip.get();
    // The slam comes from the shared hero sounds, not from the level objects.
    EXPECT_EQ(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::EXPLOSION_SLAM)->clip.get(), boom2);
    EXPECT_EQ(manager->PlaySFX_Environment(SoundDefine::ENVIRONMENT::CRATE_EXPLODE), nullptr);
    std::set<const engine::AudioClip*> picked;
    // The entry is a list of two and each call picks one at random. Thirty calls make it very
    // unlikely that one of them never comes up.
    for (int i = 0; i < 30; ++i) picked.insert(manager->PlaySFX_SceneNode(SoundDefine::SCENENODE::EXPLOSION)->clip.get());
    EXPECT_EQ(picked, (std::set<const engine::AudioClip*>{boom, boom2}));
}

TEST_F(SoundPlay, RandomPicksAvoidTheExcludedEntry) {
    const SoundDefine::SoundInfoList list = {Info("a"), Info("b"), Info("c")};
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        int picked = -1;
        // Index 1 is the one to avoid, and the picked index comes back through the last argument.
        // A caller can pass it in next time so that the same sound is not heard twice running.
        const auto& sound = SoundMgr::GetRandom(list, 1, picked);
        EXPECT_NE(picked, 1);
        EXPECT_EQ(sound.name, list[static_cast<size_t>(picked)].name);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 2}));

    int picked = -1;
    // With a single entry the exclusion has to give way, since there is nothing else to pick. An
    // empty list, below, yields an entry without a name instead of reading past its end.
    EXPECT_EQ(SoundMgr::GetRandom({Info("only")}, 0, picked).name, "only");
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(SoundMgr::GetRandom({}).name.empty());
}

TEST_F(SoundPlay, ALastBreathFadesTheSourceAndThenDestroysIt) {
    // The fade ends by destroying the source's object, so the test uses a source of its own and
    // not a shared channel.
    engine::AudioSource* own = manager->PlaySFX(Info("hum", true), GroupName::SFX, true, false);
    own->SetVolume(0.8f);
    engine::Ref<engine::AudioSource> ref(own);
    manager->PlayLastBreath(own, 0.5f);
    harness.RunFor(0.25f);
    ASSERT_TRUE(ref);
    // Halfway through the 0.5 s fade the volume should be half of where it began: 0.8 * (1 - 0.25
    // / 0.5) = 0.4. The tolerance allows for the fade moving in frame steps.
    EXPECT_NEAR(ref->Volume(), 0.4f, 0.05f);
    // This brings the total to 0.6 s, past the end of the fade, and from then on the raw pointer
    // must not be used.
    harness.RunFor(0.35f);
    EXPECT_FALSE(ref);
}

}  // namespace
