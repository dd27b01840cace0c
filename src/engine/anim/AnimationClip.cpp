/*
 * Reads animation clips from JSON and samples their curves by time. FromJson resolves each
 * property name, skips malformed keys, sorts the rest and drops curves left without any; Evaluate
 * and KeyAt rely on that order. Behaviour fields must be registered before a clip that names them
 * is read, because names are looked up only at that point.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedFields.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct PropertyName {
    std::string_view name;
    AnimationCurve::Property property;
};

constexpr PropertyName PROPERTY_NAMES[] = {
    {"position.x", AnimationCurve::Property::POSITION_X}, {"position.y", AnimationCurve::Property::POSITION_Y},
    {"position.z", AnimationCurve::Property::POSITION_Z}, {"rotation", AnimationCurve::Property::ROTATION},
    {"scale.x", AnimationCurve::Property::SCALE_X},       {"scale.y", AnimationCurve::Property::SCALE_Y},
    {"scale.z", AnimationCurve::Property::SCALE_Z},       {"color.r", AnimationCurve::Property::COLOR_R},
    {"color.g", AnimationCurve::Property::COLOR_G},       {"color.b", AnimationCurve::Property::COLOR_B},
    {"color.a", AnimationCurve::Property::COLOR_A},       {"active", AnimationCurve::Property::ACTIVE},
};

// A value of the wrong type gives the fallback here, whereas json.value would throw.
float NumberOr(const nlohmann::json& json, const char* key, float fallback) {
    auto found = json.find(key);
    return found != json.end() && found->is_number() ? found->get<float>() : fallback;
}

}  // namespace

// The field id is -1 for a built-in property and on failure; on failure the property is left as it
// was.
bool AnimationCurve::ParseProperty(std::string_view name, Property& property, int& field) {
    field = -1;
    for (const PropertyName& entry : PROPERTY_NAMES) {
        if (entry.name == name) {
            property = entry.property;
            return true;
        }
    }
    field = AnimatedFields::Find(name);
    if (field < 0) return false;
    property = Property::BEHAVIOUR_FIELD;
    return true;
}

// Stepping curves hold a key's value until the next key. With false at 0 s and true at 1 s,
// blending would reach the 0.5 threshold, and so turn true, half a second early.
bool AnimationCurve::Steps() const {
    return property == Property::ACTIVE ||
           (property == Property::BEHAVIOUR_FIELD && field >= 0 && AnimatedFields::KindOf(field) == AnimatedFields::Kind::BOOL);
}

// Time outside the keys holds the first or last value, and a curve without keys gives 0.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The two returns above ensure that it exists
    // and has a key before it, so both dereferences below are valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (Steps() || b.time <= a.time) return a.value;
    // Keys (1, 10) and (3, 20) at time 1.5 give 10 + 10 * 0.5 / 2 = 12.5.
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

// The index of the last key at or before time, or -1 before the first. Keys at 0, 0.1 and 0.2 give
// 1 for time 0.15.
int SpriteCurve::KeyAt(float time) const {
    int shown = -1;
    for (std::size_t i = 0; i < keys.size() && keys[i].time <= time; ++i) shown = static_cast<int>(i);
    return shown;
}

std::shared_ptr<AnimationClip> AnimationClip::Empty(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length > 0.0f ? length : DEFAULT_LENGTH;
    clip->loop = loop;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = json.value("name", std::string());
    // At least 1, so the divisions by the frame rate below never meet zero.
    clip->frameRate = std::max(1.0f, NumberOr(json, "frameRate", 30.0f));
    // The length is given in seconds, or as a frame count at the frame rate.
    float length = NumberOr(json, "length", 0.0f);
    // A positive "length" wins over "frames"; 45 frames at a rate of 30 make 1.5 seconds.
    if (length <= 0.0f && json.contains("frames")) length = NumberOr(json, "frames", 0.0f) / clip->frameRate;
    clip->length = length > 0.0f ? length : DEFAULT_LENGTH;
    clip->loop = json.value("loop", false);

    for (const auto& entry : json.value("curves", nlohmann::json::array())) {
        AnimationCurve curve;
        curve.path = entry.value("path", std::string());
        const std::string property = entry.value("property", std::string());
        if (!AnimationCurve::ParseProperty(property, curve.property, curve.field)) {
            // A misspelt field would otherwise leave a hit box that never moves, with nothing to say why.
            Log::Warning("[Animation] " + clip->name + ": no property " + property + " to animate");
            continue;
        }
        for (const auto& key : entry.value("keys", nlohmann::json::array())) {
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
                curve.keys.push_back({key[0].get<float>(), key[1].get<float>()});
            } else if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_boolean()) {
                // Booleans become 1 and 0, so they share the float keys and land on either side of
                // the 0.5 threshold.
                curve.keys.push_back({key[0].get<float>(), key[1].get<bool>() ? 1.0f : 0.0f});
            }
        }
        // Keys at the same time keep their file order, which lets a curve jump: with (0, 0), (1,
        // 5), (1, 9), (2, 9) the value climbs towards 5 and is 9 from time 1 on.
        std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        if (!curve.keys.empty()) clip->curves.push_back(std::move(curve));
    }
    for (const auto& entry : json.value("sprites", nlohmann::json::array())) {
        SpriteCurve curve;
        curve.path = entry.value("path", std::string());
        for (const auto& key : entry.value("keys", nlohmann::json::array())) {
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_string()) {
                curve.keys.push_back({key[0].get<float>(), key[1].get<std::string>()});
            }
        }
        std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        if (!curve.keys.empty()) clip->sprites.push_back(std::move(curve));
    }
    for (const auto& entry : json.value("events", nlohmann::json::array())) {
        if (!entry.is_object()) continue;
        // When both are given, "frame" wins over "time": frame 15 at a rate of 30 is 0.5 seconds.
        // With neither, the event sits at 0.
        AnimationEvent event;
        // An event is placed by time in seconds, or by frame at the clip's frame rate.
        event.time = entry.contains("frame") ? NumberOr(entry, "frame", 0.0f) / clip->frameRate
                                             : NumberOr(entry, "time", 0.0f);
        event.functionName = entry.value("function", std::string());
        event.stringParameter = entry.value("parameter", std::string());
        event.floatParameter = NumberOr(entry, "float", 0.0f);
        event.intParameter = entry.value("int", 0);
        // An event without a function name has nothing to call, so it is dropped.
        if (!event.functionName.empty()) clip->events.push_back(std::move(event));
    }
    // Sorted by time whatever the file's order; events at the same time stay in the order they
    // were written.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return clip;
}

}  // namespace engine
