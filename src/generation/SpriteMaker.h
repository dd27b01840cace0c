#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "generation/SpriteCaptureRenderer.h"

namespace engine {
class AnimationClip;
class Animator;
class SceneObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// Turns animation clips into a sprite sheet: it poses displayObject at numFrames evenly spaced times of each
// clip in turn, has the capture renderer grab each pose into the next cell, and writes the sheet when the
// last clip is done. Between samples it lets a few frames pass so every pose is drawn before it is grabbed.
// Each clip starts from the object's pose as it was built, so what one clip moves never shows in the next.
class SpriteMaker : public engine::Behaviour {
public:
    static constexpr int FRAMES_BETWEEN_SAMPLES = 3;

    void Start() override;
    void Update() override;

    // Seconds into the clip of its k-th sample: frames from startFrame to the last frame (endFrame, or the
    // clip's own last when -1), spread over numFrames samples, the last landing on the last frame when the
    // sheet has an end cap. A single sample is the start frame.
    float SampleTime(const engine::AnimationClip& clip, int k) const;
    int LastFrame(const engine::AnimationClip& clip) const;

    bool IsDone() const { return done; }
    bool Succeeded() const { return done && exported; }

    engine::Ref<SpriteCaptureRenderer> spriteRenderer;
    int numFrames = 8;
    bool hasEndCap = true;
    int startFrame = 0;
    int endFrame = -1;
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
    engine::Ref<engine::SceneObject> displayObject;
    std::string textureName;
    std::string outputPath;

    // Where it is.
    int clipIndex = 0;
    int frameInClip = 0;
    int frameNumber = 0;
    int delay = FRAMES_BETWEEN_SAMPLES;

private:
    // What a clip may change on one node of the object.
    struct RestPose {
        engine::Ref<engine::SceneObject> node;
        engine::Vector3 position;
        float rotation = 0.0f;
        engine::Vector3 scale;
        bool active = true;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Color color;
        std::shared_ptr<engine::Sprite> sprite;
    };
    void TakeRestPose(engine::SceneObject& node);
    void RestorePose();
    void Pose(int clip, float seconds);
    void Finish();

    std::vector<RestPose> restPose;
    engine::Animator* poser = nullptr;
    bool posed = false;
    bool done = false;
    bool exported = false;
};
