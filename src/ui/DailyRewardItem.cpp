/*
 * Shows one day of the daily reward and carries its claim from press to grant. OnButtonPressed
 * takes the menu's claim lock and starts the press animation, whose end event sets
 * isReceivedReward. Update picks that flag up and opens the reward dialog, and OnRewardShown makes
 * the claim and releases the lock. The lock lives in the parent menu, so it covers all the items
 * under that menu; an item without such a menu runs without it.
 */
#include "ui/DailyRewardItem.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/RateGameMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TextPlaceholder.h"
#include "ui/MenuDailyReward.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/MenuScene.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(DailyRewardItem, OnDayButtonPressed);
REGISTER_ANIMATION_EVENT(DailyRewardItem, OnAnimPressedEnd);

void DailyRewardItem::Awake() { Bind(); }

void DailyRewardItem::Bind() {
    // The setters call Bind as well, so they work before Awake has run; the flag keeps the lookups
    // to one pass.
    if (bound) return;
    bound = true;
    const auto text = [this](const char* name) { return MenuParts::Find<engine::Text>(*this, name); };
    ItemIcon = MenuParts::Find<engine::Image>(*this, "ItemIcon");
    AdditionalNote = text("AdditionalNote");
    AdditionalNoteBegin = text("AdditionalNoteBegin");
    AdditionalNoteEnd = text("AdditionalNoteEnd");
    RewardBold = text("RewardBold");
    Day = text("Day");
    button = GetComponent<engine::Button>();
}

void DailyRewardItem::Start() {
    UIElement::Start();
    if (!animator) animator = GetComponent<engine::Animator>();
}

MenuDailyReward* DailyRewardItem::Menu() const { return Owner().GetComponentInParent<MenuDailyReward>(); }

void DailyRewardItem::SetReward(int day, const DailyRewardRow& reward) {
    Bind();
    item = reward;
    if (engine::Text* label = Day.Get()) label->SetText(FillPlaceholder(MenuParts::Text("UI_DAY"), std::to_string(day)));
    ProcessItem();
}

void DailyRewardItem::ProcessItem() {
    // Both labels get the same text, and neither is written unless both were found.
    if (AdditionalNote && RewardBold) {
        const std::string reward = GetRewardText();
        AdditionalNote->SetText(reward);
        RewardBold->SetText(reward);
    }
}

std::string DailyRewardItem::GetRewardText() const {
    if (!item) return {};
    // A character shows its additional info and a booster a general label; any other type shows
    // its amount.
    if (item->Type() == DailyRewardRow::TYPE_CHARACTER) return item->AdditionalInfo();
    if (item->Type() == DailyRewardRow::TYPE_BOOSTER) return MenuParts::Text("UI_BOOSTER");
    return MenuParts::Number(item->Amount());
}

std::string DailyRewardItem::GetPopupRewardString() const {
    if (!item) return {};
    if (item->Type() == DailyRewardRow::TYPE_CHARACTER) return MenuParts::Text("UI_REWARD_CHARACTER");
    if (item->Type() == DailyRewardRow::TYPE_BOOSTER) return MenuParts::Text("UI_REWARD_BOOSTER");
    return FillPlaceholder(MenuParts::Text("UI_REWARD_MEDALS"), MenuParts::Number(item->Amount()));
}

void DailyRewardItem::SetIcon(const std::shared_ptr<engine::Sprite>& icon) {
    Bind();
    ui_binding::ShowSprite(ItemIcon.Get(), icon);
}

void DailyRewardItem::Trigger(const char* name) {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(name);
}

void DailyRewardItem::EnableButton(bool enable) {
    if (engine::Button* own = button.Get()) {
        own->SetInteractable(enable);
        MenuScene::ActiveButton(*own, enable);
    }
}

void DailyRewardItem::SetStatus(STATUS value) {
    Bind();
    status = value;
    // The status may be set before Start has looked the animator up.
    if (!animator) animator = GetComponent<engine::Animator>();
    // The button goes off first, so only the ENABLE case can leave it on.
    EnableButton(false);
    if (!animator) return;
    switch (value) {
        case STATUS::CLAIMED: Trigger("Normal"); break;
        case STATUS::DISABLE: Trigger("Disabled"); break;
        case STATUS::ENABLE:
            Trigger("Highlighted");
            EnableButton(true);
            break;
    }
}

void DailyRewardItem::OnButtonPressed(bool isPlaySound) {
    MenuDailyReward* menu = Menu();
    // One claim at a time: a second press (the day's button and the menu's, or two fingers) is not a second
    // reward, nor a second loading screen.
    if (menu != nullptr && menu->IsClaimRunning()) return;
    const SkerraWrapper& wrapper = SkerraWrapper::Instance();
    // The checks come before the lock is taken, so a refused press leaves nothing to undo.
    if (!wrapper.IsOnline() || !DailyRewardMgr::Instance().IsReady()) {
        MenuDialogs::ShowNoInternet();
        return;
    }
    // The lock must be taken before the animation starts, because OnAnimPressedEnd ignores an end
    // that comes while no claim is running.
    if (menu != nullptr) menu->SetClaimRunning(true);
    Trigger("Pressed");
    if (isPlaySound) SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLAIM);
    if (UIManager* ui = UIManager::Instance()) ui->ShowLoading();
    // Without a press animation there is no end to wait for.
    if (!animator) OnAnimPressedEnd();
}

void DailyRewardItem::OnAnimPressedEnd() {
    const MenuDailyReward* menu = Menu();
    if (menu != nullptr && !menu->IsClaimRunning()) return;
    // A repeated end event before the next Update must not hide the loading screen twice.
    if (isReceivedReward) return;
    isReceivedReward = true;
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
}

void DailyRewardItem::Update() {
    if (isFailedGetReward) {
        // The flag is cleared as it is handled, so one failure is dealt with once.
        isFailedGetReward = false;
        if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
        DailyRewardMgr::Instance().SetNeedRefreshTime(true);
    }
    if (!isReceivedReward) return;
    isReceivedReward = false;
    // The press's loading screen went at the end of its animation; hiding it again here would take down a wait
    // that belongs to another screen.
    MenuDailyReward* menu = Menu();
    if (!item) {
        // With no reward set there is no dialog to release the lock, so it is released here;
        // otherwise the menu would refuse later presses.
        if (menu != nullptr) menu->SetClaimRunning(false);
        return;
    }
    // The dialog's callback may run after this item is gone, so it holds a Ref and checks it
    // instead of capturing this.
    const engine::Ref<DailyRewardItem> self(this);
    PopupScene* popup = MenuDialogs::ShowMessageText(
        MenuParts::Text("UI_REWARD_POPUP"), GetPopupRewardString(),
        [] { SkerraWrapper::Instance().AskForNotificationPermission(); },
        [self] {
            if (DailyRewardItem* shown = self.Get()) shown->OnRewardShown();
        });
    // Without a dialog, OnRewardShown cannot be counted on to release the lock.
    if (popup == nullptr && menu != nullptr) menu->SetClaimRunning(false);
}

void DailyRewardItem::OnRewardShown() {
    // The reward is the player's as soon as its dialog is up, saved before OK is pressed. The guarded claim
    // grants only a reward that is due, and grants it once.
    DailyRewardMgr::Instance().Claim();
    // The day now looks as it does under CLAIMED, with its button off and the Normal trigger set.
    EnableButton(false);
    Trigger("Normal");
    RateGameMgr::Instance().ShowRateGamePopup(true);
    if (MenuDailyReward* menu = Menu()) menu->SetClaimRunning(false);
}
