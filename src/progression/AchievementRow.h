#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/RecordElement.h"

// One achievement: four stages of rising targets on one lifetime counter, each paying its medals when claimed.
// A stage moves from open to completed (its target reached, waiting for the player's claim) to claimed; after the
// fourth claim the achievement is fully completed.
class AchievementRow {
public:
    static constexpr int32_t NUM_STAGE = 4;
    static constexpr std::string_view TITLE_PREFIX = "AT_";
    static constexpr std::string_view DESCRIPTION_PREFIX = "AD_";

    // Told whenever a stage's target is reached (the hero shows his surprise). The game core plugs in here;
    // with nothing plugged in, nobody reacts.
    using CompleteNotice = std::function<void()>;
    static void SetCompleteNotice(CompleteNotice notice);

    AchievementRow() = default;
    // A list of targets or rewards shorter than four is logged and read as four zeros. Title and description are
    // taken in the current language.
    AchievementRow(RecordElement id, std::string icon, const std::vector<int32_t>& amounts,
                   const std::vector<int32_t>& rewards);

    // Marks the current stage completed once its counter reaches the target.
    void Update();
    bool IsWaitingForClaim();
    // Moves to the next stage, owes the player its medals in the same save, and returns them; -1 when nothing
    // is claimable. The caller pays them into the balance when its coins have landed
    // (GameSave::CollectOwedMedals).
    int32_t ClaimReward();
    // The counter and the current stage's target (the last one once all are claimed): "120/500".
    std::string GetProcessString() const;
    // The current stage's medals, or the empty text once every stage is claimed.
    std::string RewardString() const;
    // A saved stage: outside 0 to 4 it is pinned to the nearer end.
    void SetStage(int32_t value);

    RecordElement Id() const { return id; }
    const std::string& Icon() const { return IconString; }
    const std::array<int32_t, NUM_STAGE>& Amounts() const { return amount; }
    const std::array<int32_t, NUM_STAGE>& Rewards() const { return reward; }
    int32_t Stage() const { return stage; }
    bool IsCompleted() const { return isCompleted; }
    bool IsFullCompleted() const { return isFullCompleted; }

    std::string Title;
    std::string Description;
    std::string IconString;

private:
    // The description names the target of the given stage.
    void SetDescription(int32_t targetStage);
    std::string CounterName() const;

    RecordElement id = RecordElement::NONE;
    std::array<int32_t, NUM_STAGE> amount{};
    std::array<int32_t, NUM_STAGE> reward{};
    int32_t stage = 0;
    bool isCompleted = false;
    bool isFullCompleted = false;
};
