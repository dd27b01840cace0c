/*
 * Turns the names in a screen's data into objects, sprites and sound ids, and puts sprites and
 * positions onto UI objects. Find and LoadSprite answer a failed lookup with null and a warning
 * that names the asker, so callers have to test the result. ParseUISound reports bad input only
 * through its empty result.
 */
#include "ui/UIBinding.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace ui_binding {

std::string ReadString(const nlohmann::json& fields, const char* key, std::string fallback) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

engine::SceneObject* Find(engine::SceneObject& from, const std::string& path, std::string_view who) {
    if (path.empty()) return nullptr;
    engine::SceneObject* found = engine::UIHandlers::Resolve(from, path);
    if (found == nullptr) {
        // Appended piece by piece: GCC 12 sees a false overlap in a chain of operator+ when optimising.
        std::string message = "[";
        message.append(who).append("] No \"").append(path).append("\" under ").append(from.Path());
        engine::Log::Warning(message);
    }
    return found;
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path, std::string_view who) {
    if (path.empty()) return nullptr;
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) {
        std::string message = "[";
        message.append(who).append("] No picture \"").append(path).append("\"");
        engine::Log::Warning(message);
    }
    return sprite;
}

std::optional<SoundDefine::UI> ParseUISound(const nlohmann::json& value) {
    // ERROR bounds both the number check and the name search, so it has to stay the last
    // enumerator: one added after it would be refused either way.
    constexpr int COUNT = static_cast<int>(SoundDefine::UI::ERROR) + 1;
    if (value.is_number_integer()) {
        const int number = value.get<int>();
        if (number >= 0 && number < COUNT) return static_cast<SoundDefine::UI>(number);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    for (int i = 0; i < COUNT; ++i) {
        const auto id = static_cast<SoundDefine::UI>(i);
        if (SoundDefine::NameOf(id) == name) return id;
    }
    return std::nullopt;
}

void ShowSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite, bool nativeSize) {
    if (image == nullptr) return;
    image->sprite = std::move(sprite);
    // The enabled state follows the sprite on every call, so a later call with a picture switches
    // the image on again.
    image->SetEnabled(image->sprite != nullptr);
    if (nativeSize && image->sprite) image->SetNativeSize();
}

void SetWorldPosition(engine::SceneObject& object, engine::Vector3 world) {
    engine::Transform& transform = object.GetTransform();
    engine::RectTransform* box = object.GetRectTransform();
    if (box == nullptr) {
        transform.SetPosition(world);
        return;
    }
    // The laid-out position is the anchors' reference point plus the anchored position: move the latter by
    // the step the world position needs, seen in the parent's space.
    const engine::Vector3 local =
        transform.Parent() != nullptr ? transform.Parent()->InverseTransformPoint(world) : world;
    const engine::Vector3 now = transform.LocalPosition();
    // With the object at local x 30 and anchored x 10, a target at local x 50 gives a step of 20:
    // anchored x becomes 30 and local x 50.
    box->anchoredPosition.x += local.x - now.x;
    box->anchoredPosition.y += local.y - now.y;
    // The transform moves too, so that a second call before the next layout measures its step from
    // the new place; from the old one the same step would be added twice. Depth stays as it was.
    transform.SetLocalPosition({local.x, local.y, now.z});
}

}  // namespace ui_binding
