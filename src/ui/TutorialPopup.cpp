/*
 * Runs the tutorial's popups, which are driven by commands given as words. In the main popup
 * InitSubStep opens a step and sets its number of boxes, ShowTutorial shows its text, and
 * CompleteSubStep ticks the boxes until the step is reported complete. The first step lays out its
 * boxes at once; later ones fire a transition and wait for OnTransitionCallback. InitSubStep also
 * raises m_currentStep, so the step under way is m_currentStep - 1 from then on. Hiding relies on
 * a clip event too: OnHideEnd destroys the popup.
 */
#include "ui/TutorialPopup.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/ScreenParts.h"
#include "ui/UIManager.h"

// Registered so that clips can call them. Without the first, the boxes of later steps would not be
// laid out; without the second, a popup that took its "hide" trigger would stay.
REGISTER_ANIMATION_EVENT(TutorialMainPopup, OnTransitionCallback);
REGISTER_ANIMATION_EVENT(TutorialPopup, OnHideEnd);

namespace {

constexpr const char* TAG = "[Tutorial] ";

void ShowKey(engine::Text* text, const std::string& key) {
    if (text != nullptr) text->SetText(Localization::Instance().GetString(key));
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    // An empty path means that no picture was asked for, so just a path that fails to load is
    // logged.
    if (path.empty()) return nullptr;
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Warning(std::string(TAG) + "No picture \"" + path + "\"");
    return sprite;
}

}  // namespace

void TutorialPopup::PlayShow() {
    // Showing again cancels a hide under way: an OnHideEnd that still arrives finds the flag down
    // and leaves the popup alive.
    hiding = false;
    if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->SetTrigger("show");
}

void TutorialPopup::HideAndDestroy() {
    // A second call during the hide neither sets the trigger again nor destroys the popup before
    // its clip has ended.
    if (hiding) return;
    hiding = true;
    auto* animator = Owner().GetComponent<engine::Animator>();
    // A controller without the trigger would leave the popup on screen for good.
    if (animator == nullptr || !animator->SetTrigger("hide")) Owner().Destroy();
}

void TutorialPopup::OnHideEnd() {
    if (hiding) Owner().Destroy();
}

// The whole word has to be the number: "3" and "-1" pass, while "3x" stops before the end, and
// "+3", " 3" and a value too large for int give an error.
std::optional<int> TutorialPopup::ParseNumber(const std::string& word, std::string_view command) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || at != end) {
        engine::Log::Warning(std::string(TAG) + std::string(command) + " needs a whole number, not \"" + word +
                             "\": the command is ignored");
        return std::nullopt;
    }
    return value;
}

// ---- TutorialMainPopup -------------------------------------------------------------------------------------

void TutorialMainPopup::ReadFields(const nlohmann::json& fields) {
    TutorialPopup::ReadFields(fields);
    panelPath = fields.value("m_panelCheckbox", panelPath);
    titlePath = fields.value("m_tutorialTitle", titlePath);
    descriptionPath = fields.value("m_turorialDescription", descriptionPath);
    indicatorPath = fields.value("m_Indicator", indicatorPath);
    checkboxTemplatePath = fields.value("m_checkboxTemplate", checkboxTemplatePath);
    m_iconChecked = LoadSprite(fields.value("m_iconChecked", std::string()));
    m_iconUnchecked = LoadSprite(fields.value("m_iconUnchecked", std::string()));
}

void TutorialMainPopup::Awake() {
    TutorialPopup::Awake();
    m_panelCheckbox = FindScreenPart(*this, panelPath);
    m_tutorialTitle = FindScreenPart<engine::Text>(*this, titlePath);
    m_turorialDescription = FindScreenPart<engine::Text>(*this, descriptionPath);
    m_Indicator = FindScreenPart(*this, indicatorPath);
    m_animator = Owner().GetComponent<engine::Animator>();
    if (!checkboxTemplatePath.empty()) m_checkboxTemplate = engine::Resources::Load<engine::Template>(checkboxTemplatePath);
    checkboxImageList.clear();
    if (m_checkboxTemplate && m_panelCheckbox) {
        // The boxes are made once and hidden; LayoutCheckboxes later switches on as many as a step
        // needs. A box that cannot be made is skipped and the list is shorter, while one without
        // an Image keeps its slot as an empty reference.
        for (int i = 0; i < MAX_SUB_STEP; ++i) {
            engine::SceneObject* box = m_checkboxTemplate->Instantiate(m_panelCheckbox.Get());
            if (box == nullptr) continue;
            box->SetName(m_checkboxPrefix + std::to_string(i));
            checkboxImageList.emplace_back(box->GetComponent<engine::Image>());
            box->SetActive(false);
        }
    } else {
        // The popup carries on without boxes: titles and texts still change, and sub-steps are
        // still counted.
        engine::Log::Error(std::string(TAG) + "The main popup has no check box template or panel");
    }
    m_currentStep = 0;
}

void TutorialMainPopup::Trigger(const std::string& name) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(name);
}

void TutorialMainPopup::RunCommand(const std::string& command) {
    if (command == "HideIndicator") {
        // The text's object is switched off, not emptied; ShowTutorial switches it on again.
        if (engine::Text* description = m_turorialDescription.Get()) description->Owner().SetActive(false);
        Trigger("idle");
    } else if (command == "CompleteSubStep") {
        CompleteSubStep();
    }
}

void TutorialMainPopup::RunCommand(const std::string& command, const std::string& param) {
    if (command == "InitSubStep") {
        // A count that is no whole number leaves the current step, its title and its boxes as they
        // were.
        if (const auto count = ParseNumber(param, command)) InitSubStep(*count);
    } else if (command == "ShowTutorial") {
        ShowTutorial(param);
    }
}

void TutorialMainPopup::SetTutorialTitle(const std::string& key) { ShowKey(m_tutorialTitle.Get(), key); }

void TutorialMainPopup::SetTutorialString(const std::string& key) { ShowKey(m_turorialDescription.Get(), key); }

// Titles count steps from 0 and tracking from 1. The first call uses title number 0, raises
// m_currentStep to 1 and reports 1; the second uses title number 1, fires the transition and
// reports 2.
void TutorialMainPopup::InitSubStep(int count) {
    // A negative count is a script error; it shows no boxes rather than wrapping round.
    m_totalSubStep = std::max(0, count);
    m_currentSubStep = 0;
    SetTutorialTitle(m_tutorialTitlePrefix + std::to_string(m_currentStep));
    // On a later step the title and the counters change now, while the old boxes stay visible
    // until the transition's callback lays out the new ones.
    if (m_currentStep == 0) {
        LayoutCheckboxes();
    } else {
        Trigger("Transition");
    }
    ++m_currentStep;
    TrackingMgr::Instance().TutorialInteraction(TrackingEvents::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED,
                                                m_currentStep);
}

void TutorialMainPopup::OnTransitionCallback() { LayoutCheckboxes(); }

// Reads m_totalSubStep when it is called, which for later steps is in the middle of the
// transition. With a total of 3, boxes 0 to 2 are shown and the rest hidden, and each gets the
// unchecked picture.
void TutorialMainPopup::LayoutCheckboxes() {
    for (std::size_t i = 0; i < checkboxImageList.size(); ++i) {
        engine::Image* box = checkboxImageList[i].Get();
        if (box == nullptr) continue;
        box->Owner().SetActive(static_cast<int>(i) < m_totalSubStep);
        box->sprite = m_iconUnchecked;
    }
}

void TutorialMainPopup::ShowTutorial(const std::string& key) {
    if (engine::Text* description = m_turorialDescription.Get()) {
        description->Owner().SetActive(true);
        ShowKey(description, key);
    }
    // InitSubStep has already moved m_currentStep on, so 1 is taken off: after the first
    // InitSubStep the trigger ends in 0, like that step's title. InitSubStep must therefore run
    // first.
    Trigger(m_striggerPrefix + std::to_string(m_currentStep - 1));
}

// With three sub-steps the first two calls tick a box and return, and the third ticks the last box
// and reports the step complete. With none, the first call reports at once.
void TutorialMainPopup::CompleteSubStep() {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::TUTORIAL_CHECKMARK);
    if (m_currentSubStep < m_totalSubStep) {
        // Only five boxes exist: sub-steps beyond them count without a box to tick.
        if (m_currentSubStep < static_cast<int>(checkboxImageList.size())) {
            if (engine::Image* box = checkboxImageList[static_cast<std::size_t>(m_currentSubStep)].Get()) {
                box->sprite = m_iconChecked;
            }
        }
        ++m_currentSubStep;
        if (m_currentSubStep < m_totalSubStep) return;
    }
    TrackingMgr::Instance().TutorialInteraction(TrackingEvents::TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED,
                                                m_currentStep);
}

// ---- the text popups ---------------------------------------------------------------------------------------

void TutorialTextPopup::ReadFields(const nlohmann::json& fields) {
    TutorialPopup::ReadFields(fields);
    textPath = fields.value("text", textPath);
}

void TutorialTextPopup::Awake() {
    TutorialPopup::Awake();
    text = FindScreenPart<engine::Text>(*this, textPath);
}

void TutorialTextPopup::RunCommand(const std::string& command, const std::string& param) {
    // The parameter is a localization key, not the text to show.
    if (command == "SetText") ShowKey(text.Get(), param);
}

void TutorialText2Popup::ReadFields(const nlohmann::json& fields) {
    TutorialPopup::ReadFields(fields);
    textPath = fields.value("text", textPath);
    text2Path = fields.value("text2", text2Path);
}

void TutorialText2Popup::Awake() {
    TutorialPopup::Awake();
    text = FindScreenPart<engine::Text>(*this, textPath);
    text2 = FindScreenPart<engine::Text>(*this, text2Path);
}

// The first parameter picks the text and the second is its localization key: "1" changes text2. A
// whole number other than 0 or 1 is accepted but changes nothing.
void TutorialText2Popup::RunCommand(const std::string& command, const std::string& param1, const std::string& param2) {
    if (command != "SetText") return;
    const auto index = ParseNumber(param1, command);
    if (!index) return;
    if (*index == 0) ShowKey(text.Get(), param2);
    if (*index == 1) ShowKey(text2.Get(), param2);
}

void TutorialFrenzyPopup::Awake() {
    // The base call finds the two texts, which this popup still needs for "SetText".
    TutorialText2Popup::Awake();
    animator = Owner().GetComponent<engine::Animator>();
}

void TutorialFrenzyPopup::RunCommand(const std::string& command) {
    // This form handles the animation alone; "SetText" goes through the form with two parameters
    // in TutorialText2Popup.
    if (command != "ShowAnim") return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("show_anim");
}
