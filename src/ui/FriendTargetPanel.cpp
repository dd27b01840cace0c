/*
 * Keeps the template's paths until Awake turns them into references, then passes pictures and
 * distances on to those two parts. Each setter checks its own reference, so a missing picture or
 * text does not stop the other one.
 */
#include "ui/FriendTargetPanel.h"

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIBinding.h"

void FriendTargetPanel::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    avatarPath = ui_binding::ReadString(fields, "avatar");
    textPath = ui_binding::ReadString(fields, "distanceText");
}

void FriendTargetPanel::Awake() {
    avatar = ui_binding::FindComponent<engine::RawImage>(Owner(), avatarPath, "FriendTargetPanel");
    distanceText = ui_binding::FindComponent<engine::Text>(Owner(), textPath, "FriendTargetPanel");
}

void FriendTargetPanel::SetVisible(bool visible) {
    if (Owner().ActiveSelf() != visible) Owner().SetActive(visible);
}

void FriendTargetPanel::SetAvatar(const std::shared_ptr<engine::Texture>& texture) {
    engine::RawImage* image = avatar.Get();
    if (image == nullptr || !texture || texture->Width() <= 0 || texture->Height() <= 0) return;
    if (image->texture == texture) return;
    image->texture = texture;
    // With both anchors at one point the box does not stretch with its parent, so sizeDelta is the
    // picture's own size: 128 by 64 gives {128, 64}.
    if (engine::RectTransform* box = image->Owner().GetRectTransform()) {
        box->anchorMax = box->anchorMin;
        box->sizeDelta = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
}

void FriendTargetPanel::SetTargetDistance(int distance) {
    // hasShown lets a first distance of 0 through, which would otherwise equal the initial
    // shownDistance and never be written.
    if (hasShown && distance == shownDistance) return;
    hasShown = true;
    shownDistance = distance;
    if (engine::Text* text = distanceText.Get()) text->SetText(std::to_string(distance));
}
