/*
 * Adds to the base menu what popups share: a sound on creation, another as closing starts, and
 * conversion of popup types to names and back. Both conversions read the one table, so they cannot
 * disagree.
 */
#include "ui/PopupScene.h"

#include "progression/SoundMgr.h"
#include "ui/EnumNames.h"

namespace {

// A new type needs its own entry here and a larger count.
constexpr EnumNameTable<PopupScene::PopupType, 5> POPUP_TYPE_NAMES{{
    {PopupScene::PopupType::NONE, "NONE"},
    {PopupScene::PopupType::POPUP_QUESTION, "POPUP_QUESTION"},
    {PopupScene::PopupType::POPUP_OK, "POPUP_OK"},
    {PopupScene::PopupType::POPUP_RATEGAME, "POPUP_RATEGAME"},
    {PopupScene::PopupType::POPUP_REWARD, "POPUP_REWARD"},
}};

}  // namespace

std::string PopupScene::PopupTypeName(PopupType type) { return EnumName(POPUP_TYPE_NAMES, type); }

std::optional<PopupScene::PopupType> PopupScene::ParsePopupType(std::string_view name) {
    return EnumValue(POPUP_TYPE_NAMES, name);
}

void PopupScene::OnCreateMenu() {
    MenuScene::OnCreateMenu();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POPUP);
}

void PopupScene::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
}
