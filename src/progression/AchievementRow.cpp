/*
 * Moves an achievement through its stages by comparing a RunRecord counter with the current
 * stage's target. Update marks a reached stage and sends the notice, ClaimReward books the medals
 * and opens the next stage, and SetStage restores the position from a save. The counter does not
 * push its changes here: a stage completes only when Update runs, directly or through
 * IsWaitingForClaim or SetStage.
 */
#include "progression/AchievementRow.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Log.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/TextPlaceholder.h"
#include "progression/TrackingMgr.h"

namespace {

// One notice shared by all rows, built on first use so that it can be set at any point of startup.
AchievementRow::CompleteNotice& Notice() {
    static AchievementRow::CompleteNotice notice;
    return notice;
}

// Takes the first four values and ignores any further ones.
std::array<int32_t, AchievementRow::NUM_STAGE> FourStages(const std::vector<int32_t>& values, const char* message) {
    std::array<int32_t, AchievementRow::NUM_STAGE> stages{};
    if (values.size() < static_cast<size_t>(AchievementRow::NUM_STAGE)) {
        engine::Log::Error(std::string("[AchievementRow] ") + message + " " + std::to_string(values.size()));
        return stages;
    }
    std::copy_n(values.begin(), AchievementRow::NUM_STAGE, stages.begin());
    return stages;
}

std::string LocalNumber(int64_t value) { return Localization::Instance().GetLocalizeNumber(value); }

constexpr int32_t LAST_STAGE = AchievementRow::NUM_STAGE - 1;

}  // namespace

void AchievementRow::SetCompleteNotice(CompleteNotice notice) { Notice() = std::move(notice); }

AchievementRow::AchievementRow(RecordElement id, std::string icon, const std::vector<int32_t>& amounts,
                               const std::vector<int32_t>& rewards)
    : IconString(std::move(icon)),
      id(id),
      amount(FourStages(amounts, "Achievement is not enough amount.")),
      reward(FourStages(rewards, "Achievement is not enough reward.")) {
    // Title and description come last because CounterName reads id and SetDescription reads
    // amount.
    Title = Localization::Instance().GetString(std::string(TITLE_PREFIX) + CounterName());
    SetDescription(0);
}

std::string AchievementRow::CounterName() const { return std::string(RecordElementName(id)); }

void AchievementRow::SetDescription(int32_t targetStage) {
    const std::string text = Localization::Instance().GetString(std::string(DESCRIPTION_PREFIX) + CounterName());
    // After the last claim the stage is 4, one past the array; the clamp keeps the fourth target
    // in the text.
    Description = FillPlaceholder(text, LocalNumber(amount[std::clamp(targetStage, 0, LAST_STAGE)]));
}

void AchievementRow::Update() {
    // A stage already waiting returns here, so repeated polling does not send its notice again.
    if (isCompleted || isFullCompleted) return;
    if (stage >= NUM_STAGE) {
        isFullCompleted = true;
        return;
    }
    if (RunRecord::Instance().Get(id) >= amount[stage]) {
        isCompleted = true;
        if (Notice()) Notice()();
    }
}

bool AchievementRow::IsWaitingForClaim() {
    Update();
    return isCompleted && !isFullCompleted;
}

int32_t AchievementRow::ClaimReward() {
    if (isFullCompleted || !isCompleted) return -1;
    // Kept because stage moves on below, while the payout must use the claimed stage's reward;
    // after the fourth claim, stage itself would index past the end.
    const int32_t claimed = stage;
    TrackingMgr::Instance().CurrencyItemIncomes(TrackingEvents::TRACKING_INCOME_SOURCE_ACHIEVEMENT, amount[claimed],
                                                reward[claimed], "TRACKING_INCOME_CRITERIA_AC_" + CounterName(), 0, 0);

    ++stage;
    if (stage >= NUM_STAGE) {
        isFullCompleted = true;
        SetDescription(LAST_STAGE);
    } else {
        // Reopens the row for the next target. With targets 10 and 50 and a counter at 60, the
        // second stage completes at the next Update and needs its own claim.
        isCompleted = false;
        SetDescription(stage);
    }

    // The medals are owed from this very save on: a game killed while the coins fly still pays them at the next
    // launch, and the stage is never claimed twice.
    GameSave& save = GameSave::Instance();
    // Booked after the stage has moved and before Save, so one write holds both.
    save.AddOwedMedals(reward[claimed]);
    save.Save();
    return reward[claimed];
}

std::string AchievementRow::GetProcessString() const {
    const int32_t target = amount[std::min(stage, LAST_STAGE)];
    return LocalNumber(RunRecord::Instance().Get(id)) + "/" + LocalNumber(target);
}

std::string AchievementRow::RewardString() const {
    if (stage >= NUM_STAGE) return "";
    return LocalNumber(reward[stage]);
}

void AchievementRow::SetStage(int32_t value) {
    // 4 is a valid value meaning all claimed, so 7 becomes 4 and -1 becomes 0.
    stage = std::clamp(value, 0, NUM_STAGE);
    if (stage == NUM_STAGE) {
        isCompleted = true;
        isFullCompleted = true;
    }
    SetDescription(stage);
    // A target the counter has already passed is waiting for its claim straight after loading.
    Update();
}
