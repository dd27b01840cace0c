#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;

// A sound output that remembers what it was last told for each voice.
struct RecordingDevice : AudioDevice {
    std::map<int, VoiceOutput> voices;
    int next = 0;
    std::string Name() const override { return "recording"; }
    int Start(const AudioClip&, const VoiceOutput& output) override {
        voices[next] = output;
        return next++;
    }
    void Update(int handle, const VoiceOutput& output) override { voices[handle] = output; }
    void Stop(int handle) override { voices.erase(handle); }
};

// An Ogg stream as far as the clip reads it: the identification header and a last page's granule position.
std::string OggBytes(int channels, int rate, std::uint64_t samples) {
    std::string page = "OggS";
    page += std::string(22, '\0');
    page += '\x01';  // one segment
    page += '\x1e';
    std::string header = "\x01vorbis";
    header += std::string(4, '\0');
    header += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) header += static_cast<char>((rate >> (8 * i)) & 0xFF);
    header += std::string(15, '\0');
    std::string last = "OggS";
    last += '\0';
    last += '\x04';
    for (int i = 0; i < 8; ++i) last += static_cast<char>((samples >> (8 * i)) & 0xFF);
    last += std::string(16, '\0');
    return page + header + last;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::ResetForTests();
        AudioMixer::ResetForTests();
    }
    void TearDown() override {
        AudioSystem::ResetForTests();
        AudioMixer::ResetForTests();
    }
    HeadlessHarness harness;
};

TEST_F(AudioTest, ClipLengthsComeFromTheFileHeaders) {
    auto wav = AudioClip::Create("beep", 22050, 2, 44100);
    ASSERT_TRUE(wav);
    EXPECT_FLOAT_EQ(wav->Length(), 0.5f);
    EXPECT_EQ(wav->Channels(), 2);
    // The same bytes read back as a file would be.
    auto reread = AudioClip::FromBytes(wav->Bytes(), "beep");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetFormat(), AudioClip::Format::WAV);
    EXPECT_FLOAT_EQ(reread->Length(), 0.5f);
    // A truncated data chunk counts what is there.
    auto cut = AudioClip::FromBytes(wav->Bytes().substr(0, 44 + 4 * 11025), "cut");
    ASSERT_TRUE(cut);
    EXPECT_FLOAT_EQ(cut->Length(), 0.25f);

    auto ogg = AudioClip::FromBytes(OggBytes(1, 48000, 72000), "music");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->GetFormat(), AudioClip::Format::OGG);
    EXPECT_FLOAT_EQ(ogg->Length(), 1.5f);
    EXPECT_EQ(AudioClip::FromBytes("not a sound at all", "junk"), nullptr);
}

TEST_F(AudioTest, SourcePlaysForItsClipsLengthThenStops) {
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("beep", 22050, 1, 44100);  // 0.5 s
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    harness.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    harness.RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());

    // Pausing holds the place; a paused source does not count as playing.
    source->Play();
    harness.RunFrames(15);
    source->Pause();
    harness.RunFrames(60);
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    harness.RunFrames(15);
    EXPECT_FALSE(source->IsPlaying());

    // Looping goes on; Stop ends it at once, one-shots included.
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(AudioClip::Create("shot", 441, 1, 44100));
    harness.RunFrames(120);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 0);

    // Pitch shortens the time a clip lasts, and time scale does not touch sound.
    source->SetLoop(false);
    source->SetPitch(2.0f);
    Time::SetTimeScale(0.0f);
    source->Play();
    harness.RunFrames(15);
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1.0f);
}

// Voices end out of order (stopped, or shorter clips running out first); every other voice must still be found
// with its own place in its own clip.
TEST_F(AudioTest, VoicesEndingOutOfOrderLeaveTheOthersPlaying) {
    AudioSystem& audio = AudioSystem::Instance();
    std::vector<AudioSystem::VoiceId> ids;
    for (int i = 0; i < 6; ++i) {
        // Voices 1 and 4 last 0.25 s, the rest 2 s.
        const int samples = (i == 1 || i == 4) ? 11025 : 88200;
        ids.push_back(audio.Play(AudioClip::Create("v" + std::to_string(i), samples, 1, 44100), {}));
    }
    audio.Stop(ids[2]);
    audio.Stop(ids[2]);  // a second stop of the same voice touches no other
    audio.Advance(0.5f);
    const bool expected[] = {true, false, false, true, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(audio.IsPlaying(ids[i]), expected[i]) << "voice " << i;
    EXPECT_EQ(audio.PlayingCount(), 3);
    audio.SetTime(ids[3], 1.5f);
    EXPECT_NEAR(audio.Time(ids[3]), 1.5f, 1e-4f);
    EXPECT_NEAR(audio.Time(ids[5]), 0.5f, 1e-4f);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_FALSE(audio.IsPlaying(ids.back() + 1));
}

TEST_F(AudioTest, OneShotsOutliveTheSourcesOwnClip) {
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Create("long", 44100, 1, 44100), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    harness.RunFrames(59);
    EXPECT_TRUE(source->IsPlaying());
    harness.RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    // A source with no clip plays nothing and says so.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, MixerParametersAreDecibelsOnTheirGroups) {
    AudioMixer& mixer = AudioMixer::Instance();
    auto music = mixer.FindMatchingGroups("Music");
    auto sfx = mixer.FindMatchingGroups("SFX");
    ASSERT_EQ(music.size(), 1u);
    ASSERT_EQ(sfx.size(), 1u);
    EXPECT_EQ(music[0]->Path(), "Master/Music");
    EXPECT_EQ(mixer.FindMatchingGroups("Ambience").size(), 1u);
    EXPECT_EQ(mixer.FindFirstMatchingGroup("Music"), music[0]);
    EXPECT_EQ(mixer.FindFirstMatchingGroup("Master"), mixer.Master());
    EXPECT_EQ(mixer.FindFirstMatchingGroup("Nowhere"), nullptr);

    struct Case {
        const char* parameter;
        float decibels;
        float musicGain;
        float sfxGain;
    };
    const Case cases[] = {
        {"MusicVolume", -6.0206f, 0.5f, 1.0f},   // 20 log10(0.5)
        {"SFXVolume", -80.0f, 0.5f, 0.0f},       // the floor is silence, not a whisper
        {"MasterVolume", -20.0f, 0.05f, 0.0f},   // the master scales every group
        {"SFXVolume", 200.0f, 0.05f, 1.0f},      // clamped to +20 dB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        ASSERT_TRUE(mixer.SetFloat(c.parameter, c.decibels));
        EXPECT_NEAR(mixer.Gain(music[0].get()), c.musicGain, 1e-4f);
        EXPECT_NEAR(mixer.Gain(sfx[0].get()), c.sfxGain, 1e-4f);
    }
    float value = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", value));
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_TRUE(mixer.SetFloat("AmbienceVolume", -3.0f));
    EXPECT_FALSE(mixer.SetFloat("VoiceVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("VoiceVolume", value));
}

TEST_F(AudioTest, TheDeviceHearsVolumeMuteAndMixerTogether) {
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice* heard = device.get();
    AudioSystem::Instance().UseDevice(std::move(device));
    auto* source = SceneObject::Create("Music")->AddComponent<AudioSource>();
    source->ReadFields(nlohmann::json{{"output", "Music"}, {"volume", 0.8}, {"loop", true}, {"panStereo", -0.5}});
    source->clip = AudioClip::Create("theme", 44100, 2, 44100);
    source->Play();
    ASSERT_EQ(heard->voices.size(), 1u);
    EXPECT_FLOAT_EQ(heard->voices.begin()->second.gain, 0.8f);
    EXPECT_FLOAT_EQ(heard->voices.begin()->second.pan, -0.5f);
    EXPECT_TRUE(heard->voices.begin()->second.loop);

    AudioMixer::Instance().SetFloat("MusicVolume", -6.0206f);
    harness.RunFrames(1);
    EXPECT_NEAR(heard->voices.begin()->second.gain, 0.4f, 1e-4f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(heard->voices.begin()->second.gain, 0.0f);
    // The listener scales everything and its pause holds every voice, timing included.
    source->SetMute(false);
    AudioListener::SetVolume(0.5f);
    harness.RunFrames(1);
    EXPECT_NEAR(heard->voices.begin()->second.gain, 0.2f, 1e-4f);
    AudioListener::SetPaused(true);
    const float held = source->Time();
    harness.RunFrames(10);
    EXPECT_TRUE(heard->voices.begin()->second.paused);
    EXPECT_FLOAT_EQ(source->Time(), held);
    AudioListener::SetPaused(false);
    // Disabling the source stops its voice.
    source->SetEnabled(false);
    EXPECT_TRUE(heard->voices.empty());
}

}  // namespace
}  // namespace gromble::test
