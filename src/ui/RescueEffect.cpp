/*
 * Fills the rescue banner with one hero's pictures and name and plays its animation. ReadFields
 * keeps paths, Awake turns them into references, and LoadData fills those for a hero, whose name
 * in playerName marks what is loaded. Show fires the animator's "show" trigger and raises
 * isShowing only if the trigger was taken; the clip's EndShow event lowers it again. The clip's
 * PlaySound event picks its sound by playerName, so LoadData has to come before Show for it to be
 * heard.
 */
#include "ui/RescueEffect.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "ui/UIBinding.h"

// Registered so that the banner's clip can call both. Without EndShow, isShowing would stay true
// once Show had raised it.
REGISTER_ANIMATION_EVENT(RescueEffect, PlaySound);
REGISTER_ANIMATION_EVENT(RescueEffect, EndShow);

namespace {

constexpr const char* WHO = "RescueEffect";
constexpr const char* TEXTURES = "UI/RescueTextures/";

std::string Upper(std::string text) {
    // std::toupper is defined only for unsigned char values and EOF, so a char that may be
    // negative is cast first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A missing or malformed pair gives a default vector instead of an error, so the preset still
// takes its place in the list.
engine::Vector2 ReadVector2(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return {};
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

void RescueEffect::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    if (const auto list = fields.find("anchorSettings"); list != fields.end() && list->is_array()) {
        for (const auto& entry : *list) {
            // An entry that is no object holds no place, so later presets move down one id: after
            // a bad first entry, the second becomes preset 0.
            if (!entry.is_object()) continue;
            anchorSettings.push_back({ReadVector2(entry, "offsetMin"), ReadVector2(entry, "offsetMax"),
                                      ReadVector2(entry, "anchorMin"), ReadVector2(entry, "anchorMax")});
        }
    }
    characterPath = ui_binding::ReadString(fields, "characterImage");
    scrollPath = ui_binding::ReadString(fields, "scrollImage");
    glowPath = ui_binding::ReadString(fields, "glowImage");
    namePath = ui_binding::ReadString(fields, "characterName");
    animatorPath = ui_binding::ReadString(fields, "animator");
}

void RescueEffect::Awake() {
    engine::SceneObject& self = Owner();
    characterImage = ui_binding::FindComponent<engine::Image>(self, characterPath, WHO);
    scrollImage = ui_binding::FindComponent<engine::RawImage>(self, scrollPath, WHO);
    glowImage = ui_binding::FindComponent<engine::Image>(self, glowPath, WHO);
    characterName = ui_binding::FindComponent<engine::Text>(self, namePath, WHO);
    animator = animatorPath.empty() ? GetComponent<engine::Animator>()
                                    : ui_binding::FindComponent<engine::Animator>(self, animatorPath, WHO);
    playerName.clear();
    isShowing = false;
}

void RescueEffect::LoadData(const std::string& name) {
    // The name alone decides: a picture that failed to load is not tried again for the same hero
    // until UnloadData clears the name.
    if (name == playerName) return;
    playerName = name;
    const std::string base = TEXTURES + name + "/";
    // A missing picture stays empty; the banner still shows the rest.
    ui_binding::ShowSprite(characterImage.Get(), ui_binding::LoadSprite(base + "CharacterImage", WHO));
    ui_binding::ShowSprite(glowImage.Get(), ui_binding::LoadSprite(base + "GlowImage", WHO));
    if (engine::RawImage* scroll = scrollImage.Get()) {
        // Assigned before the check, so a failed load removes the previous hero's picture instead
        // of leaving it under the new name.
        scroll->texture = engine::Resources::Load<engine::Texture>(base + "ScrollingTexture");
        if (!scroll->texture) engine::Log::Warning(std::string("[") + WHO + "] No picture at " + base + "ScrollingTexture");
    }
    if (engine::Text* text = characterName.Get()) {
        // Both the key and the text found are raised: the name "abc" looks up "MC_NAME_ABC".
        text->SetText(Upper(Localization::Instance().GetString("MC_NAME_" + Upper(name))));
    }
}

// With the name cleared, the next LoadData loads even the same hero again. The name text keeps its
// last content.
void RescueEffect::UnloadData() {
    playerName.clear();
    ui_binding::ShowSprite(characterImage.Get(), nullptr);
    ui_binding::ShowSprite(glowImage.Get(), nullptr);
    if (engine::RawImage* scroll = scrollImage.Get()) scroll->texture.reset();
}

void RescueEffect::SetAnchor(int id) {
    // With two presets, ids 0 and 1 pass, while -1 and 2 leave the banner where it is.
    if (id < 0 || id >= static_cast<int>(anchorSettings.size())) {
        engine::Log::Warning(std::string("[") + WHO + "] No anchor preset " + std::to_string(id));
        return;
    }
    engine::RectTransform* box = Owner().GetRectTransform();
    if (box == nullptr) return;
    const AnchorSetting& setting = anchorSettings[static_cast<std::size_t>(id)];
    box->anchorMin = setting.anchorMin;
    box->anchorMax = setting.anchorMax;
    box->SetOffsets(setting.offsetMin, setting.offsetMax);
}

void RescueEffect::Show() {
    UpdateLocalization();
    engine::Animator* anim = animator.Get();
    // The game waits until the banner has shown; without its clip it would wait for good.
    const bool animated = anim != nullptr && Owner().ActiveInHierarchy() && anim->SetTrigger("show");
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::RESCUE_BANNER);
    isShowing = animated;
    if (!animated) engine::Log::Warning(std::string("[") + WHO + "] The banner cannot play its show; it is skipped");
}

void RescueEffect::PlaySound() {
    if (playerName.empty()) return;
    SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::BE_RESCUED, playerName);
}
