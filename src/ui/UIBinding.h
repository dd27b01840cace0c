#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "progression/SoundDefine.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// How the screens' behaviours find what their templates name: their parts by a path from the behaviour's own
// object, pictures by resource path, interface sounds by name.
namespace ui_binding {

// The text at key, or the fallback when the key is absent or not text.
std::string ReadString(const nlohmann::json& fields, const char* key, std::string fallback = {});

// The object a path names from `from` ("" is `from` itself, ".." its parent, "A/B" children by name). An empty
// path names nothing; a path that finds nothing is logged with who asked.
engine::SceneObject* Find(engine::SceneObject& from, const std::string& path, std::string_view who);

template <class T>
T* FindComponent(engine::SceneObject& from, const std::string& path, std::string_view who) {
    engine::SceneObject* found = Find(from, path, who);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// A picture by resource path; none (logged) when it is missing, none (quietly) for an empty path.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path, std::string_view who);

// An interface sound by its name ("CLICK_BUTTON") or number; none for anything else.
std::optional<SoundDefine::UI> ParseUISound(const nlohmann::json& value);

// Shows a picture in an image, at the picture's own size when asked; without a picture the image draws nothing
// (an image with no sprite would otherwise fill its box with its colour).
void ShowSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite, bool nativeSize = false);

// Puts a UI object's pivot on a world position. The canvas places UI objects from their anchored position each
// frame, so that is what moves; objects without a box are moved directly.
void SetWorldPosition(engine::SceneObject& object, engine::Vector3 world);

}  // namespace ui_binding
