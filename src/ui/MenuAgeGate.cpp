/*
 * Asks for age and gender, hands them to the age rule and the profile service, reports them, and
 * then either leaves for the main menu or shows the under-age panel. ReadFields can replace the
 * default part paths, which Awake turns into references. Start restores the refused state if the
 * age rule already blocks the player. The purchase top bar is hidden from Start until
 * OnDestroyMenu.
 */
#include "ui/MenuAgeGate.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/Coppa.h"
#include "online/framework/NewVersionScreen.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/MenuConsent.h"
#include "ui/ScreenParts.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuAgeGate, OnPolicyPressed);
REGISTER_UI_HANDLER(MenuAgeGate, OnTermOfUsePressed);
REGISTER_UI_HANDLER(MenuAgeGate, OnAgreementPressed);
REGISTER_UI_HANDLER(MenuAgeGate, OnAcceptPressed);
REGISTER_UI_HANDLER(MenuAgeGate, OnAgeValueEndEdit);
REGISTER_UI_HANDLER(MenuAgeGate, OnQuitPressed);
REGISTER_UI_HANDLER(MenuAgeGate, Enable);
REGISTER_UI_HANDLER(MenuAgeGate, PlayToggleSound);

namespace {

// The profile service's gender codes, as the demographics event carries them.
constexpr int32_t GENDER_CODE_MALE = 1;
constexpr int32_t GENDER_CODE_FEMALE = 2;

// Accepts a null node, so a part the layout lacks, such as the check mark, needs no test at the
// call.
void SetShown(engine::SceneObject* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

}  // namespace

std::optional<long long> MenuAgeGate::ParseAge(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The number must take up the whole text: "12a" stops early and " 12" does not start with a
    // digit, so both give none, as does a number too big for long long. "-5" does parse, and the
    // callers refuse it by range.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

void MenuAgeGate::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    // Each path keeps its default from the header when its key is absent.
    inputAgePath = fields.value("m_inputAge", inputAgePath);
    malePath = fields.value("m_genderMale", malePath);
    femalePath = fields.value("m_genderFemale", femalePath);
    underAgePath = fields.value("m_UnderAge", underAgePath);
    acceptPath = fields.value("m_buttonAccept", acceptPath);
    checkmarkPath = fields.value("m_ageCheckmark", checkmarkPath);
    enterGenderPath = fields.value("enterGender", enterGenderPath);
    MinAgeToPlay = fields.value("MinAgeToPlay", MinAgeToPlay);
}

void MenuAgeGate::Awake() {
    MenuScene::Awake();
    m_inputAge = FindScreenPart<engine::InputField>(*this, inputAgePath);
    m_genderMale = FindScreenPart<engine::Toggle>(*this, malePath);
    m_genderFemale = FindScreenPart<engine::Toggle>(*this, femalePath);
    m_UnderAge = FindScreenPart(*this, underAgePath);
    m_buttonAccept = FindScreenPart(*this, acceptPath);
    m_ageCheckmark = FindScreenPart(*this, checkmarkPath);
    enterGender = FindScreenPart<engine::Text>(*this, enterGenderPath);
}

void MenuAgeGate::OnCreateMenu() {
    if (engine::Text* prompt = enterGender.Get()) prompt->SetText(Localization::Instance().GetString("UI_ENTERGENDER"));
}

void MenuAgeGate::OnDestroyMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPurchaseTopbar();
}

void MenuAgeGate::Start() {
    MenuScene::Start();
    SetShown(m_ageCheckmark.Get(), false);
    if (UIManager* ui = UIManager::Instance()) ui->HidePurchaseTopbar();
    if (Coppa::GetCoppaFlow() == Coppa::COPPA_FLOW::BLOCKED) {
        const uint32_t age = SkerraWrapper::Instance().GetAge();
        if (engine::InputField* field = m_inputAge.Get()) field->SetText(std::to_string(age));
        ShowUnderAge();
        // A stored age of 0 still puts "0" in the field, but the mark stays hidden.
        SetShown(m_ageCheckmark.Get(), age != 0);
    }
}

void MenuAgeGate::Update() { NewVersionScreen::NVSUpdate(); }

// Back does not pop this menu; the way out is an accepted entry in OnAcceptPressed.
void MenuAgeGate::OnBackPressed() { SkerraWrapper::ShowCannotGoBack(); }

void MenuAgeGate::OnPolicyPressed() {
    if (MenuConsent::AcceptsPress(*this)) MenuConsent::OpenLegalPage(MenuConsent::LegalPage::PRIVACY_POLICY);
}

void MenuAgeGate::OnTermOfUsePressed() {
    if (MenuConsent::AcceptsPress(*this)) MenuConsent::OpenLegalPage(MenuConsent::LegalPage::TERMS_OF_USE);
}

void MenuAgeGate::OnAgreementPressed() {
    if (MenuConsent::AcceptsPress(*this)) MenuConsent::OpenLegalPage(MenuConsent::LegalPage::EULA);
}

void MenuAgeGate::OnAgeValueEndEdit() {
    const engine::InputField* field = m_inputAge.Get();
    const std::optional<long long> age = field != nullptr ? ParseAge(field->GetText()) : std::nullopt;
    // The mark says only that the number is positive. The upper bound and the gender are tested
    // when the player accepts.
    SetShown(m_ageCheckmark.Get(), age && *age > 0);
}

void MenuAgeGate::OnAcceptPressed() {
    if (!MenuConsent::AcceptsPress(*this)) return;
    const engine::InputField* field = m_inputAge.Get();
    const std::optional<long long> age = field != nullptr ? ParseAge(field->GetText()) : std::nullopt;
    // A toggle that was not found counts as not chosen.
    const bool male = m_genderMale && m_genderMale->IsOn();
    const bool female = m_genderFemale && m_genderFemale->IsOn();
    // An age beyond what the rule stores is no age anyone has: refused like any other invalid entry.
    if (!age || *age < 1 || *age > static_cast<long long>(UINT32_MAX) || (!male && !female)) {
        ShowErrorPopup();
        return;
    }
    const auto typed = static_cast<uint32_t>(*age);
    // The age goes in before GetCoppaFlow is asked below, so that the answers concern the age just
    // typed and not an earlier one.
    Coppa::SetAge(typed);

    int32_t genderCode = 0;
    // If both toggles are on, male is the one taken.
    if (male) {
        SkerraWrapper::Instance().SetGender(SkerraWrapper::Gender::MALE);
        genderCode = GENDER_CODE_MALE;
    } else {
        SkerraWrapper::Instance().SetGender(SkerraWrapper::Gender::FEMALE);
        genderCode = GENDER_CODE_FEMALE;
    }
    const bool child = Coppa::GetCoppaFlow() == Coppa::COPPA_FLOW::COPPA;
    // In the COPPA flow the event carries 0 in place of the age. Otherwise the age is capped so
    // the cast cannot turn negative: 3000000000 goes out as 2147483647. The event precedes the
    // test for a blocked player, so a refused entry is reported too.
    TrackingMgr::Instance().UserDemographicsInfo(child ? 0 : static_cast<int32_t>(std::min<uint32_t>(typed, INT32_MAX)),
                                                 genderCode);

    if (Coppa::GetCoppaFlow() == Coppa::COPPA_FLOW::BLOCKED) {
        ShowUnderAge();
        return;
    }
    MenuConsent::LeaveToMainMenu();
}

// Swaps the accept button for the under-age panel, which keeps the player on this screen until
// Enable swaps them back.
void MenuAgeGate::ShowUnderAge() {
    SetShown(m_buttonAccept.Get(), false);
    SetShown(m_UnderAge.Get(), true);
}

// Reverses ShowUnderAge so that another age can be entered. The age already stored is left as it
// is.
void MenuAgeGate::Enable() {
    SetShown(m_buttonAccept.Get(), true);
    SetShown(m_UnderAge.Get(), false);
}

void MenuAgeGate::ShowErrorPopup() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowErrorPopup(Localization::Instance().GetString("UI_AGE_GENDER_INPUT"));
}

void MenuAgeGate::PlayToggleSound() { SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON, false, false); }
