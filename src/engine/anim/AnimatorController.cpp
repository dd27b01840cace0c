/*
 * Builds controllers from JSON and computes the integer hashes by which states and parameters can
 * be found. FromJson reads the parameters first, then each layer's states and then its
 * transitions, because transitions and conditions store indices into what was read before them.
 * FromTemplateFields makes a simpler controller from lists of names, with states that merely pass
 * time and no transitions. Both create states and parameters through the same helpers, so hashes,
 * duplicate names and absent clips are treated alike.
 */
#include "engine/anim/AnimatorController.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/platform/Log.h"
#include "engine/resources/MissingAsset.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Matches the exact spelling. On false the output is left untouched, so a caller must not read it
// then.
bool ParseType(std::string_view name, AnimatorParameter::Type& type) {
    if (name == "Float") type = AnimatorParameter::Type::FLOAT;
    else if (name == "Int") type = AnimatorParameter::Type::INT;
    else if (name == "Bool") type = AnimatorParameter::Type::BOOL;
    else if (name == "Trigger") type = AnimatorParameter::Type::TRIGGER;
    else return false;
    return true;
}

bool ParseMode(std::string_view name, AnimatorCondition::Mode& mode) {
    if (name == "If") mode = AnimatorCondition::Mode::IF;
    else if (name == "IfNot") mode = AnimatorCondition::Mode::IF_NOT;
    else if (name == "Greater") mode = AnimatorCondition::Mode::GREATER;
    else if (name == "Less") mode = AnimatorCondition::Mode::LESS;
    else if (name == "Equals") mode = AnimatorCondition::Mode::EQUALS;
    else if (name == "NotEqual") mode = AnimatorCondition::Mode::NOT_EQUAL;
    else return false;
    return true;
}

// The returned state has a clip in every case, which Animator::ApplyPose relies on when it
// dereferences it. The hash and the loop flag are taken before the name and the clip are moved
// away.
AnimatorState MakeState(std::string name, std::shared_ptr<AnimationClip> clip) {
    AnimatorState state;
    state.nameHash = AnimatorController::StringToHash(name);
    state.name = std::move(name);
    if (!clip) clip = AnimationClip::Empty(state.name, AnimationClip::DEFAULT_LENGTH, false);
    state.loop = clip->loop;
    state.clip = std::move(clip);
    return state;
}

void AddParameter(AnimatorController& controller, std::string name, AnimatorParameter::Type type, float value) {
    // The first parameter of a name wins; a later one is dropped together with its type and
    // default, so a name stands for one index.
    if (name.empty() || controller.ParameterIndex(name) >= 0) return;
    AnimatorParameter parameter;
    parameter.hash = AnimatorController::StringToHash(name);
    parameter.name = std::move(name);
    parameter.type = type;
    parameter.defaultValue = value;
    controller.parameters.push_back(std::move(parameter));
}

}  // namespace

int AnimatorController::StringToHash(std::string_view name) {
    const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()), name.size());
    // uLong may be 64 bits wide, so the value is cut to 32 bits before it becomes an int. Hashes
    // with the top bit set come out negative: "a" has the CRC 0xE8B7BE43 and returns -390611389.
    return static_cast<int>(static_cast<std::uint32_t>(crc));
}

// Layer "Base Layer" and state "Run" give the same value as StringToHash("Base Layer.Run"),
// without building the joined string.
int AnimatorController::PathToHash(std::string_view layer, std::string_view state) {
    // CRC-32 runs on over consecutive pieces, so the three pieces hash as the joined text would.
    uLong crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(layer.data()), layer.size());
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>("."), 1);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(state.data()), state.size());
    return static_cast<int>(static_cast<std::uint32_t>(crc));
}

// Gives the first state with this hash, or -1; callers must test for that before using it as an
// index.
int AnimatorLayer::StateIndex(int nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::ParameterIndex(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Returns null unless at least one layer with a state was read, so a controller from here has a
// layer, and each of its layers has a state.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    for (const auto& entry : json.value("parameters", nlohmann::json::array())) {
        AnimatorParameter::Type type;
        // The type is uninitialised until ParseType succeeds, so an entry with an unknown type has
        // to be skipped here.
        if (!entry.is_object() || !ParseType(entry.value("type", std::string()), type)) continue;
        const auto value = entry.value("default", nlohmann::json(0));
        // Defaults of all types are stored as a float: true becomes 1, false 0, and text or other
        // values 0.
        const float number = value.is_boolean() ? (value.get<bool>() ? 1.0f : 0.0f)
                             : value.is_number() ? value.get<float>() : 0.0f;
        AddParameter(*controller, entry.value("name", std::string()), type, number);
    }
    for (const auto& layerJson : json.value("layers", nlohmann::json::array())) {
        if (!layerJson.is_object()) continue;
        AnimatorLayer layer;
        // An unnamed layer is numbered by the layers kept so far: after two kept layers it is
        // called "Layer2".
        layer.name = layerJson.value("name", std::string("Layer") + std::to_string(controller->layers.size()));
        layer.weight = layerJson.value("weight", 1.0f);
        for (const auto& stateJson : layerJson.value("states", nlohmann::json::array())) {
            if (!stateJson.is_object()) continue;
            const std::string clipPath = stateJson.value("clip", std::string());
            std::shared_ptr<AnimationClip> clip;
            if (!clipPath.empty()) {
                clip = Resources::Load<AnimationClip>(clipPath);
                if (!clip) MissingAsset::Report("clip", clipPath);
            }
            AnimatorState state = MakeState(stateJson.value("name", std::string()), clip);
            // The clip was passed by copy, so it still tells whether the load succeeded. The state
            // runs on with an empty clip of the default length, and the stored path lets the
            // animator show what is missing.
            if (!clip && !clipPath.empty()) state.missingClip = clipPath;
            state.speed = stateJson.value("speed", 1.0f);
            state.tag = stateJson.value("tag", std::string());
            // A boolean here overrides the loop flag that MakeState took from the clip.
            if (stateJson.contains("loop") && stateJson["loop"].is_boolean()) state.loop = stateJson["loop"].get<bool>();
            layer.states.push_back(std::move(state));
        }
        // A layer without states is dropped, so the layers after it move down by one index.
        if (layer.states.empty()) continue;
        const std::string defaultState = layerJson.value("defaultState", std::string());
        // An unknown name gives -1, which the clamp turns into 0, the layer's first state.
        if (!defaultState.empty()) layer.defaultState = std::max(0, layer.StateIndex(StringToHash(defaultState)));
        for (const auto& transitionJson : layerJson.value("transitions", nlohmann::json::array())) {
            if (!transitionJson.is_object()) continue;
            AnimatorTransition transition;
            const std::string from = transitionJson.value("from", std::string("Any"));
            transition.from = from == "Any" ? AnimatorTransition::ANY_STATE : layer.StateIndex(StringToHash(from));
            transition.to = layer.StateIndex(StringToHash(transitionJson.value("to", std::string())));
            // The source is compared as text, so ANY_STATE is not mistaken for a failed lookup. A
            // target has no such wildcard and must name a state of this layer.
            if ((from != "Any" && transition.from < 0) || transition.to < 0) {
                Log::Warning("[Animator] Transition between unknown states " + from + " and " +
                             transitionJson.value("to", std::string()));
                continue;
            }
            transition.hasExitTime = transitionJson.value("hasExitTime", false);
            transition.exitTime = transitionJson.value("exitTime", 1.0f);
            // A negative duration counts as 0.
            transition.duration = std::max(0.0f, transitionJson.value("duration", 0.0f));
            transition.canTransitionToSelf = transitionJson.value("canTransitionToSelf", false);
            bool valid = true;
            for (const auto& conditionJson : transitionJson.value("conditions", nlohmann::json::array())) {
                AnimatorCondition condition;
                condition.parameter = controller->ParameterIndex(conditionJson.value("parameter", std::string()));
                condition.threshold = conditionJson.value("threshold", 0.0f);
                // One bad condition drops the whole transition. Dropping just the condition would
                // loosen the rule: with "grounded" and a misspelt "speeed", the transition would
                // fire on "grounded" alone.
                if (condition.parameter < 0 || !ParseMode(conditionJson.value("mode", std::string("If")), condition.mode)) {
                    valid = false;
                    break;
                }
                transition.conditions.push_back(condition);
            }
            // A transition that cannot be evaluated would fire at once; leave it out and say why.
            if (!valid) {
                Log::Warning("[Animator] Transition to " + transitionJson.value("to", std::string()) +
                             " has a condition on an unknown parameter");
                continue;
            }
            layer.transitions.push_back(std::move(transition));
        }
        controller->layers.push_back(std::move(layer));
    }
    if (controller->layers.empty()) return nullptr;
    return controller;
}

// Here "layers" is a count, not a list, and each layer gets its own copy of the same states. A
// count of 2 with "Idle" and "Run" gives "Base Layer" and "Layer1", both holding the two states. A
// count below 1 is raised to 1, and the result is not null.
std::shared_ptr<AnimatorController> AnimatorController::FromTemplateFields(const nlohmann::json& fields) {
    auto controller = std::make_shared<AnimatorController>();
    const int layerCount = std::max(1, fields.value("layers", 1));
    std::vector<std::string> stateNames;
    for (const auto& name : fields.value("states", nlohmann::json::array())) {
        if (name.is_string()) stateNames.push_back(name.get<std::string>());
    }
    // One state is added so that no layer is left empty.
    if (stateNames.empty()) stateNames.push_back("Default");
    for (int i = 0; i < layerCount; ++i) {
        AnimatorLayer layer;
        layer.name = i == 0 ? "Base Layer" : "Layer" + std::to_string(i);
        for (const std::string& name : stateNames) layer.states.push_back(MakeState(name, nullptr));
        controller->layers.push_back(std::move(layer));
    }
    // The order matters: it sets the parameter indices, and a name listed under two kinds keeps
    // the earlier one, so "open" in both "bools" and "triggers" becomes a bool.
    const std::pair<const char*, AnimatorParameter::Type> kinds[] = {
        {"bools", AnimatorParameter::Type::BOOL}, {"triggers", AnimatorParameter::Type::TRIGGER},
        {"ints", AnimatorParameter::Type::INT}, {"floats", AnimatorParameter::Type::FLOAT}};
    for (const auto& [key, type] : kinds) {
        for (const auto& name : fields.value(key, nlohmann::json::array())) {
            if (name.is_string()) AddParameter(*controller, name.get<std::string>(), type, 0.0f);
        }
    }
    return controller;
}

}  // namespace engine
