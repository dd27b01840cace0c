#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class Camera;
class Image;
class SceneObject;
class Sprite;
class Template;
class Text;
class Transform;
}  // namespace engine

class MenuCharacter;

// One hero of the hero menu's grid: its picture, its name (the icon's only record of the hero it stands for)
// and a highlight while it is the chosen one. A press chooses it.
class CharacterSelectIcon : public engine::Behaviour {
public:
    // Fields (paths below the icon): "CharacterImage", "CharacterName", "Hightlight".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void Init(const std::string& name, const std::shared_ptr<engine::Sprite>& icon);
    void SetSelect(bool selected);
    void SetMenuParent(MenuCharacter* parent);
    std::string GetCharacterName() const;
    void OnCharacterSelected();

    engine::Image* CharacterImage() const { return characterImage.Get(); }
    engine::SceneObject* Hightlight() const { return hightlight.Get(); }

private:
    void BindParts();

    std::string imagePath = "CharacterImage";
    std::string namePath = "CharacterName";
    std::string hightlightPath = "Hightlight";
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::Text> characterName;
    engine::Ref<engine::SceneObject> hightlight;
    engine::Ref<MenuCharacter> m_menuCharacter;
};

REGISTER_COMPONENT(CharacterSelectIcon);

// The hero menu: the shop's heroes as a grid of icons, the chosen hero standing in the display area (drawn by
// the menu's own camera on the "CharacterSelect" layer), and a buy button while he is not owned.
class MenuCharacter : public MenuScene {
public:
    static constexpr const char* DISPLAY_LAYER = "CharacterSelect";

    struct CharacterImage {
        std::string Name;
        std::shared_ptr<engine::Sprite> Icon;
    };

    // Fields (paths below the menu): "CharacterListNode", "CharacterDisplayNode", "ButtonBuy", "ButtonPlay",
    // "CharacterName", "CameraFocusCharacter"; "IconElement" (template path); "CharacterImageList"
    // ([{"Name", "Icon": sprite path}]); "defaultSelectCharacter".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    MenuType GetMenuType() const override { return MenuType::MENU_CHARACTER; }
    void RefreshUI() override;

    void SelectCharacter(const std::string& name);
    void OnIconCharacterPressed(CharacterSelectIcon& icon);
    void OnBuyButtonPressed();
    void OnCloseButtonClick();
    // Choosing a hero to play with happens elsewhere; these keep their buttons bound.
    void OnPlayButtonPressed() {}
    void OnNotEnoughMedalToUnlock() {}

    const std::string& CurrentSelectCharacter() const { return currentSelectCharacter; }
    engine::SceneObject* DisplayCharacter() const { return displayCharacter.Get(); }
    const std::vector<std::string>& AvailibleCharacter() const { return availibleCharacter; }

private:
    std::string listPath = "CharacterListNode";
    std::string displayPath = "CharacterDisplayNode";
    std::string buyPath = "ButtonBuy";
    std::string playPath = "ButtonPlay";
    std::string namePath = "CharacterName";
    std::string cameraPath = "CameraFocusCharacter";
    std::string iconElementPath;

    engine::Ref<engine::SceneObject> CharacterListNode;
    engine::Ref<engine::SceneObject> CharacterDisplayNode;
    engine::Ref<engine::SceneObject> displayCharacter;
    std::shared_ptr<const engine::Template> IconElement;
    std::vector<CharacterImage> CharacterImageList;
    std::vector<std::string> availibleCharacter;
    engine::Ref<engine::Camera> CameraFocusCharacter;
    int SelectCharacterIndex = 0;
    std::string defaultSelectCharacter = "Commando";
    std::string currentSelectCharacter;
    engine::Ref<engine::SceneObject> ButtonBuy;
    engine::Ref<engine::SceneObject> ButtonPlay;
    engine::Ref<engine::Text> CharacterName;
};

REGISTER_COMPONENT(MenuCharacter);
