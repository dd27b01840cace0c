#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A bus that sources play into. Its gain is its own volume times its parents'.
class AudioMixerGroup {
public:
    const std::string& Name() const { return name; }
    // "Master/Music"
    std::string Path() const;
    const AudioMixerGroup* Parent() const { return parent; }
    float VolumeDb() const { return volumeDb; }

private:
    friend class AudioMixer;
    std::string name;
    AudioMixerGroup* parent = nullptr;
    float volumeDb = 0.0f;
};

// The game's one mixer: "Master" with the children "Music", "SFX" and "Ambience". Each group's volume is an
// exposed parameter in decibels: "MasterVolume", "MusicVolume", "SFXVolume", "AmbienceVolume".
class AudioMixer {
public:
    static constexpr float MIN_DB = -80.0f;  // silence
    static constexpr float MAX_DB = 20.0f;

    static AudioMixer& Instance();
    static void ResetForTests();

    // Groups whose path contains the text, in definition order ("Music" finds "Master/Music").
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    // The first of those, or none: asked for on every sound played, so it builds no list.
    std::shared_ptr<AudioMixerGroup> FindFirstMatchingGroup(std::string_view subPath) const;
    std::shared_ptr<AudioMixerGroup> Master() const { return groups.front(); }

    // False for a name the mixer does not expose. Values are clamped to MIN_DB..MAX_DB.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the value of the mixer asset (0 dB).
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> ExposedParameters() const;

    // Linear gain of a group, its parents included (none: the master's). MIN_DB counts as silence.
    float Gain(const AudioMixerGroup* group) const;
    static float DbToLinear(float decibels);

private:
    AudioMixer();
    AudioMixerGroup* GroupOf(std::string_view parameter) const;

    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> parameters;
};

}  // namespace engine
