#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorParameter {
    enum class Type { FLOAT, INT, BOOL, TRIGGER };
    std::string name;
    int hash = 0;
    Type type = Type::BOOL;
    float defaultValue = 0.0f;  // a bool or trigger is set when not 0
};

struct AnimatorCondition {
    enum class Mode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };
    int parameter = -1;  // index in the controller's parameters
    Mode mode = Mode::IF;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // seconds of cross-fade
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::string tag;
    std::shared_ptr<AnimationClip> clip;  // never none: a state without a clip times an empty one
    std::string missingClip;  // the clip the data names when it could not be loaded (the state then times an empty one)
    float speed = 1.0f;
    bool loop = false;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int StateIndex(int nameHash) const;
};

// The state machine an animator runs: parameters and layers of states joined by transitions.
class AnimatorController {
public:
    static constexpr std::string_view TYPE_NAME = "AnimatorController";

    // The controller asset (data/README.md). Clips are resource paths.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json);
    // The short form a template may carry on its Animator: {"layers": 2, "states": [...], "bools": [...],
    // "triggers": [...], "ints": [...], "floats": [...]}: every layer holds the named states (one-second clips)
    // and there are no transitions; scripts drive it with Play and read states and times back.
    static std::shared_ptr<AnimatorController> FromTemplateFields(const nlohmann::json& fields);

    // The hash animators use for state and parameter names (CRC-32 of the UTF-8 bytes).
    static int StringToHash(std::string_view name);
    // The hash of "<layer>.<state>", worked out without joining the two: animators ask for it every frame.
    static int PathToHash(std::string_view layer, std::string_view state);

    int ParameterIndex(std::string_view name) const;
    int ParameterIndex(int hash) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace engine
