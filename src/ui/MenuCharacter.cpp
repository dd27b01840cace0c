/*
 * Lets the player browse characters, see the chosen one as a spawned hero, and buy or play him.
 * Start makes one icon for each character the shop lists and selects the default. A press travels
 * from the icon to its parent menu and into SelectCharacter, which moves the highlight, replaces
 * the hero, aims the camera and ends in RefreshUI for the name and buttons. An icon's visible text
 * doubles as its key: selection reads the name back from the label, so that label must hold the
 * exact shop name.
 */
#include "ui/MenuCharacter.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "generation/ObjectSpawner.h"
#include "progression/GameSave.h"
#include "progression/ShopMgr.h"
#include "ui/ScreenParts.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(CharacterSelectIcon, OnCharacterSelected);
REGISTER_UI_HANDLER(MenuCharacter, OnBuyButtonPressed);
REGISTER_UI_HANDLER(MenuCharacter, OnCloseButtonClick);
REGISTER_UI_HANDLER(MenuCharacter, OnPlayButtonPressed);
REGISTER_UI_HANDLER(MenuCharacter, OnNotEnoughMedalToUnlock);

namespace {

constexpr const char* TAG = "[MenuCharacter] ";
// Half a hero above his feet: the middle of what the display window shows.
constexpr float FOCUS_HEIGHT = 1.2f;

// Walks the whole subtree because each node carries its own layer; setting only the root would
// leave the hero's children on theirs.
void SetLayerDeep(engine::SceneObject& node, int layer) {
    node.SetLayer(layer);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) SetLayerDeep(*node.Child(i), layer);
}

std::string UpperCase(std::string text) {
    // std::toupper is undefined for negative values other than EOF, so a char goes through
    // unsigned char first. The text is a copy, which leaves the caller's name, used as a lookup
    // key, in its own case.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// ---- CharacterSelectIcon -----------------------------------------------------------------------------------

void CharacterSelectIcon::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    imagePath = fields.value("CharacterImage", imagePath);
    namePath = fields.value("CharacterName", namePath);
    hightlightPath = fields.value("Hightlight", hightlightPath);
}

void CharacterSelectIcon::Awake() { BindParts(); }

// Both Awake and Init call this, so Init finds its parts whether or not Awake has run. Finding
// them again does no harm.
void CharacterSelectIcon::BindParts() {
    if (engine::SceneObject* node = Owner().FindChild(imagePath)) characterImage = node->GetComponent<engine::Image>();
    if (engine::SceneObject* node = Owner().FindChild(namePath)) characterName = node->GetComponent<engine::Text>();
    hightlight = Owner().FindChild(hightlightPath);
}

void CharacterSelectIcon::Init(const std::string& name, const std::shared_ptr<engine::Sprite>& icon) {
    BindParts();
    if (engine::Text* text = characterName.Get()) text->SetText(name);
    if (engine::Image* image = characterImage.Get()) {
        image->sprite = icon;
        // An icon without a picture shows its frame and name only, not a blank white square.
        image->SetEnabled(icon != nullptr);
    }
    // Icons start unmarked; SelectCharacter then marks the one whose name matches.
    SetSelect(false);
}

void CharacterSelectIcon::SetSelect(bool selected) {
    if (engine::SceneObject* mark = hightlight.Get()) mark->SetActive(selected);
}

void CharacterSelectIcon::SetMenuParent(MenuCharacter* parent) { m_menuCharacter = parent; }

// Returns an empty string when the label is missing, and a press on such an icon would then select
// an empty name.
std::string CharacterSelectIcon::GetCharacterName() const {
    const engine::Text* text = characterName.Get();
    return text != nullptr ? text->GetText() : std::string();
}

void CharacterSelectIcon::OnCharacterSelected() {
    // Without a parent set through SetMenuParent, or once that menu is gone, a press does nothing.
    if (MenuCharacter* menu = m_menuCharacter.Get()) menu->OnIconCharacterPressed(*this);
}

// ---- MenuCharacter -----------------------------------------------------------------------------------------

void MenuCharacter::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    listPath = fields.value("CharacterListNode", listPath);
    displayPath = fields.value("CharacterDisplayNode", displayPath);
    buyPath = fields.value("ButtonBuy", buyPath);
    playPath = fields.value("ButtonPlay", playPath);
    namePath = fields.value("CharacterName", namePath);
    cameraPath = fields.value("CameraFocusCharacter", cameraPath);
    iconElementPath = fields.value("IconElement", iconElementPath);
    defaultSelectCharacter = fields.value("defaultSelectCharacter", defaultSelectCharacter);
    if (const auto list = fields.find("CharacterImageList"); list != fields.end() && list->is_array()) {
        for (const auto& entry : *list) {
            CharacterImage image{entry.value("Name", std::string()), nullptr};
            const std::string icon = entry.value("Icon", std::string());
            if (!icon.empty()) {
                image.Icon = engine::Resources::Load<engine::Sprite>(icon);
                if (!image.Icon) engine::Log::Warning(std::string(TAG) + "No picture \"" + icon + "\"");
            }
            // An entry whose picture is not named or fails to load is kept with a null icon.
            CharacterImageList.push_back(std::move(image));
        }
    }
}

void MenuCharacter::Awake() {
    MenuScene::Awake();
    CharacterListNode = FindScreenPart(*this, listPath);
    CharacterDisplayNode = FindScreenPart(*this, displayPath);
    ButtonBuy = FindScreenPart(*this, buyPath);
    ButtonPlay = FindScreenPart(*this, playPath);
    CharacterName = FindScreenPart<engine::Text>(*this, namePath);
    CameraFocusCharacter = FindScreenPart<engine::Camera>(*this, cameraPath);
    if (!iconElementPath.empty()) {
        // Loaded once here and copied for each character in Start. Without it the list stays
        // empty, but the default character is still selected.
        IconElement = engine::Resources::Load<engine::Template>(iconElementPath);
        if (!IconElement) engine::Log::Error(std::string(TAG) + "No icon template \"" + iconElementPath + "\"");
    }
}

void MenuCharacter::Start() {
    MenuScene::Start();
    availibleCharacter.clear();
    ShopMgr::Instance().GetAllCharacter(availibleCharacter);
    if (IconElement && CharacterListNode) {
        for (const std::string& name : availibleCharacter) {
            engine::SceneObject* node = IconElement->Instantiate(CharacterListNode.Get());
            if (node == nullptr) continue;
            node->GetTransform().SetLocalScale(engine::Vector3::One());
            std::shared_ptr<engine::Sprite> picture;
            // The first entry with this name supplies the picture. With no match it stays null,
            // and Init then switches the image off.
            for (const CharacterImage& image : CharacterImageList) {
                if (image.Name == name) {
                    picture = image.Icon;
                    break;
                }
            }
            if (auto* icon = node->GetComponent<CharacterSelectIcon>()) {
                icon->Init(name, picture);
                icon->SetMenuParent(this);
            }
        }
    }
    currentSelectCharacter = defaultSelectCharacter;
    // The name already equals the current one, but no hero is on display yet, so the early return
    // in SelectCharacter does not apply and the first hero is spawned.
    SelectCharacter(currentSelectCharacter);
}

void MenuCharacter::SelectCharacter(const std::string& name) {
    // Picking the hero already on show would only respawn him. If an earlier spawn failed there is
    // no hero, and the same name may be tried again.
    if (name == currentSelectCharacter && displayCharacter) return;
    currentSelectCharacter = name;
    for (CharacterSelectIcon* icon : Owner().GetComponentsInChildren<CharacterSelectIcon>(true)) {
        icon->SetSelect(icon->GetCharacterName() == currentSelectCharacter);
    }

    if (engine::SceneObject* old = displayCharacter.Get()) old->Destroy();
    // Cleared before the spawn, so a failed spawn leaves no reference to the hero just destroyed.
    displayCharacter = nullptr;
    if (ObjectSpawner* spawner = ObjectSpawner::Instance()) {
        if (engine::SceneObject* hero = spawner->SpawnPlayerSceneNode(name, nullptr)) {
            hero->SetParent(CharacterDisplayNode.Get());
            physics::Vector2 start;
            if (const Game* game = Game::Instance()) start = game->GetPlayerStartPosition();
            hero->GetTransform().SetPosition(engine::Vector3(start.x, start.y, 0.0f));
            SetLayerDeep(*hero, engine::Layers::Define(DISPLAY_LAYER));
            displayCharacter = hero;
            // The menu's camera frames him from the feet up, wherever the level put the start.
            if (engine::Camera* camera = CameraFocusCharacter.Get()) {
                // The camera shares the hero's x and sits above his feet: a start at y 3.0 puts it
                // at 4.2.
                camera->Owner().GetTransform().SetPosition(engine::Vector3(start.x, start.y + FOCUS_HEIGHT, 0.0f));
            }
        }
    }
    RefreshUI();
}

void MenuCharacter::OnIconCharacterPressed(CharacterSelectIcon& icon) { SelectCharacter(icon.GetCharacterName()); }

// Play and buy exclude each other: an owned character shows play, any other shows buy.
// SelectCharacter and a purchase both end here, so the buttons follow the selection as well as the
// save.
void MenuCharacter::RefreshUI() {
    if (engine::Text* label = CharacterName.Get()) label->SetText(UpperCase(currentSelectCharacter));
    const bool owned = GameSave::Instance().IsCharacterUnlocked(currentSelectCharacter);
    if (engine::SceneObject* play = ButtonPlay.Get()) play->SetActive(owned);
    engine::SceneObject* buy = ButtonBuy.Get();
    // The price sits inside the buy button, so without the button nothing is left to update.
    if (buy == nullptr) return;
    buy->SetActive(!owned);
    const ShopMgr::ShopCharacterInfo* info = ShopMgr::Instance().GetShopCharacterByName(currentSelectCharacter);
    // A character the shop does not know keeps whatever price text the button had.
    if (info == nullptr) return;
    for (engine::Text* price : buy->GetComponentsInChildren<engine::Text>(true)) {
        price->SetText(std::to_string(info->UnlockPrice()));
        // Only the first text under the button takes the price; other labels in it stay as they
        // are.
        break;
    }
}

void MenuCharacter::OnBuyButtonPressed() {
    const ShopMgr::ShopCharacterInfo* info = ShopMgr::Instance().GetShopCharacterByName(currentSelectCharacter);
    if (info == nullptr) return;
    // A balance equal to the price is enough: 500 medals buy a character priced at 500, while 499
    // leave everything unchanged.
    if (GameSave::Instance().MedalAmount() < info->UnlockPrice()) return;
    ShopMgr::Instance().UnlockCharacterByMedal(currentSelectCharacter);
    // Ownership is read afresh from the save, so a successful unlock swaps buy for play at once.
    RefreshUI();
}

void MenuCharacter::OnCloseButtonClick() {
    UIManager* ui = UIManager::Instance();
    // A press while isMenuShow is false is ignored, so this menu does not ask for a pop when it is
    // not up.
    if (ui == nullptr || !isMenuShow) return;
    ui->PopMenu();
}
