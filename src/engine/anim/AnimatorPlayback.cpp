/*
 * Runs an animator's state machine over a shared controller that it only reads. Setters write
 * parameters into one float array that all layers test, while Play and CrossFade leave a pending
 * request on a layer; no state or time changes until Step. For each layer, Step starts the pending
 * state or else looks for a transition, then advances the current state and any fade target and
 * collects the events passed. The state queries and Pose read what the last Step left, so a new
 * request shows there only after the next one.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace engine {

// Accepts either the bare state name or "<layer>.<state>", since the text is hashed once and
// compared with both stored hashes.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = AnimatorController::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorController::StringToHash(tag) == tagHash; }

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> source) : controller(std::move(source)) {
    // A null source is replaced by a controller built from an empty object, so the rest of the
    // class can dereference controller without a check.
    if (!controller) controller = AnimatorController::FromTemplateFields(nlohmann::json::object());
    // values runs parallel to the controller's parameters: an index from FindParameter or from a
    // condition is valid in both.
    for (const AnimatorParameter& parameter : controller->parameters) values.push_back(parameter.defaultValue);
    for (const AnimatorLayer& layer : controller->layers) {
        LayerRun run;
        run.current = std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
        // Taken before this layer's hashes are appended, so it is the offset of its first entry.
        // With layers of 3 and 2 states the offsets are 0 and 3, and state 1 of the second layer
        // is entry 4.
        run.firstStateHashes = static_cast<int>(stateHashes.size());
        layers.push_back(run);
        // The state answers are asked for every frame (the layer controllers follow their clips by them): the
        // hashes of names that never change are taken once here.
        for (const AnimatorState& state : layer.states) {
            stateHashes.push_back({AnimatorController::PathToHash(layer.name, state.name),
                                   AnimatorController::StringToHash(state.tag)});
        }
    }
}

// ---- parameters ----

int AnimatorPlayback::FindParameter(std::string_view name, AnimatorParameter::Type type, bool warn) const {
    const int index = controller->ParameterIndex(name);
    // A parameter of another type counts as missing, so SetBool on a trigger changes nothing.
    // Setters by name ask for the warning; getters do not and fall back to false or 0.
    if (index < 0 || controller->parameters[index].type != type) {
        if (warn) Log::Warning("[Animator] Parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    return index;
}

// The lookup by hash has the same type rule but does not log, so callers of the hash setters learn
// of a failure only from the returned false.
int AnimatorPlayback::FindParameter(int hash, AnimatorParameter::Type type) const {
    const int index = controller->ParameterIndex(hash);
    return index >= 0 && controller->parameters[index].type == type ? index : -1;
}

bool AnimatorPlayback::SetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimatorParameter::Type::TRIGGER, true);
    // The trigger stays set across steps until a transition that tests it is taken or ResetTrigger
    // clears it.
    if (index >= 0) values[index] = 1.0f;
    return index >= 0;
}

bool AnimatorPlayback::ResetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimatorParameter::Type::TRIGGER, true);
    if (index >= 0) values[index] = 0.0f;
    return index >= 0;
}

bool AnimatorPlayback::SetBool(std::string_view name, bool value) {
    const int index = FindParameter(name, AnimatorParameter::Type::BOOL, true);
    if (index >= 0) values[index] = value ? 1.0f : 0.0f;
    return index >= 0;
}

bool AnimatorPlayback::SetInteger(std::string_view name, int value) {
    const int index = FindParameter(name, AnimatorParameter::Type::INT, true);
    // Integers share the float array, which holds each whole number exactly up to 16777216 in
    // magnitude; larger ones may be rounded.
    if (index >= 0) values[index] = static_cast<float>(value);
    return index >= 0;
}

bool AnimatorPlayback::SetFloat(std::string_view name, float value) {
    const int index = FindParameter(name, AnimatorParameter::Type::FLOAT, true);
    if (index >= 0) values[index] = value;
    return index >= 0;
}

bool AnimatorPlayback::SetTrigger(int hash) {
    const int index = FindParameter(hash, AnimatorParameter::Type::TRIGGER);
    if (index >= 0) values[index] = 1.0f;
    return index >= 0;
}

bool AnimatorPlayback::SetBool(int hash, bool value) {
    const int index = FindParameter(hash, AnimatorParameter::Type::BOOL);
    if (index >= 0) values[index] = value ? 1.0f : 0.0f;
    return index >= 0;
}

bool AnimatorPlayback::GetBool(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameter::Type::BOOL, false);
    return index >= 0 && values[index] != 0.0f;
}

int AnimatorPlayback::GetInteger(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameter::Type::INT, false);
    return index >= 0 ? static_cast<int>(values[index]) : 0;
}

float AnimatorPlayback::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameter::Type::FLOAT, false);
    return index >= 0 ? values[index] : 0.0f;
}

bool AnimatorPlayback::GetTrigger(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameter::Type::TRIGGER, false);
    return index >= 0 && values[index] != 0.0f;
}

// ---- states ----

bool AnimatorPlayback::Play(std::string_view state, int layer, float normalizedTime) {
    return Play(AnimatorController::StringToHash(state), layer, normalizedTime);
}

// Only records the request, and Step acts on it. A layer index out of range matches no layer and
// ends in the same warning and false as an unknown state.
bool AnimatorPlayback::Play(int stateHash, int layer, float normalizedTime) {
    for (int i = 0; i < LayerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        const int state = controller->layers[i].StateIndex(stateHash);
        if (state < 0) continue;
        // A later request in the same frame replaces an earlier one.
        layers[i].pending = {state, normalizedTime, 0.0f};
        return true;
    }
    Log::Warning("[Animator] Play: no state with hash " + std::to_string(stateHash));
    return false;
}

bool AnimatorPlayback::CrossFade(std::string_view state, float seconds, int layer) {
    // Play must come first, because it writes a whole new request with a fade of 0. The explicit
    // time 0 matters when seconds is 0 or less: Step then cuts to the state and restarts it even
    // if it is already playing, where KEEP_TIME would let it run on.
    if (!Play(state, layer, 0.0f)) return false;
    for (int i = 0; i < LayerCount(); ++i) {
        if (layers[i].pending.state >= 0 && (layer < 0 || i == layer)) layers[i].pending.fade = std::max(0.0f, seconds);
    }
    return true;
}

int AnimatorPlayback::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if (controller->layers[i].name == name) return i;
    }
    return -1;
}

bool AnimatorPlayback::HasState(int layer, int stateHash) const {
    return layer >= 0 && layer < LayerCount() && controller->layers[layer].StateIndex(stateHash) >= 0;
}

// Both indexes must be valid here; the public callers check the layer and whether there is a next
// state.
AnimatorStateInfo AnimatorPlayback::InfoOf(int layer, int stateIndex, double elapsed) const {
    AnimatorStateInfo info;
    const AnimatorLayer& layerData = controller->layers[layer];
    const AnimatorState& state = layerData.states[stateIndex];
    info.shortNameHash = state.nameHash;
    // The hashes of all layers lie in one array, so the state index is shifted by the layer's
    // offset.
    const StateHashes& hashes = stateHashes[layers[layer].firstStateHashes + stateIndex];
    info.fullPathHash = hashes.fullPath;
    info.tagHash = hashes.tag;
    info.length = state.clip->length;
    // The time is not wrapped or capped: 4.5 seconds in a 2 second clip gives 2.25, and a state
    // that does not loop goes on past 1.
    info.normalizedTime = static_cast<float>(elapsed / state.clip->length);
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

// During a cross-fade this still describes the source state; the target becomes current only when
// the fade ends. A bad layer index gives a default info with zero hashes.
AnimatorStateInfo AnimatorPlayback::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return InfoOf(layer, layers[layer].current, layers[layer].elapsed);
}

AnimatorStateInfo AnimatorPlayback::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers[layer].next < 0) return {};
    return InfoOf(layer, layers[layer].next, layers[layer].nextElapsed);
}

bool AnimatorPlayback::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[layer].next >= 0;
}

// The pointers in the result lead into the controller's own states, so they are good only while
// the controller is alive.
AnimatorPlayback::LayerPose AnimatorPlayback::Pose(int layer) const {
    LayerPose pose;
    if (layer < 0 || layer >= LayerCount()) return pose;
    const LayerRun& run = layers[layer];
    const AnimatorLayer& data = controller->layers[layer];
    auto clipTime = [](const AnimatorState& state, double elapsed) {
        const double length = state.clip->length;
        // Looping time wraps and other time stops at the end: 5 seconds into a 2 second clip
        // samples at 1 when looping and at 2 when not.
        return static_cast<float>(state.loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
    };
    pose.current = &data.states[run.current];
    pose.currentTime = clipTime(*pose.current, run.elapsed);
    if (run.next >= 0) {
        pose.next = &data.states[run.next];
        pose.nextTime = clipTime(*pose.next, run.nextElapsed);
        // The share of the next state grows linearly: 0.1 seconds into a 0.4 second fade gives
        // 0.25.
        pose.nextWeight = run.fadeLength > 0.0f ? std::clamp(run.fadeTime / run.fadeLength, 0.0f, 1.0f) : 1.0f;
    }
    return pose;
}

// ---- stepping ----

bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold, so the first failure decides. An empty list holds, which lets a
    // transition depend on its exit time alone.
    for (const AnimatorCondition& condition : transition.conditions) {
        const float value = values[condition.parameter];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorCondition::Mode::IF: holds = value != 0.0f; break;
            case AnimatorCondition::Mode::IF_NOT: holds = value == 0.0f; break;
            case AnimatorCondition::Mode::GREATER: holds = value > condition.threshold; break;
            case AnimatorCondition::Mode::LESS: holds = value < condition.threshold; break;
            // The comparison is exact, with no tolerance, which suits integer parameters better
            // than computed floats.
            case AnimatorCondition::Mode::EQUALS: holds = value == condition.threshold; break;
            case AnimatorCondition::Mode::NOT_EQUAL: holds = value != condition.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Called only once a transition is certain to be taken, so a trigger is not lost when another
// condition fails. Layers share the values, so a trigger used by one layer is already clear when
// Step reaches a later layer.
void AnimatorPlayback::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        if (controller->parameters[condition.parameter].type == AnimatorParameter::Type::TRIGGER) {
            values[condition.parameter] = 0.0f;
        }
    }
}

void AnimatorPlayback::TakeTransitions(int layerIndex) {
    LayerRun& run = layers[layerIndex];
    // A running fade is not interrupted by transitions; only a pending request can replace it.
    if (run.next >= 0) return;
    const AnimatorLayer& layer = controller->layers[layerIndex];
    // This is the time before the current step is added, so an exit time reached during one step
    // is acted on in the next. It counts whole passes: with a 2 second clip, an exit time of 0.75
    // is met from 1.5 seconds on, in later passes too.
    const double normalized = run.elapsed / layer.states[run.current].clip->length;
    // Transitions from any state are looked at before the current state's own, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& transition : layer.transitions) {
            const bool fromAny = transition.from == AnimatorTransition::ANY_STATE;
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && transition.from != run.current) continue;
            if (transition.to == run.current && !transition.canTransitionToSelf) continue;
            // A transition with neither an exit time nor a condition would fire every step.
            if (!transition.hasExitTime && transition.conditions.empty()) continue;
            if (transition.hasExitTime && normalized < transition.exitTime) continue;
            if (!ConditionsHold(transition)) continue;
            ConsumeTriggers(transition);
            if (transition.duration <= 0.0f) {
                // Without a duration the state is cut at once. Step then advances the new state by
                // the full step, and the fresh flag lets events at time 0 fire.
                run.current = transition.to;
                run.elapsed = 0.0;
                run.fresh = true;
            } else {
                run.next = transition.to;
                run.nextElapsed = 0.0;
                run.nextFresh = true;
                run.fadeTime = 0.0f;
                run.fadeLength = transition.duration;
            }
            // At most one transition is taken per layer and step, so a chain of ready transitions
            // needs several steps.
            return;
        }
    }
}

// Moves one state's clock and collects the events crossed. Step passes in either the current
// state's clock and flag or those of the fade target, and both are updated in place.
void AnimatorPlayback::Advance(int layerIndex, const AnimatorState& state, double& elapsed, bool& fresh,
                               float seconds, std::vector<FiredEvent>& fired) {
    const double from = elapsed;
    // Playback speed and state speed multiply: 0.5 seconds at speeds 2 and 3 moves the clip by 3
    // seconds.
    const double to = from + static_cast<double>(seconds) * speed * state.speed;
    const bool includeStart = fresh;
    // Cleared even when the step is 0 seconds long, as that step already fires the events at the
    // start time; leaving it set would fire them twice.
    fresh = false;
    elapsed = to;
    const auto& events = state.clip->events;
    // When the clock runs backwards, time still moves but no events fire.
    if (events.empty() || to < from) return;
    const double length = state.clip->length;
    auto fire = [&](const AnimationEvent& event) { fired.push_back({layerIndex, &event, &state}); };
    if (!state.loop) {
        for (const AnimationEvent& event : events) {
            // An event placed after the clip's end fires at the end.
            const double at = std::min<double>(event.time, length);
            // The range leaves out its start and includes its end, so an event exactly between two
            // steps fires once, in the earlier one. Only a fresh state includes its start.
            if ((at > from || (includeStart && at >= from)) && at <= to) fire(event);
        }
        return;
    }
    // A looping clip fires each event once per pass, passes in order.
    const long long firstPass = static_cast<long long>(std::floor(from / length));
    // Going from 1.5 to 4.5 in a 2 second clip covers passes 0 to 2. An event at 0.5 is tried at
    // 0.5, 2.5 and 4.5, and the last two fire.
    const long long lastPass = static_cast<long long>(std::floor(to / length));
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : events) {
            const double eventTime = std::clamp<double>(event.time, 0.0, length);
            // An event at the very end of a loop belongs to the pass it ends.
            const double at = static_cast<double>(pass) * length + eventTime;
            if ((at > from || (includeStart && at >= from)) && at <= to) fire(event);
        }
    }
}

void AnimatorPlayback::Step(float seconds, std::vector<FiredEvent>& fired) {
    seconds = std::max(0.0f, seconds);
    for (int i = 0; i < LayerCount(); ++i) {
        LayerRun& run = layers[i];
        const AnimatorLayer& layer = controller->layers[i];
        // Requested states start first: a Play made in this frame's scripts is seen in this frame's step.
        if (run.pending.state >= 0) {
            const Pending pending = run.pending;
            // Cleared before use so the request runs once; otherwise the state would start again
            // on each step.
            run.pending = {};
            const AnimatorState& state = layer.states[pending.state];
            if (pending.fade > 0.0f) {
                // A new fade replaces the target of one already running, while the source state
                // keeps its time. The target starts from 0 and the requested time is not used.
                run.next = pending.state;
                run.nextElapsed = 0.0;
                run.nextFresh = true;
                run.fadeTime = 0.0f;
                run.fadeLength = pending.fade;
            } else {
                // The time is kept only when the state is current and no fade is running. During a
                // fade away from it, the same request restarts it from 0.
                const bool keep = pending.normalizedTime == KEEP_TIME && pending.state == run.current && run.next < 0;
                if (!keep) {
                    run.elapsed = pending.normalizedTime == KEEP_TIME
                                      ? 0.0
                                      : static_cast<double>(pending.normalizedTime) * state.clip->length;
                    run.fresh = true;
                }
                run.current = pending.state;
                // A cut also drops a running fade.
                run.next = -1;
            }
        } else {
            // Transitions are skipped in a step that starts a requested state, so they cannot
            // override it at once.
            TakeTransitions(i);
        }

        // During a fade both states advance and both fire events, the source state's first.
        Advance(i, layer.states[run.current], run.elapsed, run.fresh, seconds, fired);
        if (run.next >= 0) {
            Advance(i, layer.states[run.next], run.nextElapsed, run.nextFresh, seconds, fired);
            // The fade runs on the step's plain seconds, without the playback or state speed.
            run.fadeTime += seconds;
            if (run.fadeTime >= run.fadeLength) {
                run.current = run.next;
                // The target keeps the time it gained while fading in, so its clip does not jump.
                // Its start events have already fired, hence fresh is off.
                run.elapsed = run.nextElapsed;
                run.fresh = false;
                run.next = -1;
            }
        }
    }
}

}  // namespace engine
