#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/anim/AnimatorPlayback.h"

namespace engine {

// The animation state machine of an object. Each frame, after the scripts' Update and the routines, it
// advances by scaled time (or real time), applies its clips' keys to the object and its children, and fires
// the clips' events on the object's components. Headless and windowed runs step it identically.
class Animator : public Component {
public:
    enum class UpdateMode { NORMAL, UNSCALED_TIME };

    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController& Controller() const { return playback->Controller(); }
    AnimatorPlayback& Playback() { return *playback; }

    UpdateMode updateMode = UpdateMode::NORMAL;
    float Speed() const { return playback->speed; }
    void SetSpeed(float value) { playback->speed = value; }

    bool SetTrigger(std::string_view name) { return playback->SetTrigger(name); }
    bool ResetTrigger(std::string_view name) { return playback->ResetTrigger(name); }
    bool SetBool(std::string_view name, bool value) { return playback->SetBool(name, value); }
    bool SetInteger(std::string_view name, int value) { return playback->SetInteger(name, value); }
    bool SetFloat(std::string_view name, float value) { return playback->SetFloat(name, value); }
    bool GetBool(std::string_view name) const { return playback->GetBool(name); }
    int GetInteger(std::string_view name) const { return playback->GetInteger(name); }
    float GetFloat(std::string_view name) const { return playback->GetFloat(name); }

    bool Play(std::string_view state, int layer = -1, float normalizedTime = AnimatorPlayback::KEEP_TIME) {
        return playback->Play(state, layer, normalizedTime);
    }
    bool Play(int stateHash, int layer = -1, float normalizedTime = AnimatorPlayback::KEEP_TIME) {
        return playback->Play(stateHash, layer, normalizedTime);
    }
    bool CrossFade(std::string_view state, float seconds, int layer = -1) { return playback->CrossFade(state, seconds, layer); }
    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    int LayerCount() const { return playback->LayerCount(); }
    int GetLayerIndex(std::string_view name) const { return playback->GetLayerIndex(name); }
    bool HasState(int layer, int stateHash) const { return playback->HasState(layer, stateHash); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const { return playback->GetCurrentStateInfo(layer); }
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const { return playback->GetNextStateInfo(layer); }
    bool IsInTransition(int layer) const { return playback->IsInTransition(layer); }

    // Advances by seconds now, outside the frame (a pose shown at once), firing events as the frame would.
    void Update(float seconds);
    // Sees every event this animator fires, before the components do (tests, and scripts that want all).
    using EventListener = std::function<void(const AnimationEvent&, int layer)>;
    void SetEventListener(EventListener listener) { eventListener = std::move(listener); }

    // The frame's step for every animator, in creation order.
    static void StepAll(float scaledDelta, float unscaledDelta);

    // Fields: "controller" (a resource path) or the short form of AnimatorController::FromTemplateFields,
    // "updateMode" ("Normal", "UnscaledTime"), "speed".
    void ReadFields(const nlohmann::json& fields) override;

private:
    void ApplyPose();
    // A controller or clip the data names but that could not be loaded shows on the object's own renderer.
    void ShowMissing(std::string_view what, const std::string& path);

    std::unique_ptr<AnimatorPlayback> playback;
    EventListener eventListener;
    std::vector<AnimatorPlayback::FiredEvent> fired;  // reused
    std::vector<AnimatorPlayback::FiredEvent> dispatched;  // reused: the events being handed out
    bool dispatching = false;
    std::string missingController;
};

REGISTER_COMPONENT(Animator);

}  // namespace engine
