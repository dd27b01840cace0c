#pragma once

#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

// Age and gender entry: the age feeds the age rule and, with the gender, the profile service and the
// demographics event. A player the rule refuses sees the under-age panel in place of the accept button.
// Neither value is ever written to the log: both are personal data.
class MenuAgeGate : public MenuScene {
public:
    // Fields (paths below the menu): "m_inputAge", "m_genderMale", "m_genderFemale", "m_UnderAge",
    // "m_buttonAccept", "m_ageCheckmark" (may be absent), "enterGender"; "MinAgeToPlay".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    MenuType GetMenuType() const override { return MenuType::MENU_AGE_GATE; }
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnBackPressed() override;

    void OnPolicyPressed();
    void OnTermOfUsePressed();
    void OnAgreementPressed();
    void OnAcceptPressed();
    void OnAgeValueEndEdit();
    void OnQuitPressed() { Enable(); }
    void Enable();
    void ShowErrorPopup();
    void PlayToggleSound();

    // A typed age: a decimal whole number, none when the text is empty or is not one.
    static std::optional<long long> ParseAge(const std::string& text);

private:
    void ShowUnderAge();

    std::string inputAgePath = "m_inputAge";
    std::string malePath = "m_genderMale";
    std::string femalePath = "m_genderFemale";
    std::string underAgePath = "m_UnderAge";
    std::string acceptPath = "m_buttonAccept";
    std::string checkmarkPath = "m_ageCheckmark";
    std::string enterGenderPath = "enterGender";

    engine::Ref<engine::InputField> m_inputAge;
    engine::Ref<engine::Toggle> m_genderMale;
    engine::Ref<engine::Toggle> m_genderFemale;
    engine::Ref<engine::SceneObject> m_UnderAge;
    engine::Ref<engine::SceneObject> m_buttonAccept;
    int MinAgeToPlay = 13;
    engine::Ref<engine::SceneObject> m_ageCheckmark;
    engine::Ref<engine::Text> enterGender;
};

REGISTER_COMPONENT(MenuAgeGate);
