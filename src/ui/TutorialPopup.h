#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class Image;
class SceneObject;
class Sprite;
class Template;
class Text;
}  // namespace engine

// A panel the tutorial script shows while it teaches a move. The script talks to the one on screen with command
// words; a popup answers the words it knows, with the number of words it expects, and ignores the rest. Popups
// never end the tutorial or wait for the player: the script does the waiting.
class TutorialPopup : public UIElement {
public:
    // Fires the "show" clip, when the popup has an animator.
    void PlayShow();
    // Fires the "hide" clip, whose end event (OnHideEnd) takes the popup away; a popup without a hide clip goes
    // at once.
    void HideAndDestroy();
    // The last event of the hide clip.
    void OnHideEnd();
    bool IsHiding() const { return hiding; }

    virtual void RunCommand(const std::string& command) { (void)command; }
    virtual void RunCommand(const std::string& command, const std::string& param) {
        (void)command;
        (void)param;
    }
    virtual void RunCommand(const std::string& command, const std::string& param1, const std::string& param2) {
        (void)command;
        (void)param1;
        (void)param2;
    }

    // A decimal whole number, none for anything else (logged, so a broken script line is found).
    static std::optional<int> ParseNumber(const std::string& word, std::string_view command);

private:
    bool hiding = false;
};

REGISTER_COMPONENT(TutorialPopup);

// The main tutorial panel: the step's title and description and a row of boxes ticked one per sub-step.
class TutorialMainPopup : public TutorialPopup {
public:
    static constexpr int MAX_SUB_STEP = 5;

    // Fields: "m_panelCheckbox", "m_tutorialTitle", "m_turorialDescription", "m_Indicator" (paths below the
    // popup), "m_iconChecked", "m_iconUnchecked" (sprite paths), "m_checkboxTemplate" (template path).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    using TutorialPopup::RunCommand;
    void RunCommand(const std::string& command) override;
    void RunCommand(const std::string& command, const std::string& param) override;

    void SetTutorialTitle(const std::string& key);
    void SetTutorialString(const std::string& key);
    // Called by the "Transition" animation when the panel has turned over to the next step.
    void OnTransitionCallback();

    int CurrentStep() const { return m_currentStep; }
    int CurrentSubStep() const { return m_currentSubStep; }
    int TotalSubStep() const { return m_totalSubStep; }
    const std::vector<engine::Ref<engine::Image>>& Checkboxes() const { return checkboxImageList; }
    const std::shared_ptr<engine::Sprite>& IconChecked() const { return m_iconChecked; }
    const std::shared_ptr<engine::Sprite>& IconUnchecked() const { return m_iconUnchecked; }

private:
    void InitSubStep(int count);
    void ShowTutorial(const std::string& key);
    void CompleteSubStep();
    void LayoutCheckboxes();
    void Trigger(const std::string& name);

    std::string panelPath = "m_panelCheckbox";
    std::string titlePath = "m_tutorialTitle";
    std::string descriptionPath = "m_turorialDescription";
    std::string indicatorPath = "m_Indicator";
    std::string checkboxTemplatePath;

    engine::Ref<engine::SceneObject> m_panelCheckbox;
    std::shared_ptr<engine::Sprite> m_iconChecked;
    std::shared_ptr<engine::Sprite> m_iconUnchecked;
    std::shared_ptr<const engine::Template> m_checkboxTemplate;
    std::vector<engine::Ref<engine::Image>> checkboxImageList;
    int m_tutorialStep = 0;
    int m_currentStep = 0;
    int m_totalSubStep = 0;
    int m_currentSubStep = 0;
    engine::Ref<engine::Text> m_tutorialTitle;
    engine::Ref<engine::Text> m_turorialDescription;
    engine::Ref<engine::SceneObject> m_Indicator;
    engine::Ref<engine::Animator> m_animator;
    std::string m_checkboxPrefix = "CheckboxStep_";
    std::string m_tutorialTitlePrefix = "TUTORIAL_TITLE_";
    std::string m_striggerPrefix = "step_";
    int m_timeDisableTutorial = 0;
};

REGISTER_COMPONENT(TutorialMainPopup);

// One line of advice.
class TutorialTextPopup : public TutorialPopup {
public:
    // Fields: "text" (path of the text below the popup).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    using TutorialPopup::RunCommand;
    void RunCommand(const std::string& command, const std::string& param) override;

protected:
    std::string textPath = "text";
    engine::Ref<engine::Text> text;
};

REGISTER_COMPONENT(TutorialTextPopup);

// Two lines of advice, set one at a time by index.
class TutorialText2Popup : public TutorialPopup {
public:
    // Fields: "text", "text2" (paths of the two texts below the popup).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    using TutorialPopup::RunCommand;
    void RunCommand(const std::string& command, const std::string& param1, const std::string& param2) override;

protected:
    std::string textPath = "text";
    std::string text2Path = "text2";
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> text2;
};

REGISTER_COMPONENT(TutorialText2Popup);

// The frenzy lesson: two lines, and an animation the script starts when the bonus appears.
class TutorialFrenzyPopup : public TutorialText2Popup {
public:
    void Awake() override;
    using TutorialText2Popup::RunCommand;
    void RunCommand(const std::string& command) override;

private:
    engine::Ref<engine::Animator> animator;
};

REGISTER_COMPONENT(TutorialFrenzyPopup);
