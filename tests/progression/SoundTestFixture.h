/*
 * Builds a complete sound setup from in-memory resources, so the sound manager can be tested
 * without shipped files. SetUp clears the audio singletons, redirects the log and stores clips,
 * packs and definitions in the harness; nothing reaches the manager until a test calls Started,
 * which runs Init and one frame. Loaded then adds further packs in the same way, request first and
 * frame after. Log lines above INFO gather in one list that Warned searches, and Decibels reads
 * back what the manager set on the mixer. Preferences a test wants applied at the start must be
 * seeded before Started.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "progression/SoundMgr.h"
#include "support/HeadlessHarness.h"

// A small sound world in memory: a few clips of known lengths, the definitions that name them and the packs
// that list them, with every warning the sound manager writes kept for the test to read.
class SoundTest : public ::testing::Test {
protected:
    // A low rate keeps the generated clips small: 0.5 s is only 5512 samples.
    static constexpr int RATE = 11025;

    void SetUp() override {
        // The audio system and the mixer are singletons, so sounds and volumes from an earlier
        // test would otherwise carry over into this one.
        engine::AudioSystem::ResetForTests();
        engine::AudioMixer::ResetForTests();
        // The sink holds a pointer to this fixture, so the previous one is kept and must be put
        // back before the fixture goes. Everything but INFO is recorded, errors as well as
        // warnings.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            if (level != engine::Log::Level::INFO) warnings.emplace_back(line);
        });
        PutClip("Audios/UI/click", 0.1f);
        PutClip("Audios/Music/theme", 2.0f);
        // The tests count on these lengths, for example by running 0.6 s to see "boom" end, so a
        // change here has to be followed there.
        PutClip("Audios/SFX/boom", 0.5f);
        PutClip("Audios/SFX/boom2", 0.5f);
        PutClip("Audios/SFX/hum", 1.0f);
        PutClip("Audios/SFX/sand_step", 0.1f);
        PutClip("Audios/SFX/metal_step", 0.1f);
        PutClip("Audios/Voice/laugh", 1.0f);
        PutClip("Audios/Voice/angry", 0.3f);
        PutClip("Audios/Voice/die", 1.0f);
        // Has the same file name as the clip in SFX but another folder, to test that packs share a
        // sound by file name.
        PutClip("Audios/Other/boom", 0.5f);

        PutPack("Menu_SFX", "UI", {"click"});
        PutPack("Menu_BGM", "Music", {"theme"});
        // A pack gives a folder and bare file names: "SFX" and "boom" stand for Audios/SFX/boom.
        // The tests that count loads rely on the five names here.
        PutPack("Action", "SFX", {"boom", "boom2", "hum", "sand_step", "metal_step"});
        PutPack("Voices", "Voice", {"laugh", "angry", "die"});
        PutPack("OtherBoom", "Other", {"boom"});

        PutJson("Audios/Soundpack/UISoundpackDef",
                {{"$type", "UISoundpackDef"}, {"buttonClick", {{"name", "click"}}}, {"debrief", {{"name", "theme"}}}});
        PutJson("Audios/Soundpack/SceneNodeSoundpackDef",
                {{"$type", "SceneNodeSoundpackDef"},
                 {"explosion", {{{"name", "boom"}}, {{"name", "boom2"}}}},
                 {"ufoLoop", {{"name", "hum"}, {"loop", true}}}});
        PutJson("Audios/Soundpack/CharacterSharedSoundpackDef",
                {{"$type", "CharacterSharedSoundpackDef"}, {"downAttackLand", {{"name", "boom2"}}}});
        // Holds no sounds at all, so each enemy sound is an entry left empty, which must play
        // nothing and stay quiet.
        PutJson("Audios/Soundpack/EnemySoundpackDef", {{"$type", "EnemySoundpackDef"}});
        PutJson("Audios/Soundpack/EnvironmentSharedSoundpackDef", {{"$type", "EnvironmentSharedSoundpackDef"}});
        PutJson("Audios/Soundpack/Character/Commando",
                {{"$type", "CharacterSoundpackDef"},
                 {"m_name", "Commando"},
                 {"footStep_desert", {{{"name", "sand_step"}}}},
                 {"footStep_spaceship", {{{"name", "metal_step"}}}},
                 {"laugh", {{{"name", "laugh"}}}},
                 {"angry", {{{"name", "angry"}}}},
                 {"die", {{"name", "die"}}},
                 {"jump", {{"name", "boom"}, {"pitch", true}}}});
        // Has a name and no sounds, which lets a test tell a hero found without a sound from a
        // hero replaced by the default.
        PutJson("Audios/Soundpack/Character/Jedi", {{"$type", "CharacterSoundpackDef"}, {"m_name", "Jedi"}});
        PutJson("Audios/Soundpack/Environment/desert",
                {{"$type", "EnvironmentSoundpackDef"}, {"m_name", "desert"}, {"type", "DESERT"}});
        PutJson("Audios/Soundpack/Environment/Mothership",
                {{"$type", "EnvironmentSoundpackDef"}, {"m_name", "Mothership"}, {"type", "SPACESHIP"}});
        // The type is left out on purpose, so this environment is found by name but counts as
        // NONE.
        PutJson("Audios/Soundpack/Environment/Void", {{"$type", "EnvironmentSoundpackDef"}, {"m_name", "Void"}});
    }

    void TearDown() override {
        // The sink goes back first, so that nothing logged during the resets or later can reach
        // this fixture's list.
        engine::Log::SetCaptureSink(previousSink);
        engine::AudioSystem::ResetForTests();
        engine::AudioMixer::ResetForTests();
    }

    void PutClip(const std::string& path, float seconds) {
        // The cast drops the fraction, so 0.1 s becomes 1102 samples and a clip can be a hair
        // shorter than asked.
        auto clip = engine::AudioClip::Create(path, static_cast<int>(seconds * RATE), 1, RATE);
        harness.Resources().Put(path + ".wav", clip->Bytes());
    }
    void PutJson(const std::string& path, const nlohmann::json& document) {
        harness.Resources().Put(path + ".json", document.dump());
    }
    void PutPack(const std::string& name, const std::string& basePath, const std::vector<std::string>& names) {
        PutJson("Audios/Soundpack/Packs/" + name, {{"$type", "SoundDataPack"}, {"basePath", basePath}, {"names", names}});
    }

    // The manager after Init and one frame, so the menu packs have arrived.
    SoundMgr& Started() {
        SoundMgr& manager = SoundMgr::Instance();
        manager.Init();
        harness.RunFrames(1);
        return manager;
    }
    // Loads the packs and lets their clips arrive.
    void Loaded(SoundMgr& manager, std::initializer_list<const char*> packs) {
        // All packs are requested before the one frame that delivers their clips. A name given
        // twice is loaded twice and so counts twice.
        for (const char* pack : packs) manager.LoadSoundPack(pack);
        harness.RunFrames(1);
    }

    // Finds the text anywhere in a line and looks at all lines since SetUp or the last clear, so a
    // match may come from an earlier step of the test.
    bool Warned(const std::string& text) const {
        for (const auto& line : warnings) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    static float Decibels(const char* parameter) {
        // Lies far outside the -80 to 0 dB the tests expect, so a parameter the mixer does not
        // fill in fails the comparison.
        float value = 123.0f;
        engine::AudioMixer::Instance().GetFloat(parameter, value);
        return value;
    }

    static SoundDefine::SoundInfo Info(std::string name, bool loop = false, bool pitch = false) {
        return SoundDefine::SoundInfo{std::move(name), loop, pitch};
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // warnings list is therefore gone before the harness shuts down, one more reason for TearDown
    // to restore the sink.
    gromble::test::HeadlessHarness harness;
    engine::Log::Sink previousSink;
    std::vector<std::string> warnings;
};
