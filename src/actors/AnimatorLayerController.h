#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actors/AnimationExtraInfo.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}

// Plays the clips of one layer of an animator by index, and fires each clip's timed events and hit-box sets
// from its extra data exactly once per pass as the clip's time goes by them. A request waits until the
// animator is seen playing it: until then the layer counts as in transition, nothing fires and the clip has not
// ended. A clip the animator does not have on the layer is reported when the layer is made, and counts as
// played and ended at once, so that nobody waits for it for good.
class AnimatorLayerController {
public:
    // A clip's name on the animator and its extra data (none when the kind has none for it); its index in
    // the list is the clip's id.
    struct ClipInfo {
        std::string animName;
        const AnimationClipExtraInfo* extraInfo = nullptr;
    };
    using CallEventDelegate = std::function<bool(const std::string& funcName, const std::string& parameter)>;
    using UpdateHitBoxesDelegate = std::function<void(const std::vector<HitBoxShapeInfo>& shapes)>;

    AnimatorLayerController(engine::Animator* animator, int layer, std::vector<ClipInfo> clipInfos);

    void SetCallEventAction(CallEventDelegate action) { callEventAction = std::move(action); }
    void SetUpdateHitBoxesAction(UpdateHitBoxesDelegate action) { updateHitBoxesAction = std::move(action); }

    // Asks for a clip; the current one again only with force, which restarts it. A later request in the same
    // frame replaces this one.
    void Play(int id, bool force);
    // Once a frame: starts the requested clip on the animator. changed tells whether one started.
    void Update(bool& changed);
    // Once a frame after the animator has stepped: follows its time and fires what the time went by.
    void PostUpdate();

    // A looping clip never ends.
    bool IsAtEndAnimation() const { return !isInTransition && normalizedTime >= 1.0f; }
    bool IsInTransition() const { return isInTransition; }
    int GetCurrentClipId() const { return currentClipId; }
    float GetNormalizedTime() const { return normalizedTime; }
    // The current clip's property parsed as an integer, or the fallback.
    int GetIntProperty(const std::string& name, int fallback) const;
    const std::vector<ClipInfo>& GetClipInfos() const { return clipInfos; }

private:
    // Fires the events and the last hit-box set of the current pass up to this frame (counted from 1).
    void ProcessClipInfo(float frame);

    engine::Ref<engine::Animator> animator;
    int layer = 0;
    CallEventDelegate callEventAction;
    UpdateHitBoxesDelegate updateHitBoxesAction;
    std::vector<ClipInfo> clipInfos;
    int currentClipId = -1;
    int nextClipId = -1;
    int currentAnimationNameHash = 0;
    int nextAnimationNameHash = 0;
    bool isInTransition = true;
    float normalizedTime = 0.0f;
    int loopCount = 0;
    int lastLoopCount = 0;
    const AnimationClipExtraInfo* currentClipExtraInfo = nullptr;
    int currentClipFrameCount = 0;
    bool currentClipLooping = false;
    const std::vector<AnimationClipEventInfo>* currentClipEvents = nullptr;
    int numCurrentClipEvents = 0;
    const std::vector<AnimationClipHitBoxInfo>* currentClipHitBoxes = nullptr;
    int numCurrentClipHitBoxes = 0;
    // The current clip's properties, read in place (a later one of the same name wins, as in a map) so that
    // starting a clip allocates nothing.
    const std::vector<AnimationClipProperty>* currentClipProperties = nullptr;
    int lastEventIndex = 0;
    int lastHitBoxIndex = 0;
    // By clip id: the animator's hash of its name, and whether the animator has it on this layer.
    std::vector<int> clipHashes;
    std::vector<char> clipPlayable;
    bool currentClipPlayable = true;
};
