/*
 * Shows five days of rewards, a countdown to the next one and a claim button. OnCreateMenu builds
 * the item list, OnStartOpenMenu fills it through RefreshUI, and Update runs the countdown and
 * refreshes when DailyRewardMgr asks for it. RefreshUI sets up the timer before the items, because
 * their states depend on stopCountDown. The reward rows and currentDay are reread only when
 * isFirstTimeOpen is set, which the got-reward callback does. A claim press is passed on to the
 * item of currentDay.
 */
#include "ui/MenuDailyReward.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/TextPlaceholder.h"
#include "ui/DailyRewardItem.h"
#include "ui/MenuParts.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuDailyReward, OnClaimButtonPressed);
REGISTER_UI_HANDLER(MenuDailyReward, OnCloseButtonPressed);

std::shared_ptr<const engine::Template> MenuDailyReward::DailyRewardItemTemplate;

namespace {

std::string Upper(std::string text) {
    // The character is taken as unsigned because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Case does not matter: "Jedi" and "JEDI" give the same icon. An id that matches none of the names
// gets the Spartan icon.
int HeroIcon(const std::string& heroId) {
    const std::string hero = Upper(heroId);
    if (hero == "AGENT") return MenuDailyReward::ICON_AGENT;
    if (hero == "JEDI") return MenuDailyReward::ICON_JEDI;
    if (hero == "KILLBILL") return MenuDailyReward::ICON_KILLBILL;
    if (hero == "ROBOCOP") return MenuDailyReward::ICON_ROBOCOP;
    return MenuDailyReward::ICON_SPARTAN;
}

// The booster keys as the reward rows write them, and as bare names.
int BoosterIcon(const std::string& key) {
    if (key == "HELICOPTER_BOOSTER" || key == DailyRewardRow::HELICOPTER_BOOSTER) return MenuDailyReward::ICON_HELLICOPSTER;
    if (key == "DOUBLE_MEDAL_BOOSTER" || key == DailyRewardRow::DOUBLE_MEDAL_BOOSTER) {
        return MenuDailyReward::ICON_DOUBLE_MEDAL;
    }
    // Minus one means no match, and InitDailyReward then leaves the item's icon as it was.
    return -1;
}

bool Online() { return SkerraWrapper::Instance().IsOnline(); }

}  // namespace

void MenuDailyReward::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    const auto found = fields.find("rewardIcons");
    if (found == fields.end() || !found->is_array()) return;
    // Stops at the shorter of the two lists. An entry that is not a string leaves its slot
    // untouched and does not shift the others, since the ICON_ constants index these slots by
    // position.
    for (std::size_t i = 0; i < rewardIcons.size() && i < found->size(); ++i) {
        if ((*found)[i].is_string()) rewardIcons[i] = ui_binding::LoadSprite((*found)[i].get<std::string>(), "MenuDailyReward");
    }
}

void MenuDailyReward::Awake() {
    MenuScene::Awake();
    dailyRewardsGrid = MenuParts::Find(*this, "dailyRewardsGrid");
    specialItem = MenuParts::Find<DailyRewardItem>(*this, "specialItem");
    countDownText = MenuParts::Find<engine::Text>(*this, "countDownText");
    NextRewardPanel = MenuParts::Find(*this, "NextRewardPanel");
    dailyRewardTitle = MenuParts::Find<engine::Text>(*this, "dailyRewardTitle");
    dailyRewardLastDay = MenuParts::Find<engine::Text>(*this, "dailyRewardLastDay");
    finalRewardEnergy = MenuParts::Find<engine::Text>(*this, "finalRewardEnergy");
    buttconClaim = MenuParts::Find<engine::Button>(*this, "buttconClaim");
    finalRewardCharacter = MenuParts::Find<engine::Text>(*this, "finalRewardCharacter");
}

const std::shared_ptr<engine::Sprite>& MenuDailyReward::RewardIcon(int index) const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<engine::Sprite> none;
    return index >= 0 && index < ICON_COUNT ? rewardIcons[static_cast<std::size_t>(index)] : none;
}

void MenuDailyReward::OnCreateMenu() {
    // The template is static and shared between menus, so it is loaded once; an empty result is
    // tried again at the next creation.
    if (!DailyRewardItemTemplate) DailyRewardItemTemplate = engine::Resources::Load<engine::Template>(ITEM_TEMPLATE);
    DailyRewardMgr::Instance().RegisterGotRewardCallback({this, &MenuDailyReward::OnGotReward});
    InstantiateRewardItems();
    MenuParts::SetText(dailyRewardLastDay.Get(), FillPlaceholder(MenuParts::Text("UI_DAY"), "5"));
}

void MenuDailyReward::InstantiateRewardItems() {
    // The special item goes in first and each copy is inserted ahead of it, so it ends up last:
    // with four copies it has index 4, day 5. Without a template or grid it stays alone at index
    // 0, which is why later loops also check the list's size.
    if (DailyRewardItems.empty()) DailyRewardItems.emplace_back(specialItem.Get());
    if (!DailyRewardItemTemplate || dailyRewardsGrid.Get() == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* copy = DailyRewardItemTemplate->Instantiate(dailyRewardsGrid.Get());
        if (copy == nullptr) continue;
        // Each copy is day one of those made so far: it goes first in the list and first in the grid, so the
        // grid reads day 1 to day 4.
        copy->SetAsFirstSibling();
        DailyRewardItems.insert(DailyRewardItems.begin(), engine::Ref<DailyRewardItem>(copy->GetComponent<DailyRewardItem>()));
    }
}

void MenuDailyReward::OnDestroyMenu() {
    UnregisterHandlers();
    DailyRewardItems.clear();
}

void MenuDailyReward::OnDestroy() { UnregisterHandlers(); }

void MenuDailyReward::UnregisterHandlers() {
    // The pair must name the same object and method as in OnCreateMenu. Closing, menu destruction
    // and object destruction each come here, so one registration may be withdrawn more than once.
    DailyRewardMgr::Instance().UnregisterGotRewardCallback({this, &MenuDailyReward::OnGotReward});
}

void MenuDailyReward::OnStartOpenMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPurchaseTopbar();
    RefreshUI();
}

void MenuDailyReward::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    UnregisterHandlers();
}

void MenuDailyReward::OnGameResumed() {
    // The count stays stopped until InitCountDownTimer reads the remaining time afresh, as the
    // stored hours, minutes and seconds date from before the pause.
    MenuParts::SetActive(NextRewardPanel.Get(), false);
    stopCountDown = true;
}

// Only marks the rows as stale; the next InitDailyReward rereads them together with the current
// day.
void MenuDailyReward::OnGotReward() { isFirstTimeOpen = true; }

void MenuDailyReward::RefreshUI() {
    InitCountDownTimer();
    InitDailyReward();
}

void MenuDailyReward::SetClaimVisible(bool visible) {
    if (engine::Button* claim = buttconClaim.Get()) claim->Owner().SetActive(visible);
}

void MenuDailyReward::InitCountDownTimer() {
    const DailyRewardMgr& rewards = DailyRewardMgr::Instance();
    // A wait already over can come out negative; clamping it to zero keeps all three parts from
    // going below zero.
    const auto left = std::max(DailyRewardMgr::TimeSpan::zero(), rewards.GetRemainTimeSpan());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // Hours are not split into days: 93784 seconds become 26:03:04. The cap is applied before
    // narrowing to int and holds the hours to six digits.
    currentHour = static_cast<int>(std::min<long long>(seconds / 3600, 999999));
    currentMinute = static_cast<int>(seconds / 60 % 60);
    currentSecond = static_cast<int>(seconds % 60);
    // No part is negative, so the sum is zero only when all three are. Being offline also stops
    // the count, but then the claim button stays hidden.
    stopCountDown = currentHour + currentMinute + currentSecond <= 0 || !Online();
    MenuParts::SetActive(NextRewardPanel.Get(), !stopCountDown);
    if (engine::Text* title = dailyRewardTitle.Get()) title->Owner().SetActive(stopCountDown);
    SetClaimVisible(stopCountDown && Online() && rewards.IsReady());
    UpdateCountDownText();
}

void MenuDailyReward::UpdateCountDownText() {
    const engine::SceneObject* panel = NextRewardPanel.Get();
    if (panel == nullptr || !panel->ActiveSelf()) return;
    // The longest text InitCountDownTimer can lead to is 999999:59:59, twelve characters and the
    // terminator.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", currentHour, currentMinute, currentSecond);
    MenuParts::SetText(countDownText.Get(), shown);
}

void MenuDailyReward::InitDailyReward() {
    DailyRewardMgr& rewards = DailyRewardMgr::Instance();
    if (isFirstTimeOpen) {
        isFirstTimeOpen = false;
        // Days count from zero here, as the list does; SetReward is given index + 1 for display.
        currentDay = rewards.GetCurrentDay();
        for (int index = 0; index < 5 && index < static_cast<int>(DailyRewardItems.size()); ++index) {
            DailyRewardItem* item = DailyRewardItems[static_cast<std::size_t>(index)].Get();
            const DailyRewardRow* row = rewards.GetItemAt(index);
            // A missing item or row skips that day only, and the remaining days are still filled
            // in.
            if (item == nullptr || row == nullptr) continue;
            item->SetReward(index + 1, *row);
            if (row->Type() == DailyRewardRow::TYPE_MEDAL) {
                // Index 4 is the special item, whose extra texts lie outside the item. For medals,
                // the text otherwise used for the hero's name shows the amount, and the three note
                // texts are turned off.
                if (index == 4) {
                    item->SetIcon(RewardIcon(ICON_BIG_MEDALS));
                    if (engine::Text* final = finalRewardCharacter.Get()) {
                        final->SetText(MenuParts::Number(row->Amount()));
                        final->SetEnabled(true);
                    }
                    if (DailyRewardItem* special = specialItem.Get()) {
                        for (engine::Text* note : {special->AdditionalNoteBeginText(), special->AdditionalNoteText(),
                                                   special->AdditionalNoteEndText()}) {
                            if (note != nullptr) note->SetEnabled(false);
                        }
                    }
                    if (engine::Text* energy = finalRewardEnergy.Get()) {
                        std::string line = FillPlaceholder(MenuParts::Text("UI_REWARD_MEDALS_DAY7"),
                                                           MenuParts::Number(row->Amount()));
                        // The amount has been filled in by now; a "{1}" still in the line is
                        // replaced by the number of days, three characters giving way to one. A
                        // translation without it is left alone.
                        if (const auto at = line.find("{1}"); at != std::string::npos) line.replace(at, 3, 1, '5');
                        energy->SetText(line);
                        energy->Owner().SetActive(true);
                    }
                } else {
                    item->SetIcon(RewardIcon(ICON_MEDAL));
                }
            } else if (row->Type() == DailyRewardRow::TYPE_CHARACTER) {
                item->SetIcon(RewardIcon(HeroIcon(row->AdditionalInfo())));
                if (engine::Text* note = item->AdditionalNoteText()) note->SetText(MenuParts::Text("UI_GET_CHARACTER"));
                // The name's key is built from the upper-case id, so "Jedi" looks up MC_NAME_JEDI.
                MenuParts::SetText(finalRewardCharacter.Get(), MenuParts::Text("MC_NAME_" + Upper(row->AdditionalInfo())));
            } else if (row->Type() == DailyRewardRow::TYPE_BOOSTER) {
                if (const int icon = BoosterIcon(row->AdditionalInfo()); icon >= 0) item->SetIcon(RewardIcon(icon));
            }
        }
    }
    // Runs on every refresh, unlike the block above. With currentDay 2, items 0 and 1 are claimed
    // and 3 and 4 disabled; item 2 is enabled when online, ready and not counting, and disabled
    // otherwise.
    for (int index = 0; index < 5 && index < static_cast<int>(DailyRewardItems.size()); ++index) {
        DailyRewardItem* item = DailyRewardItems[static_cast<std::size_t>(index)].Get();
        if (item == nullptr) continue;
        if (Online() && rewards.IsReady() && index == currentDay && stopCountDown) {
            item->SetStatus(DailyRewardItem::STATUS::ENABLE);
        } else {
            item->SetStatus(index < currentDay ? DailyRewardItem::STATUS::CLAIMED : DailyRewardItem::STATUS::DISABLE);
        }
    }
}

void MenuDailyReward::Update() { UpdateCountDown(); }

void MenuDailyReward::UpdateCountDown() {
    // While offline the count stands still, and a refresh request from the manager is not taken up
    // here until the connection is back.
    if (!Online()) return;
    DailyRewardMgr& rewards = DailyRewardMgr::Instance();
    if (rewards.NeedRefreshTime()) {
        // Cleared before the refresh, so a request raised during it is kept for the next frame.
        rewards.SetNeedRefreshTime(false);
        RefreshUI();
    }
    if (stopCountDown) return;
    // The wait is real time, whatever the game's own clock does under the menu.
    tickerSecond += engine::Time::UnscaledDeltaTime();
    if (tickerSecond > 1.0f) {
        // Taking off one second instead of resetting keeps the fraction, so the count does not
        // drift. At most one second is counted a frame: after a 2.5 second frame, 1.5 remain for
        // the following frames.
        tickerSecond -= 1.0f;
        // Borrows from the next larger part, so 01:00:00 becomes 00:59:59. When the hours would
        // drop below zero, all three parts are held at zero.
        if (--currentSecond < 0) {
            currentSecond = 59;
            if (--currentMinute < 0) {
                currentMinute = 59;
                if (--currentHour < 0) currentHour = currentMinute = currentSecond = 0;
            }
        }
    }
    // Runs once for each wait, since stopCountDown makes later frames return earlier. It swaps the
    // panel for the title and claim button and enables the day's item directly, without a full
    // refresh.
    if (currentHour <= 0 && currentMinute <= 0 && currentSecond <= 0) {
        stopCountDown = true;
        MenuParts::SetActive(NextRewardPanel.Get(), false);
        SetClaimVisible(true);
        if (engine::Text* title = dailyRewardTitle.Get()) title->Owner().SetActive(true);
        const int day = rewards.GetCurrentDay();
        if (day >= 0 && day < static_cast<int>(DailyRewardItems.size())) {
            if (DailyRewardItem* item = DailyRewardItems[static_cast<std::size_t>(day)].Get()) {
                item->SetStatus(DailyRewardItem::STATUS::ENABLE);
            }
        }
    }
    UpdateCountDownText();
}

void MenuDailyReward::OnClaimButtonPressed() {
    // This is the day InitDailyReward last stored. One outside the list, such as 5 with five
    // items, makes the press do nothing.
    const int day = currentDay;
    if (day < 0 || day >= static_cast<int>(DailyRewardItems.size())) return;
    if (DailyRewardItem* item = DailyRewardItems[static_cast<std::size_t>(day)].Get()) item->OnButtonPressed(false);
}
