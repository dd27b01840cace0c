/*
 * Shows one mission as a row with its description, progress, reward and a single button that
 * claims a completed mission or skips an open one. DisplayMission redraws the row from a mission
 * and keeps it as the current one; a press hands that mission and the row to MiniMissionMgr.
 * StartTransition plays the change and DisplayNextMission ends it by moving on to the next
 * mission. The busy flag spans a press until that end or a refusal, so further presses in between
 * do nothing. MissionElementMenu adds a mission icon to the same flow.
 */
#include "ui/MiniMissionItem.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "progression/GameSave.h"
#include "progression/RateGameMgr.h"
#include "progression/SoundMgr.h"
#include "ui/CoinFlight.h"
#include "ui/MenuParts.h"
#include "ui/MissionBox.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MiniMissionItem, OnSkipOrClaimPressed);
// Lets an animation call DisplayNextMission by name; StartTransition calls it directly only when
// the row has no animator.
REGISTER_ANIMATION_EVENT(MiniMissionItem, DisplayNextMission);

void MiniMissionItem::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    btn_Skip = ui_binding::LoadSprite(ui_binding::ReadString(fields, "btn_Skip"), "MiniMissionItem");
    btn_Claim = ui_binding::LoadSprite(ui_binding::ReadString(fields, "btn_Claim"), "MiniMissionItem");
    // Without a material name GrayMaterial stays null: a price out of reach is then not greyed,
    // and IsSkipGreyed answers false.
    if (const std::string grey = ui_binding::ReadString(fields, "GrayMaterial"); !grey.empty()) {
        GrayMaterial = engine::Resources::Load<engine::Material>(grey);
    }
    FlyingCoinsTemplate = ui_binding::ReadString(fields, "FlyingCoinsTemplate", FlyingCoinsTemplate);
}

void MiniMissionItem::Awake() { Bind(); }

// Runs its lookups once, from whichever comes first: Awake, DisplayMission or ResetButtonState.
// The last two may thus be called on a row that has not woken yet.
void MiniMissionItem::Bind() {
    if (bound) return;
    bound = true;
    const auto text = [this](const char* name) { return MenuParts::Find<engine::Text>(*this, name); };
    Description = text("Description");
    Progress = text("Progress");
    Reward = text("Reward");
    Reward2 = text("Reward2");
    SkipOrClaimText = text("SkipOrClaimText");
    SkipOrClaimButton = MenuParts::Find(*this, "SkipOrClaimButton");
    SkipOrClaimImage = MenuParts::Find<engine::Image>(*this, "SkipOrClaimImage");
    SkipOrClaimIcon = MenuParts::Find<engine::Image>(*this, "SkipOrClaimIcon");
    DoneIcon = MenuParts::Find<engine::Image>(*this, "DoneIcon");
    flyingCoinPosition = MenuParts::Find(*this, "flyingCoinPosition");
    animator = GetComponent<engine::Animator>();
}

void MiniMissionItem::Trigger(const char* name) {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(name);
}

void MiniMissionItem::DisplayMission(std::shared_ptr<MiniMissionBase> mission, bool) {
    Bind();
    if (!mission) {
        MenuParts::SetText(Description.Get(), NO_MISSION_TEXT);
        for (engine::Text* text : {Progress.Get(), Reward.Get(), Reward2.Get()}) MenuParts::SetText(text, "");
        return;
    }
    // Everything from here on reads the mission, which is why it is moved into currentMission only
    // at the very end.
    MenuParts::SetText(Description.Get(), mission->GetDescription());
    const std::string reward = MenuParts::Number(mission->GetReward());
    MenuParts::SetText(Reward.Get(), reward);
    MenuParts::SetText(Reward2.Get(), reward);
    // "3 / 10" split at the slash, each piece with its blank.
    const std::string process = mission->GetProcessString();
    const std::size_t slash = process.find('/');
    // "3 / 10" gives "3 " and " 10". Without a slash, find returns npos, so the first piece is the
    // whole string and the second is empty.
    const std::string first = process.substr(0, slash);
    const std::string second = slash == std::string::npos ? std::string() : process.substr(slash + 1);
    engine::Image* picture = nullptr;
    if (engine::SceneObject* button = SkipOrClaimButton.Get()) {
        if (engine::SceneObject* image = button->FindChild("Image")) picture = image->GetComponent<engine::Image>();
    }
    if (mission->IsCompleted()) {
        // The target stands on both sides, so a count that overshot, such as "12 / 10", still
        // reads as 10 of 10.
        MenuParts::SetText(Progress.Get(), std::string(COMPLETED_COLOUR) + second + "</color> / " + second);
        if (btn_Claim) ui_binding::ShowSprite(picture, btn_Claim);
        MenuParts::SetText(SkipOrClaimText.Get(), MenuParts::Text("UI_CLAIM"));
        // Clears the grey that SetSkipPrices may have left while the mission was open.
        for (engine::Image* image : {SkipOrClaimIcon.Get(), SkipOrClaimImage.Get()}) {
            if (image != nullptr) image->material = nullptr;
        }
    } else {
        MenuParts::SetText(Progress.Get(), std::string(OPEN_COLOUR) + first + "</color> / " + second);
        if (btn_Skip) ui_binding::ShowSprite(picture, btn_Skip);
        MenuParts::SetText(SkipOrClaimText.Get(), MenuParts::Text("UI_SKIP"));
        // Has to follow the reward texts above, because it overwrites Reward with the skip price;
        // Reward2 keeps the reward.
        SetSkipPrices();
    }
    currentMission = std::move(mission);
}

void MiniMissionItem::SetSkipPrices() {
    const int32_t price = MiniMissionMgr::GetSkipPrice();
    // Owning exactly the price is enough: at a price of 50, 49 medals grey the button and 50 do
    // not.
    const bool short_ = GameSave::Instance().MedalAmount() < price;
    for (engine::Image* image : {SkipOrClaimIcon.Get(), SkipOrClaimImage.Get()}) {
        if (image != nullptr) image->material = short_ ? GrayMaterial : nullptr;
    }
    MenuParts::SetText(Reward.Get(), std::to_string(price));
}

// Reads the state back from the icon's material. The null test matters: with no GrayMaterial
// loaded, two null pointers would compare equal.
bool MiniMissionItem::IsSkipGreyed() const {
    const engine::Image* icon = SkipOrClaimIcon.Get();
    return icon != nullptr && icon->material != nullptr && icon->material == GrayMaterial;
}

void MiniMissionItem::OnSkipOrClaimPressed() {
    // A row in its transition has already paid or been paid for its mission.
    if (busy || !currentMission) return;
    SoundMgr& sound = SoundMgr::Instance();
    MiniMissionMgr& missions = MiniMissionMgr::Instance();
    if (!currentMission->IsCompleted()) {
        // Set before the call, because the manager receives this row and a transition without an
        // animator ends at once in DisplayNextMission, which clears the flag. Setting it
        // afterwards could leave the row locked.
        busy = true;
        const bool skipped = missions.SkipMission(currentMission.get(), this);
        sound.PlaySFX_UI(skipped ? SoundDefine::UI::BUY_ITEM : SoundDefine::UI::ERROR);
        if (!skipped) busy = false;
        // The box is refreshed after a refusal as well as after a skip.
        if (MissionBox* box = Owner().GetComponentInParent<MissionBox>()) box->RefreshButtonState();
        return;
    }
    // Blocks claims only; an open mission has already been handled above and can still be skipped.
    if (claimDisabled) return;
    sound.PlaySFX_UI(SoundDefine::UI::CLAIM);
    busy = true;
    if (missions.ClaimMission(currentMission.get(), this)) {
        RateGameMgr::Instance().ShowRateGamePopup(false);
    } else {
        busy = false;
    }
}

// With isMinusCoins no coins fly and the callback runs at once; otherwise it is handed to the coin
// flight. The animation is triggered in both cases.
void MiniMissionItem::StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying) {
    if (isMinusCoins) {
        if (callbackCoinFlying) callbackCoinFlying();
    } else {
        FlyCoinsToCounter(flyingCoinPosition.Get(), FlyingCoinsTemplate, std::move(callbackCoinFlying));
    }
    Trigger("Transition");
    // Without a transition to call it, the next mission shows at once.
    if (!animator) DisplayNextMission();
}

void MiniMissionItem::DisplayNextMission() {
    // With no next mission waiting, the current one is drawn again, and the row is freed for
    // presses either way.
    if (nextMission) {
        currentMission = nextMission;
        nextMission = nullptr;
    }
    busy = false;
    DisplayMission(currentMission, false);
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POPUP);
}

// DisplayMission is virtual, so a MissionElementMenu row refreshes its icon here too.
void MiniMissionItem::RefreshButton() { DisplayMission(currentMission, false); }

void MiniMissionItem::ResetButtonState() {
    Bind();
    Trigger("Idle");
    claimDisabled = false;
    MenuParts::SetActive(SkipOrClaimButton.Get(), true);
    if (engine::Image* done = DoneIcon.Get()) done->Owner().SetActive(false);
}

// The flag is what stops the claim; the trigger only shows it.
void MiniMissionItem::SetDisableClaim(bool isDisable) {
    claimDisabled = isDisable;
    Trigger(isDisable ? "DisableClaim" : "Idle");
}

// ---- the menus' row -----------------------------------------------------------------------------------------

void MissionElementMenu::Awake() {
    MiniMissionItem::Awake();
    MissionIcon = MenuParts::Find<engine::Image>(*this, "MissionIcon");
}

void MissionElementMenu::DisplayMission(std::shared_ptr<MiniMissionBase> mission, bool) {
    // Copied out first, because the mission is moved into the base call and the pointer is empty
    // afterwards.
    const std::string icon = mission ? mission->GetIconName() : std::string();
    MiniMissionItem::DisplayMission(std::move(mission), false);
    // A mission without an icon name leaves the previous picture in place.
    if (!icon.empty()) SetMissionIcon(icon);
}

void MissionElementMenu::SetMissionIcon(const std::string& name) {
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) ui_binding::ShowSprite(MissionIcon.Get(), ui->GetMissionIconByName(name));
}
