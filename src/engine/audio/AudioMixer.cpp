/*
 * Builds a fixed tree of four groups and turns their decibel volumes into linear gains. SetFloat
 * finds a group through its parameter name and stores the volume; Gain later walks from a group up
 * to the root and multiplies what it finds. Nothing is cached, so a new volume counts from the
 * next Gain call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string AudioMixerGroup::Path() const { return parent ? parent->Path() + "/" + name : name; }

// Master must be added first: Master() and the fallback in Gain both take groups.front().
AudioMixer::AudioMixer() {
    auto add = [this](const char* name, AudioMixerGroup* parent, const char* parameter) {
        auto group = std::make_shared<AudioMixerGroup>();
        group->name = name;
        group->parent = parent;
        groups.push_back(group);
        // The map and the parent links are plain pointers; the shared pointers in groups keep
        // their targets alive.
        parameters[parameter] = group.get();
        return group.get();
    };
    AudioMixerGroup* master = add("Master", nullptr, "MasterVolume");
    add("Music", master, "MusicVolume");
    add("SFX", master, "SFXVolume");
    add("Ambience", master, "AmbienceVolume");
}

AudioMixer& AudioMixer::Instance() {
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

void AudioMixer::ResetForTests() {
    // Only the volumes go back to 0 dB. The groups stay the same objects, so pointers held by
    // sources remain valid.
    for (const auto& group : Instance().groups) group->volumeDb = 0.0f;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups) {
        // The text may match anywhere in the path, so "Master" finds all four groups, with the
        // master first.
        if (group->Path().find(subPath) != std::string::npos) found.push_back(group);
    }
    return found;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindFirstMatchingGroup(std::string_view subPath) const {
    for (const auto& group : groups) {
        if (group->Path().find(subPath) != std::string::npos) return group;
    }
    return nullptr;
}

AudioMixerGroup* AudioMixer::GroupOf(std::string_view parameter) const {
    auto found = parameters.find(parameter);
    return found == parameters.end() ? nullptr : found->second;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = GroupOf(parameter);
    // NaN is refused here because std::clamp would let it through and it would spoil every gain
    // below this group.
    if (group == nullptr || std::isnan(decibels)) return false;
    group->volumeDb = std::clamp(decibels, MIN_DB, MAX_DB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const AudioMixerGroup* group = GroupOf(parameter);
    if (group == nullptr) return false;
    decibels = group->volumeDb;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) { return SetFloat(parameter, 0.0f); }

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : parameters) names.push_back(name);
    return names;
}

float AudioMixer::DbToLinear(float decibels) {
    // The bottom of the range is true silence: -80 dB gives 0, not 0.0001. Above it, -20 dB gives
    // 0.1 and 20 dB gives 10.
    if (decibels <= MIN_DB) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::Gain(const AudioMixerGroup* group) const {
    if (group == nullptr) group = groups.front().get();
    float gain = 1.0f;
    // Music at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01; a silent parent silences
    // its children.
    for (; group != nullptr; group = group->parent) gain *= DbToLinear(group->volumeDb);
    return gain;
}

}  // namespace engine
