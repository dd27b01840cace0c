/*
 * Turns the animator's time into clip events and hit-box changes, in two halves around the
 * animator's own step. Play only notes a request; the next Update hands it to the animator and
 * points the current-clip fields at that clip's extra data; PostUpdate then reads the time back
 * and gives it to ProcessClipInfo as a frame number. Two cursors, lastEventIndex and
 * lastHitBoxIndex, hold how far the pass has got, so both lists must be sorted by rising frame.
 */
#include "actors/AnimatorLayerController.h"

#include <cmath>

#include "core/LevelObject.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

AnimatorLayerController::AnimatorLayerController(engine::Animator* animator, int layer, std::vector<ClipInfo> clipInfos)
    : animator(animator), layer(layer), clipInfos(std::move(clipInfos)) {
    std::string missing;
    // The parameter of the same name has been moved from, so the loop must read the member. Hashes
    // and playable flags are pushed in list order, which lets a clip id index all three lists.
    for (const ClipInfo& clip : this->clipInfos) {
        const int hash = engine::Animator::StringToHash(clip.animName);
        const bool playable = animator != nullptr && animator->HasState(layer, hash);
        clipHashes.push_back(hash);
        clipPlayable.push_back(playable ? 1 : 0);
        if (!playable) missing += (missing.empty() ? "" : ", ") + clip.animName;
    }
    if (!missing.empty()) {
        const std::string owner = animator != nullptr ? animator->Owner().Name() : std::string("(no animator)");
        engine::Log::Warning("[AnimatorLayerController] " + owner + " layer " + std::to_string(layer) +
                             " has no clip " + missing + "; they count as ended at once");
    }
}

void AnimatorLayerController::Play(int id, bool force) {
    if (clipInfos.empty() || id < 0 || id >= static_cast<int>(clipInfos.size())) return;
    if (id == currentClipId && !force) return;
    nextClipId = id;
    nextAnimationNameHash = clipHashes[static_cast<std::size_t>(id)];
    // Set here and not in Update, so that IsAtEndAnimation is false at once although
    // normalizedTime still belongs to the old clip.
    isInTransition = true;
}

void AnimatorLayerController::Update(bool& changed) {
    changed = false;
    if (nextClipId < 0) return;
    changed = true;

    // The clip starts from its beginning, whatever was playing.
    currentClipPlayable = clipPlayable[static_cast<std::size_t>(nextClipId)] != 0;
    engine::Animator* playing = animator.Get();
    if (currentClipPlayable && playing != nullptr) playing->Play(nextAnimationNameHash, layer, 0.0f);

    // Its extra data becomes current; empty lists count as none.
    const AnimationClipExtraInfo* info = clipInfos[static_cast<std::size_t>(nextClipId)].extraInfo;
    // The current-clip fields point into the extra data instead of copying it, so that data must
    // stay alive and unchanged while its clip is current.
    currentClipExtraInfo = info;
    currentClipFrameCount = info != nullptr ? info->numFrames : 0;
    currentClipLooping = info != nullptr && info->isLoop;
    currentClipEvents = info != nullptr && !info->events.empty() ? &info->events : nullptr;
    numCurrentClipEvents = currentClipEvents != nullptr ? static_cast<int>(currentClipEvents->size()) : 0;
    currentClipHitBoxes = info != nullptr && !info->hitBoxes.empty() ? &info->hitBoxes : nullptr;
    numCurrentClipHitBoxes = currentClipHitBoxes != nullptr ? static_cast<int>(currentClipHitBoxes->size()) : 0;
    currentClipProperties = info != nullptr ? &info->properties : nullptr;

    currentClipId = nextClipId;
    currentAnimationNameHash = nextAnimationNameHash;
    nextClipId = -1;
    nextAnimationNameHash = 0;
    normalizedTime = 0.0f;
    loopCount = lastLoopCount = 0;
    lastEventIndex = lastHitBoxIndex = 0;

    // Nothing will ever play it: it has been and gone.
    if (!currentClipPlayable || playing == nullptr) {
        // PostUpdate returns early for such a clip, so its end has to be set here; none of its
        // events or hit boxes fire.
        isInTransition = false;
        normalizedTime = 1.0f;
    }
}

void AnimatorLayerController::PostUpdate() {
    const engine::Animator* playing = animator.Get();
    if (playing == nullptr || currentClipId < 0 || !currentClipPlayable) return;
    const engine::AnimatorStateInfo state = playing->GetCurrentAnimatorStateInfo(layer);

    // A requested clip counts only once the animator is seen playing it.
    if (isInTransition) {
        if (state.shortNameHash != currentAnimationNameHash) return;
        // Cleared before anything fires: an event callback may call Play, which sets the flag
        // again, and clearing it afterwards would lose that.
        isInTransition = false;
        normalizedTime = state.normalizedTime;
        // Frames count from 1: with 20 frames, time 0 is frame 1, 0.5 is frame 11 and 1.0 is frame
        // 21, past every valid frame.
        ProcessClipInfo(normalizedTime * static_cast<float>(currentClipFrameCount) + 1.0f);
        return;
    }

    normalizedTime = state.normalizedTime;
    if (currentClipLooping) {
        lastLoopCount = loopCount;
        // The whole part counts finished passes and the rest is the place in this one: 2.25 gives
        // 2 and 0.25.
        loopCount = static_cast<int>(normalizedTime);
        normalizedTime -= static_cast<float>(loopCount);
        // A pass that ended since the last frame fires what it still owed before the new pass begins.
        if (loopCount > lastLoopCount) {
            // With 20 frames, going from 0.75 to 1.25 first runs to frame 21, which fires what was
            // left after frame 16, then rewinds the cursors and runs the new pass to frame 6.
            ProcessClipInfo(static_cast<float>(currentClipFrameCount) + 1.0f);
            lastEventIndex = lastHitBoxIndex = 0;
        }
    }
    ProcessClipInfo(normalizedTime * static_cast<float>(currentClipFrameCount) + 1.0f);
}

void AnimatorLayerController::ProcessClipInfo(float frame) {
    // Each event once per pass.
    while (lastEventIndex < numCurrentClipEvents) {
        const AnimationClipEventInfo& event = (*currentClipEvents)[static_cast<std::size_t>(lastEventIndex)];
        if (static_cast<float>(event.frame) > frame) break;
        ++lastEventIndex;
        if (callEventAction) callEventAction(event.funcName, event.parameter);
    }

    // Only the last hit-box set reached this frame takes effect; sets passed within one frame never do.
    const int before = lastHitBoxIndex;
    // The cursor counts the sets passed, so the one in force is at the cursor minus one. With sets
    // at 1, 5 and 9, a jump from frame 4 to 10 applies only the set of 9.
    while (lastHitBoxIndex < numCurrentClipHitBoxes &&
           static_cast<float>((*currentClipHitBoxes)[static_cast<std::size_t>(lastHitBoxIndex)].frame) <= frame) {
        ++lastHitBoxIndex;
    }
    if (lastHitBoxIndex != before && lastHitBoxIndex >= 1 && updateHitBoxesAction) {
        updateHitBoxesAction((*currentClipHitBoxes)[static_cast<std::size_t>(lastHitBoxIndex - 1)].shapes);
    }
}

int AnimatorLayerController::GetIntProperty(const std::string& name, int fallback) const {
    if (currentClipProperties == nullptr) return fallback;
    for (auto it = currentClipProperties->rbegin(); it != currentClipProperties->rend(); ++it) {
        // The last entry of that name decides alone: if its value does not parse, the fallback is
        // returned and earlier entries are not tried.
        if (it->name != name) continue;
        const std::optional<int> value = LevelObject::ParseInt(it->value);
        return value ? *value : fallback;
    }
    return fallback;
}
