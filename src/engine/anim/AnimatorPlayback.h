#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// What a layer is playing, as scripts read it.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // passes of the clip so far: 2.25 is a quarter into the third pass
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// The running state machine of one animator, without any scene object: parameters, per-layer state and
// time, transitions and the events that a step passes over. The Animator component feeds it time and
// applies what it samples; tests drive it directly.
class AnimatorPlayback {
public:
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

    struct FiredEvent {
        int layer = 0;
        const AnimationEvent* event = nullptr;
        const AnimatorState* state = nullptr;
    };
    // Where a layer's clips are, for sampling: the current state and, during a cross-fade, the next one.
    struct LayerPose {
        const AnimatorState* current = nullptr;
        float currentTime = 0.0f;  // seconds into the clip
        const AnimatorState* next = nullptr;
        float nextTime = 0.0f;
        float nextWeight = 0.0f;
    };

    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller; }

    // Parameters. False (with a log line) for a name the controller does not have or of another kind.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetInteger(std::string_view name, int value);
    bool SetFloat(std::string_view name, float value);
    bool SetTrigger(int hash);
    bool SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;

    // Starts a state at the next step. Layer -1: the first layer that has the state. KEEP_TIME keeps the
    // time of a state that is already playing and starts any other from 0. False for an unknown state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = KEEP_TIME);
    bool Play(int stateHash, int layer = -1, float normalizedTime = KEEP_TIME);
    // Fades to a state over seconds (0: at once).
    bool CrossFade(std::string_view state, float seconds, int layer = -1);

    // One step of the animation by seconds (already scaled by the caller's time mode). Events passed over
    // are appended in the order they happened, layer by layer.
    void Step(float seconds, std::vector<FiredEvent>& fired);

    float speed = 1.0f;

    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    bool HasState(int layer, int stateHash) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    LayerPose Pose(int layer) const;

private:
    struct Pending {
        int state = -1;
        float normalizedTime = KEEP_TIME;
        float fade = 0.0f;
    };
    struct LayerRun {
        int current = 0;
        double elapsed = 0.0;  // seconds of clip time in the current state
        bool fresh = true;     // its first step includes events at its start time
        int next = -1;         // cross-fade target
        double nextElapsed = 0.0;
        bool nextFresh = true;
        float fadeTime = 0.0f;
        float fadeLength = 0.0f;
        Pending pending;
        int firstStateHashes = 0;  // where its states' entries start in stateHashes
    };
    struct StateHashes {
        int fullPath = 0;
        int tag = 0;
    };

    int FindParameter(std::string_view name, AnimatorParameter::Type type, bool warn) const;
    int FindParameter(int hash, AnimatorParameter::Type type) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void TakeTransitions(int layerIndex);
    void Advance(int layerIndex, const AnimatorState& state, double& elapsed, bool& fresh, float seconds,
                 std::vector<FiredEvent>& fired);
    AnimatorStateInfo InfoOf(int layer, int state, double elapsed) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> values;  // one per parameter
    std::vector<LayerRun> layers;
    std::vector<StateHashes> stateHashes;  // every layer's states in turn
};

}  // namespace engine
