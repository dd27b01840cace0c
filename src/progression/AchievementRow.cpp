#include "progression/AchievementRow.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Log.h"

namespace {

std::array<int32_t, AchievementRow::NUM_STAGE> FourStages(const std::vector<int32_t>& values, const char* message) {
    std::array<int32_t, AchievementRow::NUM_STAGE> stages{};
    if (values.size() < static_cast<size_t>(AchievementRow::NUM_STAGE)) {
        engine::Log::Error(std::string("[AchievementRow] ") + message + " " + std::to_string(values.size()));
        return stages;
    }
    std::copy_n(values.begin(), AchievementRow::NUM_STAGE, stages.begin());
    return stages;
}

}  // namespace

AchievementRow::AchievementRow(RecordElement id, std::string icon, const std::vector<int32_t>& amounts,
                               const std::vector<int32_t>& rewards)
    : IconString(std::move(icon)),
      id(id),
      amount(FourStages(amounts, "Achievement is not enough amount.")),
      reward(FourStages(rewards, "Achievement is not enough reward.")) {}
