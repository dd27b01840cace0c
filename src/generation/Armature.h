#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class SceneObject;
class Texture;
}  // namespace engine

// A rigged character built from a template: the template's tree is the skeleton and its animator the
// animations. It plays an animation a counted number of times and tells listeners when each pass ends
// ("loopComplete") and when the last one has ("complete"), then holds the final pose.
class Armature : public engine::Behaviour {
public:
    static constexpr std::string_view LOOP_COMPLETE = "loopComplete";
    static constexpr std::string_view COMPLETE = "complete";

    struct Event {
        std::string type;           // LOOP_COMPLETE or COMPLETE
        std::string animationName;  // the state that was playing
        int layer = 0;
        int playsDone = 0;          // passes finished so far
    };
    using Listener = std::function<void(const Event&)>;

    // The node whose animator plays (the armature's own object when none is set).
    void SetAnimatedNode(engine::SceneObject* node);
    engine::Animator* GetAnimator() const;
    // The texture atlas the armature was built with; kept so its pictures stay loaded while it lives.
    void SetAtlas(std::shared_ptr<const engine::Texture> texture) { atlas = std::move(texture); }
    const std::shared_ptr<const engine::Texture>& Atlas() const { return atlas; }

    // Plays a state of the animator playTimes times (0 or less: without end), fading in over fadeInTime
    // seconds (0: at once). False when the animator has no such state.
    bool Play(std::string_view animation, int playTimes, float fadeInTime = 0.0f, int layer = 0);
    void AddEventListener(std::string_view type, Listener listener);

    const std::string& AnimationName() const { return animationName; }
    int PlayTimes() const { return playTimes; }
    int PlaysDone() const { return playsDone; }
    bool IsComplete() const { return complete; }

    // The animators step before LateUpdate, so the passes counted here are this frame's.
    void LateUpdate() override;

private:
    void Fire(std::string_view type);

    engine::Ref<engine::SceneObject> animatedNode;
    std::shared_ptr<const engine::Texture> atlas;
    std::vector<std::pair<std::string, Listener>> listeners;
    std::string animationName;
    int layer = 0;
    int playTimes = 0;
    int playsDone = 0;
    bool playing = false;
    bool complete = false;
    float heldSpeed = 1.0f;
};

REGISTER_COMPONENT(Armature);
