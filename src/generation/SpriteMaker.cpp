/*
 * Steps an object through sampled poses of its clips and has each one captured into a sheet. Start
 * builds an animator controller with one state per clip and records the rest pose. Update then
 * alternates between posing with a grab request and moving on, with a delay between samples.
 * Finish exports the sheet after the last sample and records whether that worked.
 */
#include "generation/SpriteMaker.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace {

// Start names the states with this and Pose finds them by it, so both have to use the same
// function.
std::string StateName(int clip) { return "Sample" + std::to_string(clip); }

}  // namespace

int SpriteMaker::LastFrame(const engine::AnimationClip& clip) const {
    if (endFrame != -1) return endFrame;
    // Rounded because the product of two floats can fall just below a whole frame; 0.5 s at 30
    // frames a second gives 15.
    return static_cast<int>(std::lround(clip.length * clip.frameRate));
}

float SpriteMaker::SampleTime(const engine::AnimationClip& clip, int k) const {
    // In floats throughout: whole-number division would put every sample but the last on the start frame.
    const int spans = hasEndCap ? numFrames - 1 : numFrames;
    // With 8 samples and an end cap there are 7 spans, so frames 0 to 14 are sampled at 0, 2, 4 up
    // to 14. Without the cap there are 8 spans and the last sample stops at 7/8 of the way.
    const float along = spans > 0 ? static_cast<float>(k) / static_cast<float>(spans) : 0.0f;
    const float frame = static_cast<float>(startFrame) + along * static_cast<float>(LastFrame(clip) - startFrame);
    return frame / clip.frameRate;
}

void SpriteMaker::Start() {
    engine::SceneObject* display = displayObject.Get();
    if (display == nullptr || !spriteRenderer || clips.empty() || numFrames < 1) {
        engine::Log::Error("[SpriteMaker] Needs a display object, a capture renderer, clips and at least one frame");
        // Done without an export, so IsDone is true and Succeeded is false.
        done = true;
        return;
    }
    // The object's animator becomes the poser: one still state per clip that holds its last pose rather than
    // wrapping, stepped by nothing but the poses asked for here.
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer& layer = controller->layers.emplace_back();
    layer.name = "Sampling";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        engine::AnimatorState& state = layer.states.emplace_back();
        state.name = StateName(static_cast<int>(i));
        state.nameHash = engine::AnimatorController::StringToHash(state.name);
        state.clip = std::const_pointer_cast<engine::AnimationClip>(clips[i]);
        state.loop = false;
    }
    // Recorded before the sampling controller is set, so that no sampled clip has moved anything
    // yet.
    TakeRestPose(*display);
    poser = display->GetComponent<engine::Animator>();
    if (poser == nullptr) poser = display->AddComponent<engine::Animator>();
    poser->SetController(controller);
    poser->SetSpeed(0.0f);
    // Posing is not playing: the clips' events stay silent.
    poser->SetEventListener([](const engine::AnimationEvent&, int) {});
}

void SpriteMaker::TakeRestPose(engine::SceneObject& node) {
    RestPose& pose = restPose.emplace_back();
    pose.node = &node;
    const engine::Transform& t = node.GetTransform();
    pose.position = t.LocalPosition();
    pose.rotation = t.LocalRotation();
    pose.scale = t.LocalScale();
    pose.active = node.ActiveSelf();
    if (auto* renderer = node.GetComponent<engine::SpriteRenderer>()) {
        pose.renderer = renderer;
        pose.color = renderer->color;
        pose.sprite = renderer->GetSprite();
    }
    // Walks the whole tree, each parent ahead of its children; nodes added later are not in the
    // list and are not restored.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) TakeRestPose(*node.Child(i));
}

void SpriteMaker::RestorePose() {
    for (const RestPose& pose : restPose) {
        engine::SceneObject* node = pose.node.Get();
        if (node == nullptr) continue;
        engine::Transform& t = node->GetTransform();
        t.SetLocalPosition(pose.position);
        t.SetLocalRotation(pose.rotation);
        t.SetLocalScale(pose.scale);
        node->SetActive(pose.active);
        if (engine::SpriteRenderer* renderer = pose.renderer.Get()) {
            renderer->color = pose.color;
            renderer->SetSprite(pose.sprite);
        }
    }
}

void SpriteMaker::Pose(int clip, float seconds) {
    const float length = clips[static_cast<std::size_t>(clip)]->length;
    // Play takes the time as a share of the clip: 0.25 s into a 0.5 s clip is 0.5. The zero-length
    // update then applies the pose without moving time on.
    poser->Play(StateName(clip), 0, seconds / length);
    poser->Update(0.0f);
}

void SpriteMaker::Update() {
    if (done) return;
    // A sample takes five updates: three of delay, one to pose and one to move on. Poses thus fall
    // on updates 4, 9, 14 and so on.
    if (delay > 0) {
        --delay;
        return;
    }
    if (!posed) {
        const engine::AnimationClip& clip = *clips[static_cast<std::size_t>(clipIndex)];
        if (frameInClip == 0) RestorePose();
        Pose(clipIndex, SampleTime(clip, frameInClip));
        if (SpriteCaptureRenderer* renderer = spriteRenderer.Get()) renderer->Grab(frameNumber);
        posed = true;
        return;
    }
    // The pose was drawn and grabbed last frame: on to the next.
    posed = false;
    // Runs on across clips, unlike frameInClip: with 8 samples per clip, the second clip starts at
    // cell 8.
    ++frameNumber;
    delay = FRAMES_BETWEEN_SAMPLES;
    if (++frameInClip < numFrames) return;
    frameInClip = 0;
    if (++clipIndex < static_cast<int>(clips.size())) return;
    Finish();
}

void SpriteMaker::Finish() {
    done = true;
    SpriteCaptureRenderer* renderer = spriteRenderer.Get();
    const std::optional<std::filesystem::path>& root = engine::Resources::Store().Root();
    // An absolute outputPath replaces the root when joined; without a root, a relative one is
    // taken from the working directory.
    const std::filesystem::path folder = (root ? *root : std::filesystem::path()) / outputPath;
    exported = renderer != nullptr && renderer->Export(folder, textureName);
}
