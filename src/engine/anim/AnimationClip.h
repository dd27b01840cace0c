#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An event placed on a clip: at its time the animator calls the named method on a component of its object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// Keyframed values of one property of one node under the animated object (path "" is the object itself).
struct AnimationCurve {
    enum class Property { POSITION_X, POSITION_Y, POSITION_Z, ROTATION, SCALE_X, SCALE_Y, SCALE_Z,
                          COLOR_R, COLOR_G, COLOR_B, COLOR_A, ACTIVE,
                          // A registered field of a behaviour on the node ("HitBoxHolder.min.x"), see AnimatedFields.
                          BEHAVIOUR_FIELD };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::string path;
    Property property = Property::POSITION_X;
    int field = -1;         // the AnimatedFields id of a BEHAVIOUR_FIELD curve
    std::vector<Key> keys;  // by time

    // Linear between keys, held before the first and after the last; ACTIVE and bool fields step.
    float Evaluate(float time) const;
    bool Steps() const;
    bool SameTarget(const AnimationCurve& other) const {
        return path == other.path && property == other.property && field == other.field;
    }
    // A transform or colour channel, or a registered behaviour field (field then takes its id).
    static bool ParseProperty(std::string_view name, Property& property, int& field);
};

// Sprite swaps of one node: each key shows its sprite until the next.
struct SpriteCurve {
    struct Key {
        float time = 0.0f;
        std::string sprite;  // resource path
    };
    std::string path;
    std::vector<Key> keys;
    // The key shown at a time, -1 before the first.
    int KeyAt(float time) const;
};

// A clip: keyframes of child transforms, sprite swaps, colour, and events. They stand in for skeletal and
// sprite animation, which the game only ever observes through states, times and events.
class AnimationClip {
public:
    static constexpr std::string_view TYPE_NAME = "AnimationClip";
    static constexpr float DEFAULT_LENGTH = 1.0f;

    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json);
    // A clip with no keys, for states that only time (the engine-made controllers of templates).
    static std::shared_ptr<AnimationClip> Empty(std::string name, float length, bool loop);

    std::string name;
    float length = DEFAULT_LENGTH;  // seconds, above 0
    float frameRate = 30.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<SpriteCurve> sprites;
    std::vector<AnimationEvent> events;  // by time
};

}  // namespace engine
