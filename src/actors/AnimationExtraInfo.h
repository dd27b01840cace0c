#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "physics/Vector2.h"

// A timed call of a clip, at a frame counted from 1.
struct AnimationClipEventInfo {
    int frame = 0;
    std::string funcName;
    std::string parameter;
};

// One hit-box rectangle, relative to the object's position, of the hit-box body bodyId.
struct HitBoxShapeInfo {
    int bodyId = 0;
    physics::Vector2 min;
    physics::Vector2 max;
    float rotation = 0.0f;
};

// The hit boxes that hold from a frame until the next entry.
struct AnimationClipHitBoxInfo {
    int frame = 0;
    std::vector<HitBoxShapeInfo> shapes;
};

struct HitBoxBodyAttachment {
    int bodyId = 0;
    std::string nodeName;
    bool followRotation = false;
};

struct AnimationClipProperty {
    std::string name;
    std::string value;
};

// What the animation of one clip carries besides its poses: frames, rate, timed events, hit boxes and values.
struct AnimationClipExtraInfo {
    std::string name;
    int numFrames = 0;
    int fps = 0;
    bool isLoop = false;
    std::vector<AnimationClipEventInfo> events;
    std::vector<AnimationClipHitBoxInfo> hitBoxes;
    std::vector<HitBoxBodyAttachment> hitBoxBodyAttachments;
    std::vector<AnimationClipProperty> properties;

    // The first property of that name as an integer; the fallback when there is none or it is not one.
    int GetIntProperty(std::string_view propertyName, int fallback) const;
    // The hit boxes that hold at a frame: the last entry at or before it; none before the first entry.
    const AnimationClipHitBoxInfo* GetHitBoxInfoAtFrame(int frame) const;
};

// The clip data of an animated kind ("AnimationExtraInfo/<path>"), one entry per clip of its animator.
class AnimationExtraInfo {
public:
    static constexpr std::string_view TYPE_NAME = "AnimationExtraInfo";
    // Missing members take their defaults; a member of the wrong kind throws (the loader reports the file).
    static std::shared_ptr<AnimationExtraInfo> FromJson(const nlohmann::json& document);

    std::vector<AnimationClipExtraInfo> clips;
};
