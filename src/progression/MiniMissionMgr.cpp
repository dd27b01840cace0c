/*
 * Runs the three mission slots and two special missions that appear during a run: the next
 * thousand of distance and a new best distance. Init builds them from the table and the save,
 * NewRun starts them for a run, and Update checks them during play and shows notices. Claiming or
 * skipping puts a new mission in the slot, saves, and passes it to the row on screen if there is
 * one. Game state and interface are reached through the replaceable services, while the save,
 * tracking and records are reached directly.
 */
#include "progression/MiniMissionMgr.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* SKIP_PRICE_NAME = "skip_mission";
constexpr const char* THOUSAND_UNITS_KEY = "MS_FINISH_1000M";
constexpr const char* NEW_RECORD_KEY = "MS_NEW_RECORD";
constexpr const char* SPECIAL_ICON = "Record";
// FinishSpecialMission tells the two special missions apart by these serials, so they must stay
// different.
constexpr int32_t THOUSAND_UNITS_SERIAL = 0;
constexpr int32_t NEW_RECORD_SERIAL = 1;
constexpr int32_t THOUSAND = 1000;

const CountingMission* AsCounting(const MiniMissionBase* mission) {
    // A null mission gives null here too, so it is logged and turned away like one of another
    // kind.
    const auto* counting = dynamic_cast<const CountingMission*>(mission);
    if (!counting) engine::Log::Error("[MiniMissionMgr] Mission is not Count Mission.");
    return counting;
}

std::string CounterName(const CountingMission& mission) { return std::string(RecordElementName(mission.Id())); }

}  // namespace

// Each function looks up the game or the interface when it is called, not when it is made, so the
// manager can be constructed before either exists. Without a game, isPlaying answers false and
// Update does nothing; without an interface, the calls that show something have no effect.
MiniMissionMgr::Services MiniMissionMgr::DefaultServices() {
    Services defaults;
    defaults.isPlaying = [] {
        const Game* game = Game::Instance();
        return game && game->IsPlaying();
    };
    defaults.isInSequence = [] {
        const Game* game = Game::Instance();
        return game && game->GetCurrentSequenceType() != Game::SequenceType::NONE;
    };
    defaults.showNotice = [](const std::string& description, const std::string& icon, SoundDefine::UI appearSFX,
                             SoundDefine::UI disappearSFX) {
        UIManager* ui = UIManager::Instance();
        if (ui) ui->ShowMissionCompleteNotification(description, icon, appearSFX, disappearSFX);
    };
    defaults.showOkDialog = [](const std::string& title, const std::string& text) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowOKPopup(title, text, SoundDefine::UI::NONE);
    };
    defaults.swellMedalCounter = [] {
        UIManager* ui = UIManager::Instance();
        engine::SceneObject* coin = ui ? ui->GetTopbarPurchaseCoin() : nullptr;
        if (engine::Animator* animator = coin ? coin->GetComponent<engine::Animator>() : nullptr) {
            animator->SetTrigger("Swollen");
        }
    };
    defaults.refreshUI = [] {
        if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
    };
    return defaults;
}

MiniMissionMgr::MiniMissionMgr() : services(DefaultServices()) {}

void MiniMissionMgr::SetServices(Services newServices) {
    // A function left empty gets its default, not the one set before, so each call replaces the
    // whole set. The rest of the class can then call every service without testing it.
    const Services defaults = DefaultServices();
    if (!newServices.isPlaying) newServices.isPlaying = defaults.isPlaying;
    if (!newServices.isInSequence) newServices.isInSequence = defaults.isInSequence;
    if (!newServices.showNotice) newServices.showNotice = defaults.showNotice;
    if (!newServices.showOkDialog) newServices.showOkDialog = defaults.showOkDialog;
    if (!newServices.swellMedalCounter) newServices.swellMedalCounter = defaults.swellMedalCounter;
    if (!newServices.refreshUI) newServices.refreshUI = defaults.refreshUI;
    services = std::move(newServices);
}

void MiniMissionMgr::Init() {
    // The missions must exist before NewRun can start them.
    ResetMissionData();
    NewRun();
}

void MiniMissionMgr::ResetMissionData() {
    // This comes first because its constructor may move slots to other rows, and the loop below
    // asks which ones were moved.
    data = std::make_unique<MiniMissionData>();
    GameSave& save = GameSave::Instance();
    const std::vector<std::string> completed = SaveMgr::SplitList(save.GetCurrentMission(), ',');
    for (int32_t slot = 0; slot < MISSION_COUNT; ++slot) {
        Mission mission = data->GetMissionAt(slot);
        // A slot put back on another row must not hand that row the completion of the one it held.
        const bool savedDone = static_cast<size_t>(slot) < completed.size() && completed[slot] == "1";
        if (mission && savedDone && !data->WasRepaired(slot)) mission->SetCompelete();
        // The largest serial held is where the walk through the table goes on: with 4, 6 and 5 in
        // the slots, the next mission comes from row 7, whichever slot is freed.
        if (mission) maxSerialMission = std::max(maxSerialMission, mission->GetSerial());
        missions[static_cast<size_t>(slot)] = std::move(mission);
    }

    lastDistance = 0;
    GetNew1000MMission(0);
    GetNewBeatRecordMission();

    // The writer reaches the manager through Instance, so it never holds on to one that tests dropped. With no
    // mission (a table that did not read) it writes nothing, so the completion loaded is kept, not wiped.
    save.SetKeyWriter(GameSave::KEY_CURRENT_MISSION, [](SaveMgr& store, std::string_view key) {
        if (!MiniMissionMgr::HasInstance()) return;
        const MiniMissionMgr& manager = MiniMissionMgr::Instance();
        const bool any = std::any_of(manager.missions.begin(), manager.missions.end(),
                                     [](const Mission& mission) { return mission != nullptr; });
        if (any) store.SaveString(key, manager.GetSaveString());
    });
}

void MiniMissionMgr::NewRun() {
    for (const Mission& mission : missions) {
        if (mission) mission->StartRun();
    }
    lastDistance = 0;
    // The special missions are built anew before the loop below starts them; starting them earlier
    // would only start objects that are about to be replaced. The record mission also picks up a
    // best distance that has changed since the last run.
    GetNew1000MMission(0);
    GetNewBeatRecordMission();
    for (const Mission& special : specialMissions) {
        if (special) special->StartRun();
    }
}

void MiniMissionMgr::Notice(const CountingMission& mission, SoundDefine::UI appearSFX) const {
    services.showNotice(mission.GetDescription(), mission.GetIconName(), appearSFX,
                        SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
}

void MiniMissionMgr::Update() {
    if (!services.isPlaying()) return;
    const bool inSequence = services.isInSequence();

    for (size_t entry = 0; entry < specialMissions.size(); ++entry) {
        // Held here, since finishing the mission replaces the entry.
        const Mission special = specialMissions[entry];
        // Update stands before inSequence in this test, so a special mission still checks its
        // progress during a sequence. Its notice and replacement are skipped then, and the entry
        // stays in place for a later pass to look at again.
        if (!special || !special->Update() || inSequence) continue;
        const bool newRecord = special->GetDescriptionID() == NEW_RECORD_KEY;
        Notice(*special, newRecord ? SoundDefine::UI::NEW_RECORD_IN : SoundDefine::UI::OBJECTIVE_COMPLETE_IN);
        FinishSpecialMission(special.get());
    }

    for (const Mission& mission : missions) {
        // Passing over completed missions keeps a mission that waits to be claimed from being
        // announced on every pass.
        if (!mission || mission->IsCompleted()) continue;
        if (mission->Update() && !inSequence) Notice(*mission, SoundDefine::UI::OBJECTIVE_COMPLETE_IN);
    }
}

// Matches by serial rather than by pointer, so a row showing another object of the same table row
// still finds its slot. The search runs from the last slot down, so if two slots hold the same
// serial, the higher one is found.
int32_t MiniMissionMgr::SlotOf(const CountingMission& mission) const {
    for (int32_t slot = MISSION_COUNT - 1; slot >= 0; --slot) {
        const Mission& held = missions[static_cast<size_t>(slot)];
        if (held && held->GetSerial() == mission.GetSerial()) return slot;
    }
    return -1;
}

MiniMissionMgr::Mission MiniMissionMgr::ReplaceMission(int32_t slot) {
    // Only a slot holding a mission is replaced, and missions exist only once the table has been read.
    data->FinishMission(slot, maxSerialMission);
    Mission next = data->GetMissionAt(slot);
    if (next) maxSerialMission = std::max(maxSerialMission, next->GetSerial());
    missions[static_cast<size_t>(slot)] = next;
    return next;
}

bool MiniMissionMgr::ClaimMission(const MiniMissionBase* mission, RowItem* item) {
    const CountingMission* claimed = AsCounting(mission);
    if (!claimed) return false;
    // The slot's own mission decides: a row still showing a mission the slot has since given up (a second
    // press, a screen not refreshed) must not pay it again or take another slot's mission.
    const int32_t slot = SlotOf(*claimed);
    // The slot is tested first, since -1 must not be used as an index.
    if (slot < 0 || !missions[static_cast<size_t>(slot)]->IsCompleted()) {
        engine::Log::Warning("[MiniMissionMgr] Claim of " + claimed->GetDescriptionID() +
                             (slot < 0 ? ", which no slot holds" : ", which is not completed") + ", refused");
        return false;
    }
    // This copy keeps the claimed mission alive after ReplaceMission overwrites the slot; its
    // amount and counter name are still needed for tracking.
    const Mission held = missions[static_cast<size_t>(slot)];
    const int32_t reward = held->GetReward();
    const Mission next = ReplaceMission(slot);

    TrackingMgr::Instance().CurrencyItemIncomes(TrackingEvents::TRACKING_INCOME_SOURCE_QUEST_COMPLETED, held->Amount(),
                                                reward, "TRACKING_INCOME_CRITERIA_MS_" + CounterName(*held), 0, 0);
    RunRecord::Instance().Increase(RecordElement::MINIMISSION_COMPLETED);

    // The reward is owed from the very save that gives the slot its next mission: a game killed while the coins
    // fly still pays it at the next launch, and the claimed mission is gone, so it never pays twice.
    GameSave& save = GameSave::Instance();
    save.AddOwedMedals(reward);
    save.Save();

    // Only the reward is captured, and the manager and save are looked up when the function runs,
    // so it doesn't depend on the row or the mission still being there. It must run once per
    // claim, because every run collects the reward from the owed medals.
    auto coinsArrived = [reward] {
        MiniMissionMgr& manager = MiniMissionMgr::Instance();
        manager.services.swellMedalCounter();
        GameSave& model = GameSave::Instance();
        model.CollectOwedMedals(reward);
        model.Save();
        manager.services.refreshUI();
    };
    if (item) {
        item->SetNextMissionData(next);
        item->StartTransition(false, std::move(coinsArrived));
    } else {
        // With no row to animate, the owed medals are collected at once, before the claim returns.
        coinsArrived();
    }
    return true;
}

int32_t MiniMissionMgr::GetSkipPrice() {
    const int32_t price = SkerraWrapper::Instance().GetItemPriceByName(SKIP_PRICE_NAME);
    // A price of zero or less counts as no price, so a skip is never free or, through the negated
    // amount below, a gain of medals.
    return price > 0 ? price : DEFAULT_SKIP_PRICE;
}

// Replaces a mission for medals, whether or not it is completed. No reward is paid and the counter
// of completed missions doesn't grow.
bool MiniMissionMgr::SkipMission(const MiniMissionBase* mission, RowItem* item) {
    const CountingMission* skipped = AsCounting(mission);
    if (!skipped) return false;
    const int32_t slot = SlotOf(*skipped);
    if (slot < 0) {
        engine::Log::Warning("[MiniMissionMgr] Skip of " + skipped->GetDescriptionID() +
                             ", which no slot holds, refused");
        return false;
    }
    const int32_t price = GetSkipPrice();
    GameSave& save = GameSave::Instance();
    // The balance is checked before anything changes, so a refusal leaves slot and medals as they
    // were. Having exactly the price is enough.
    if (save.MedalAmount() < price) {
        const Localization& texts = Localization::Instance();
        services.showOkDialog(texts.GetString("UI_ERROR_MEDALS"), texts.GetString("UI_NOT_ENOUGHT_MEDAL"));
        return false;
    }

    const Mission held = missions[static_cast<size_t>(slot)];
    const Mission next = ReplaceMission(slot);
    // The price is taken before the save that also keeps the new row, so the two are stored
    // together. Unlike a claim, nothing waits for the animation, which only swells the medal
    // counter.
    save.AddMedalAmount(-price);
    save.Save();
    if (item) {
        item->SetNextMissionData(next);
        item->StartTransition(true, [] { MiniMissionMgr::Instance().services.swellMedalCounter(); });
    } else {
        services.swellMedalCounter();
    }
    TrackingMgr::Instance().CurrencySpent("TRACKING_ITEM_NAME_MS_" + CounterName(*held), price,
                                          TrackingEvents::TRACKING_SPEND_ACTION_SKIP_MISSION,
                                          TrackingEvents::TRACKING_SCREEN_MISSIONS, held->Amount());
    return true;
}

void MiniMissionMgr::GetNew1000MMission(int32_t distance) {
    int32_t target = distance + THOUSAND;
    // A slot mission already asking for this distance would complete together with it: the special one
    // then asks for the next thousand.
    for (const Mission& mission : missions) {
        // From distance 0 the target is 1000; if a slot mission already asks for 1000, it becomes
        // 2000.
        if (mission && mission->Id() == RecordElement::DISTANCE && mission->Amount() == target) target += THOUSAND;
    }
    // Despite its name this keeps the target, not the distance covered. FinishSpecialMission
    // starts from it, so after 2000 the next mission asks for 3000, however far the player has run
    // by then.
    lastDistance = target;
    specialMissions[0] = std::make_shared<CountingMission>(RecordElement::DISTANCE, THOUSAND_UNITS_SERIAL,
                                                           THOUSAND_UNITS_KEY, target, 0, SPECIAL_ICON, distance);
}

void MiniMissionMgr::GetNewBeatRecordMission() {
    const int32_t best = RunRecord::Instance().Get(RecordElement::DISTANCE_BEST);
    // The target is one past the best, so equalling it isn't a record: a best of 2500 asks for
    // 2501. With no best yet the entry is empty, and Update passes over it.
    specialMissions[1] = best > 0 ? std::make_shared<CountingMission>(RecordElement::DISTANCE, NEW_RECORD_SERIAL,
                                                                      NEW_RECORD_KEY, best + 1, 0, SPECIAL_ICON, 0)
                                  : nullptr;
}

void MiniMissionMgr::FinishSpecialMission(const MiniMissionBase* mission) {
    const CountingMission* special = AsCounting(mission);
    if (!special) return;
    // The distance mission is followed at once by its next one, while the record mission leaves an
    // empty entry until NewRun or ResetMissionData builds it again.
    if (special->GetSerial() == THOUSAND_UNITS_SERIAL) GetNew1000MMission(lastDistance);
    else if (special->GetSerial() == NEW_RECORD_SERIAL) specialMissions[1] = nullptr;
}

std::string MiniMissionMgr::GetSaveString() const {
    std::string text;
    for (size_t slot = 0; slot < missions.size(); ++slot) {
        if (slot > 0) text += ',';
        // An empty slot still writes "0", because ResetMissionData matches the pieces to slots by
        // their position; leaving one out would shift the later slots' completion.
        text += missions[slot] ? missions[slot]->GetSaveString() : "0";
    }
    return text;
}
