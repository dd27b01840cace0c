/*
 * Turns a JSON document into clip descriptions (events, hit boxes, body attachments and free-form
 * properties) and answers lookups on them. FromJson reads from the outside in, with ReadList
 * handling the arrays at each level. Missing members fall back to defaults, but in nlohmann::json
 * a present member of the wrong type makes value() throw.
 */
#include "actors/AnimationExtraInfo.h"

#include <nlohmann/json.hpp>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"

namespace {

using json = nlohmann::json;

// Each element of the array member key, read by readOne; nothing when the member is absent.
template <class T, class ReadOne>
std::vector<T> ReadList(const json& object, const char* key, ReadOne&& readOne) {
    // An explicit null counts as absent, and both give an empty list.
    std::vector<T> out;
    const auto list = object.find(key);
    if (list == object.end() || list->is_null()) return out;
    for (const json& entry : *list) out.push_back(readOne(entry));
    return out;
}

HitBoxShapeInfo ReadShape(const json& entry) {
    // The defaults come from a fresh shape, so they are defined only in the struct.
    HitBoxShapeInfo shape;
    shape.bodyId = entry.value("bodyId", shape.bodyId);
    shape.min = ObjectDef::ReadVector(entry, "min", shape.min);
    shape.max = ObjectDef::ReadVector(entry, "max", shape.max);
    shape.rotation = entry.value("rotation", shape.rotation);
    return shape;
}

AnimationClipExtraInfo ReadClip(const json& entry) {
    AnimationClipExtraInfo clip;
    clip.name = entry.value("name", clip.name);
    clip.numFrames = entry.value("numFrames", clip.numFrames);
    clip.fps = entry.value("fps", clip.fps);
    clip.isLoop = entry.value("isLoop", clip.isLoop);
    clip.events = ReadList<AnimationClipEventInfo>(entry, "events", [](const json& e) {
        return AnimationClipEventInfo{e.value("frame", 0), e.value("funcName", std::string()),
                                      e.value("parameter", std::string())};
    });
    clip.hitBoxes = ReadList<AnimationClipHitBoxInfo>(entry, "hitBoxes", [](const json& e) {
        return AnimationClipHitBoxInfo{e.value("frame", 0), ReadList<HitBoxShapeInfo>(e, "shapes", ReadShape)};
    });
    clip.hitBoxBodyAttachments = ReadList<HitBoxBodyAttachment>(entry, "hitBoxBodyAttachments", [](const json& e) {
        return HitBoxBodyAttachment{e.value("bodyId", 0), e.value("nodeName", std::string()),
                                    e.value("followRotation", false)};
    });
    clip.properties = ReadList<AnimationClipProperty>(entry, "properties", [](const json& e) {
        return AnimationClipProperty{e.value("name", std::string()), e.value("value", std::string())};
    });
    return clip;
}

}  // namespace

std::shared_ptr<AnimationExtraInfo> AnimationExtraInfo::FromJson(const json& document) {
    auto info = std::make_shared<AnimationExtraInfo>();
    info->clips = ReadList<AnimationClipExtraInfo>(document, "clips", ReadClip);
    return info;
}

// The first property of that name decides: if its text is not an integer the fallback is returned,
// and later duplicates are not tried.
int AnimationClipExtraInfo::GetIntProperty(std::string_view propertyName, int fallback) const {
    for (const AnimationClipProperty& property : properties) {
        if (property.name != propertyName) continue;
        const std::optional<int> value = LevelObject::ParseInt(property.value);
        return value ? *value : fallback;
    }
    return fallback;
}

// Finds the last entry at or before the frame, which relies on hitBoxes being in ascending frame
// order. With entries at 0, 4 and 8, frame 6 gives the one at 4. The answer is null before the
// first entry, and otherwise points into hitBoxes, so it lasts only while that list is unchanged.
const AnimationClipHitBoxInfo* AnimationClipExtraInfo::GetHitBoxInfoAtFrame(int frame) const {
    const AnimationClipHitBoxInfo* found = nullptr;
    for (const AnimationClipHitBoxInfo& entry : hitBoxes) {
        if (entry.frame > frame) break;
        found = &entry;
    }
    return found;
}
