#include "ui/PopupBooster.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/IconAdsSwitcher.h"
#include "ui/MenuDialogs.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(PopupBooster, OnRocketButtonPress);
REGISTER_UI_HANDLER(PopupBooster, OnWatchVideoButtonPress);
REGISTER_UI_HANDLER(PopupBooster, OnSkipButtonPressed);
REGISTER_ANIMATION_EVENT(PopupBooster, Enable);
REGISTER_ANIMATION_EVENT(PopupBooster, Destroy);

PopupBooster::BoosterType PopupBooster::boosterResult = PopupBooster::BoosterType::NONE;

namespace {

constexpr const char* WHO = "PopupBooster";

// The offer's availability handler; its identity is the offer, so the one registered is the one removed.
SkerraWrapper::IVAdsAvailableCallback AvailabilityHandler(PopupBooster* offer,
                                                           std::function<void(std::string, bool)> call = nullptr) {
    return {static_cast<const void*>(offer), std::move(call)};
}

// Every text below a button, hidden ones too: each layout of the face carries its own.
void CollectTexts(engine::SceneObject& object, std::vector<engine::Ref<engine::Text>>& out) {
    if (engine::Text* text = object.GetComponent<engine::Text>()) out.emplace_back(text);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectTexts(*object.Child(i), out);
}

}  // namespace

// ---- a booster's button -------------------------------------------------------------------------------------

void PopupBooster::BoosterButton::SetMode(EBoosterMode newMode, int newPrice, int ownedCount) {
    if (IconAdsSwitcher* face = switcher.Get()) face->SetDisplay(newMode);
    if (newPrice != -1) price = newPrice;
    mode = newMode;
    std::string shown;
    const Localization& loc = Localization::Instance();
    switch (mode) {
        case EBoosterMode::Medal: shown = std::to_string(price); break;
        case EBoosterMode::Free:
            shown = loc.GetString("UI_FREE") + " (" + std::to_string(ownedCount) + ")";
            break;
        case EBoosterMode::Ads:
        case EBoosterMode::Ads_Disable: shown = loc.GetString("UI_WATCHAD"); break;
    }
    for (const auto& ref : text) {
        if (engine::Text* label = ref.Get()) label->SetText(shown);
    }
}

// ---- set-up -------------------------------------------------------------------------------------------------

void PopupBooster::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    m_popupShowTime = fields.value("m_popupShowTime", m_popupShowTime);
    videoRewardGrace = fields.value("videoRewardGrace", videoRewardGrace);
    videoTimeout = fields.value("videoTimeout", videoTimeout);
    medalButtonPath = ui_binding::ReadString(fields, "medalButton");
    videoButtonPath = ui_binding::ReadString(fields, "watchVideoButton");
    helicopterPath = ui_binding::ReadString(fields, "m_helicopterContainer");
    doubleMedalsPath = ui_binding::ReadString(fields, "m_doubleMedalsContainer");
    animatorPath = ui_binding::ReadString(fields, "animator");
}

void PopupBooster::Awake() {
    engine::SceneObject& self = Owner();
    medalButton = ui_binding::Find(self, medalButtonPath, WHO);
    watchVideoButton = ui_binding::Find(self, videoButtonPath, WHO);
    m_helicopterContainer = ui_binding::Find(self, helicopterPath, WHO);
    m_doubleMedalsContainer = ui_binding::Find(self, doubleMedalsPath, WHO);
    animator = animatorPath.empty() ? GetComponent<engine::Animator>()
                                    : ui_binding::FindComponent<engine::Animator>(self, animatorPath, WHO);

    const auto build = [](BoosterButton& button, engine::SceneObject* object, const char* pointcut) {
        button = BoosterButton{};
        button.pointcut_name = pointcut;
        if (object == nullptr) return;
        button.switcher = object->GetComponent<IconAdsSwitcher>();
        CollectTexts(*object, button.text);
    };
    build(rocketButton, medalButton.Get(), ROCKET_VIDEO);
    rocketButton.DoIt = [this] { StartGameWithRocketBooster(); };
    build(doubleCoinButton, watchVideoButton.Get(), DOUBLE_MEDAL_VIDEO);
    doubleCoinButton.DoIt = [this] { StartGameWithMedalBooster(); };
    enterTimes = 0;
    isEnabled = needDestroy = false;
}

void PopupBooster::OnDestroy() {
    if (subscribed) SkerraWrapper::Instance().UnRegisterIVAdsAvailableCallback(AvailabilityHandler(this));
    subscribed = false;
    // A video still on its way must not leave the game paused behind an offer that is gone.
    for (BoosterButton* button : {&rocketButton, &doubleCoinButton}) {
        if (button->isTriggeringAd && !button->answered) {
            if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
        }
        ReleasePause(*button);
    }
}

// ---- opening and closing ------------------------------------------------------------------------------------

bool PopupBooster::VideoAvailable(const std::string& location) const {
    SkerraWrapper& online = SkerraWrapper::Instance();
    return online.IsOnline() && online.IsIVAdsAvailable(location) && !GameSettingMgr::Instance().IsDisabledAds();
}

void PopupBooster::Show() {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Show");
    runTime = 0.0f;
    boosterResult = BoosterType::NONE;
    started = false;
    ++enterTimes;

    // Prices, and which booster has a video to watch.
    const GameSettingMgr& settings = GameSettingMgr::Instance();
    const int rocketPrice = settings.GetRocketBoosterCost();
    const int doublePrice = settings.GetDoubleBoosterCost();
    const bool rocketVideo = VideoAvailable(ROCKET_VIDEO);
    const bool doubleVideo = VideoAvailable(DOUBLE_MEDAL_VIDEO);

    // Videos are fetched one place at a time, the rocket's first; it is asked for even offline or with ads
    // off, so the campaign still hears of the offer.
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (!rocketVideo) {
        online.TriggerPointcut(ROCKET_VIDEO);
    } else if (!doubleVideo) {
        online.TriggerPointcut(DOUBLE_MEDAL_VIDEO);
    }

    // An owned booster is free, whatever video there is.
    const GameSave& save = GameSave::Instance();
    const int ownedRockets = save.BoosterHelicopterAmount();
    const int ownedDoubles = save.BoosterDoubleMedalsAmount();
    EBoosterMode rocketMode = rocketVideo ? EBoosterMode::Ads : EBoosterMode::Medal;
    EBoosterMode doubleMode = doubleVideo ? EBoosterMode::Ads : EBoosterMode::Medal;
    if (ownedRockets > 0) rocketMode = EBoosterMode::Free;
    if (ownedDoubles > 0) doubleMode = EBoosterMode::Free;
    rocketButton.SetMode(rocketMode, rocketPrice, ownedRockets);
    doubleCoinButton.SetMode(doubleMode, doublePrice, ownedDoubles);

    // A booster the player can neither afford, watch nor take free is not offered.
    const int balance = save.MedalAmount();
    SetContainerShown(m_helicopterContainer.Get(), rocketMode != EBoosterMode::Medal || balance >= rocketPrice);
    SetContainerShown(m_doubleMedalsContainer.Get(), doubleMode != EBoosterMode::Medal || balance >= doublePrice);

    if (!settings.IsDisabledAds() && !subscribed) {
        online.RegisterIVAdsAvailableCallback(AvailabilityHandler(
            this, [this](std::string location, bool available) { OnIVAdsAvailable(location, available); }));
        subscribed = true;
    }
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POPUP);
}

void PopupBooster::Hide() {
    if (!isEnabled) return;
    isEnabled = false;
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Hide");
    if (subscribed) SkerraWrapper::Instance().UnRegisterIVAdsAvailableCallback(AvailabilityHandler(this));
    subscribed = false;
    if (IsHelicopterOffered() || IsDoubleMedalsOffered()) {
        SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
    }
}

void PopupBooster::SetContainerShown(engine::SceneObject* container, bool shown) {
    if (container != nullptr) container->SetActive(shown);
}

bool PopupBooster::IsHelicopterOffered() const {
    const engine::SceneObject* container = m_helicopterContainer.Get();
    return container != nullptr && container->ActiveSelf();
}

bool PopupBooster::IsDoubleMedalsOffered() const {
    const engine::SceneObject* container = m_doubleMedalsContainer.Get();
    return container != nullptr && container->ActiveSelf();
}

// ---- presses ------------------------------------------------------------------------------------------------

void PopupBooster::OnRocketButtonPress() {
    if (isEnabled) OnClick(rocketButton);
}

void PopupBooster::OnWatchVideoButtonPress() {
    const engine::SceneObject* button = watchVideoButton.Get();
    if (isEnabled && button != nullptr && button->ActiveInHierarchy()) OnClick(doubleCoinButton);
}

void PopupBooster::OnSkipButtonPressed() {
    if (isEnabled) Hide();
}

void PopupBooster::OnClick(BoosterButton& button) {
    switch (button.mode) {
        case EBoosterMode::Medal: {
            GameSave& save = GameSave::Instance();
            if (save.MedalAmount() >= button.price) {
                SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::BUY_ITEM);
                save.SetMedalAmount(save.MedalAmount() - button.price);
                save.SaveLastMedal();
                button.DoIt();
                if (UIManager* ui = UIManager::Instance()) ui->CloseMissionList();
            } else {
                // The game stands still while the player reads why.
                MenuDialogs::ShowMessage("UI_ERROR_MEDALS", "UI_NOT_ENOUGHT_MEDAL", [] { Game::Unpause(); },
                                         [] { Game::Pause(); });
            }
            break;
        }
        case EBoosterMode::Free:
            button.DoIt();
            if (UIManager* ui = UIManager::Instance()) ui->CloseMissionList();
            break;
        case EBoosterMode::Ads: {
            // A press while the video is on its way does nothing: the place may already read as empty then,
            // which must not bring up the no-video message over the video.
            if (button.isTriggeringAd) break;
            SkerraWrapper& online = SkerraWrapper::Instance();
            if (online.IsOnline() && online.IsIVAdsAvailable(button.pointcut_name)) {
                RequestVideo(button);
            } else {
                if (UIManager* ui = UIManager::Instance()) {
                    ui->PushAdsErrorPopup([] { Game::Pause(); }, [] { Game::Unpause(); });
                }
            }
            break;
        }
        case EBoosterMode::Ads_Disable: break;
    }
}

void PopupBooster::RequestVideo(BoosterButton& button) {
    SkerraWrapper& online = SkerraWrapper::Instance();
    online.HideInterstitial();
    button.isTriggeringAd = true;
    button.isRewardCallback = false;
    button.answered = false;
    button.rewardName.clear();
    button.finishedWithoutReward.reset();
    button.videoWaited = 0.0f;
    const int request = ++button.request;
    // One counted pause per request, given back once, whatever notices arrive and in whichever order.
    Game::Pause();
    button.holdsPause = true;
    if (UIManager* ui = UIManager::Instance()) ui->ShowLoading();

    // The framework may answer after the offer has gone, or for a request an earlier one replaced: such a
    // notice finds nothing to change. The offer is a UI element the UI manager never moves, so the button's
    // address is stable while the handle reads the offer.
    const engine::Ref<PopupBooster> self(this);
    const bool rocket = &button == &rocketButton;
    const auto current = [self, rocket, request]() -> BoosterButton* {
        PopupBooster* offer = self.Get();
        if (offer == nullptr) return nullptr;
        BoosterButton& b = rocket ? offer->rocketButton : offer->doubleCoinButton;
        return b.request == request ? &b : nullptr;
    };
    // The reward may come after the video has closed: the framework is asked to wait for it, and a close
    // without reward falls back to medals only once a short grace has passed.
    SkerraWrapper::AdsIvPointcutRequest ask(button.pointcut_name, true);
    // The first result of the request is the one the next frame acts on.
    const auto answer = [self, current](const std::string* reward) {
        BoosterButton* b = current();
        if (b == nullptr) return;
        self->ReleasePause(*b);
        if (b->answered) return;
        b->answered = true;
        b->isTriggeringAd = false;
        b->isRewardCallback = true;
        // A success is a success even when the library names no reward.
        if (reward != nullptr) b->rewardName = reward->empty() ? b->pointcut_name : *reward;
    };
    ask.onIncentivizedAdReward = [answer](bool success, const std::string& name, int32_t, const std::string&) {
        answer(success ? &name : nullptr);
    };
    ask.onAdFinished = [self, current](bool) {
        BoosterButton* b = current();
        if (b == nullptr) return;
        self->ReleasePause(*b);
        if (!b->answered && !b->finishedWithoutReward) b->finishedWithoutReward = 0.0f;
    };
    ask.onAdError = [answer] { answer(nullptr); };
    online.TriggerIVPointcut(std::move(ask));
}

void PopupBooster::ReleasePause(BoosterButton& button) {
    if (!button.holdsPause) return;
    button.holdsPause = false;
    Game::Unpause();
}

// ---- each frame ---------------------------------------------------------------------------------------------

void PopupBooster::StepButton(BoosterButton& button) {
    // A video that closed without its reward, or a request nobody answers, gives up on real time; a video on
    // screen is an answer still coming.
    if (button.isTriggeringAd && !button.answered) {
        const float step = engine::Time::UnscaledDeltaTime();
        bool giveUp = false;
        if (button.finishedWithoutReward) {
            *button.finishedWithoutReward += step;
            giveUp = *button.finishedWithoutReward >= videoRewardGrace;
        } else if (!SkerraWrapper::Instance().IsAdsOnScreen()) {
            button.videoWaited += step;
            giveUp = button.videoWaited >= videoTimeout;
        }
        if (giveUp) {
            ReleasePause(button);
            button.answered = true;
            button.isTriggeringAd = false;
            button.isRewardCallback = true;
        }
    }

    if (!button.isRewardCallback) return;
    button.isRewardCallback = false;
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
    if (!button.rewardName.empty()) {
        button.DoIt();
    } else {
        // No video after all: the same booster for medals, at its price.
        button.SetMode(EBoosterMode::Medal, -1, 0);
    }
}

void PopupBooster::Update() {
    StepButton(rocketButton);
    StepButton(doubleCoinButton);
    if (!isEnabled) return;
    runTime += engine::Time::DeltaTime();
    const auto waiting = [](const BoosterButton& b) { return b.isTriggeringAd || b.isRewardCallback; };
    if (runTime > m_popupShowTime && !waiting(rocketButton) && !waiting(doubleCoinButton)) Hide();
}

// ---- starting the run with a booster ------------------------------------------------------------------------

void PopupBooster::StartGameWithRocketBooster() { StartWith(rocketButton, BoosterType::HELICOPTER); }

void PopupBooster::StartGameWithMedalBooster() { StartWith(doubleCoinButton, BoosterType::DOUBLE_MEDAL); }

void PopupBooster::StartWith(BoosterButton& button, BoosterType result) {
    // One booster per offer: a late notice or a second press after the start changes nothing.
    if (started) return;
    started = true;
    const bool rocket = result == BoosterType::HELICOPTER;
    const auto item = rocket ? TrackingEvents::TRACKING_ITEM_NAME_ROCKET_PUSH : TrackingEvents::TRACKING_ITEM_NAME_DOUBLE_MEDALS;
    TrackingMgr& tracking = TrackingMgr::Instance();
    switch (button.mode) {
        case EBoosterMode::Free: {
            GameSave& save = GameSave::Instance();
            if (rocket) {
                save.SetBoosterHelicopterAmount(save.BoosterHelicopterAmount() - 1);
            } else {
                save.SetBoosterDoubleMedalsAmount(save.BoosterDoubleMedalsAmount() - 1);
            }
            save.Save();
            break;
        }
        case EBoosterMode::Medal:
            tracking.CurrencySpent(item, button.price, TrackingEvents::TRACKING_SPEND_ACTION_BUY,
                                   TrackingEvents::TRACKING_SCREEN_BOOSTER, 0);
            break;
        case EBoosterMode::Ads:
            tracking.CurrencyItemIncomes(TrackingEvents::TRACKING_INCOME_SOURCE_AD_REWARD, 0, 0, "", item, 1);
            break;
        case EBoosterMode::Ads_Disable: break;
    }
    boosterResult = result;
    Hide();
}

// ---- video availability -------------------------------------------------------------------------------------

PopupBooster::BoosterButton* PopupBooster::ButtonFor(const std::string& location) {
    if (location == ROCKET_VIDEO) return &rocketButton;
    if (location == DOUBLE_MEDAL_VIDEO) return &doubleCoinButton;
    return nullptr;
}

void PopupBooster::OnIVAdsAvailable(const std::string& location, bool available) {
    BoosterButton* button = ButtonFor(location);
    if (available && button != nullptr && button->mode != EBoosterMode::Free) {
        SetContainerShown(button == &rocketButton ? m_helicopterContainer.Get() : m_doubleMedalsContainer.Get(),
                          true);
        button->SetMode(EBoosterMode::Ads, -1, 0);
    }
    // The rocket's place has answered: the double medals' is fetched next.
    if (location == ROCKET_VIDEO && !VideoAvailable(DOUBLE_MEDAL_VIDEO)) {
        SkerraWrapper::Instance().TriggerPointcut(DOUBLE_MEDAL_VIDEO);
    }
}
