/*
 * Fills one achievement's row of the menu and pays out its reward. ReadFields loads the star
 * sprites, Bind looks up the child parts by name, and DisplayAchievement writes an achievement's
 * state into them and remembers it for Claim. Claim takes the reward, redraws the row at once,
 * then lets coins fly; the medals are credited, saved and shown by the callback handed to that
 * flight.
 */
#include "ui/AchievementItem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "progression/GameSave.h"
#include "ui/CoinFlight.h"
#include "ui/MenuParts.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(AchievementItem, Claim);

void AchievementItem::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    m_iconMissionCompleted = ui_binding::LoadSprite(ui_binding::ReadString(fields, "m_iconMissionCompleted"), "AchievementItem");
    m_iconMissionNotCompleted =
        ui_binding::LoadSprite(ui_binding::ReadString(fields, "m_iconMissionNotCompleted"), "AchievementItem");
    FlyingCoinsTemplate = ui_binding::ReadString(fields, "FlyingCoinsTemplate", FlyingCoinsTemplate);
}

void AchievementItem::Awake() { Bind(); }

// Runs its lookups once, whoever calls first: Awake, or a caller that fills the row before Awake
// has run. The flag is set up front, so a part not found then is not looked for again.
void AchievementItem::Bind() {
    if (bound) return;
    bound = true;
    const auto text = [this](const char* name) { return MenuParts::Find<engine::Text>(*this, name); };
    Title = text("Title");
    Description = text("Description");
    ShowMedal = text("ShowMedal");
    ClaimMedal = text("ClaimMedal");
    Progress = text("Progress");
    ClaimObject = MenuParts::Find(*this, "ClaimObject");
    RewardObject = MenuParts::Find(*this, "RewardObject");
    StarHolder = MenuParts::Find(*this, "StarHolder");
    m_achievementIcon = MenuParts::Find<engine::Image>(*this, "m_achievementIcon");
    flyingCoinPosition = MenuParts::Find(*this, "flyingCoinPosition");
    doneIcon = MenuParts::Find(*this, "doneIcon");
}

// The row is taken by value because Claim passes the member achi itself, which is assigned at the
// end. An empty row changes nothing, so the previous achievement stays shown and claimable.
void AchievementItem::DisplayAchievement(AchievementMgr::Row row) {
    Bind();
    if (!row) return;
    row->Update();
    MenuParts::SetText(Title.Get(), row->Title);
    MenuParts::SetText(Description.Get(), row->Description);
    const std::string process = row->GetProcessString();
    row->Update();
    // "3/10" becomes a coloured 3 followed by " / 10". Without a slash the whole string is
    // coloured and nothing follows the separator.
    const std::size_t slash = process.find('/');
    const std::string first = process.substr(0, slash);
    const std::string second = slash == std::string::npos ? std::string() : process.substr(slash + 1);
    const bool done = row->IsCompleted() || row->IsFullCompleted();
    MenuParts::SetText(Progress.Get(), std::string(done ? COMPLETED_COLOUR : OPEN_COLOUR) + first + "</color> / " + second);

    if (engine::SceneObject* holder = StarHolder.Get()) {
        const int reached = std::min(row->Stage(), AchievementRow::NUM_STAGE);
        int index = 0;
        for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
            auto* star = holder->Child(i)->GetComponent<engine::Image>();
            // Children without an image do not use up a star, so index counts stars while i counts
            // children. At stage 2, the first two stars get the completed sprite and the rest the
            // other one.
            if (star == nullptr) continue;
            ui_binding::ShowSprite(star, index < reached ? m_iconMissionCompleted : m_iconMissionNotCompleted);
            ++index;
        }
    }
    MenuParts::SetText(ShowMedal.Get(), row->RewardString());
    MenuParts::SetText(ClaimMedal.Get(), row->RewardString());

    // With no stage left, the claim button, reward and progress all give way to the done icon;
    // otherwise exactly one of button and reward shows.
    if (row->IsFullCompleted()) {
        MenuParts::SetActive(ClaimObject.Get(), false);
        MenuParts::SetActive(RewardObject.Get(), false);
        if (engine::Text* progress = Progress.Get()) {
            progress->Owner().SetActive(false);
            progress->SetText("");
        }
        MenuParts::SetActive(doneIcon.Get(), true);
    } else {
        row->Update();
        const bool claimable = row->IsCompleted() && !row->IsFullCompleted();
        MenuParts::SetActive(ClaimObject.Get(), claimable);
        MenuParts::SetActive(RewardObject.Get(), !claimable);
        // Undoes the hiding above, for a row that showed a finished achievement before and is now
        // given an open one.
        if (engine::Text* progress = Progress.Get()) progress->Owner().SetActive(true);
        MenuParts::SetActive(doneIcon.Get(), false);
    }
    // Must come last, as row is empty after the move.
    achi = std::move(row);
}

void AchievementItem::Claim() {
    if (!achi || !achi->IsCompleted()) return;
    const int32_t reward = achi->ClaimReward();
    // Redrawn before the coins fly, so the button already reflects the claim while they are in the
    // air.
    DisplayAchievement(achi);
    // A result of -1 means there is nothing to pay, so no coins fly.
    if (reward == -1) return;
    // The stage's medals are owed in the claim's own save and paid when the coins land, so a game that dies
    // in between pays them at its next start, and only once.
    StartTransition(false, [reward] {
        // The callback captures only the amount, not this object, so it does not depend on the row
        // still existing when it runs. The credit comes before the save and the refresh so that
        // both include it.
        GameSave& save = GameSave::Instance();
        save.CollectOwedMedals(reward);
        save.Save();
        AchievementMgr::Instance().UpdateDisplayList();
        if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
    });
}

// With isMinusCoins set, nothing flies and the callback runs immediately, if there is one.
void AchievementItem::StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying) {
    if (isMinusCoins) {
        if (callbackCoinFlying) callbackCoinFlying();
        return;
    }
    FlyCoinsToCounter(flyingCoinPosition.Get(), FlyingCoinsTemplate, std::move(callbackCoinFlying));
}

void AchievementItem::SetAchievementIcon(const std::shared_ptr<engine::Sprite>& icon) {
    Bind();
    ui_binding::ShowSprite(m_achievementIcon.Get(), icon);
}
