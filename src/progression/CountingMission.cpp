/*
 * Measures a mission as the growth of a RunRecord counter from a baseline. RestartCounting takes
 * the baseline and derives the target, Update reads the counter and latches completion, and
 * StartRun moves the baseline until that has happened.
 */
#include "progression/CountingMission.h"

#include <utility>

#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/Saturating.h"
#include "progression/TextPlaceholder.h"

namespace {

CountingMission::FinishNotice& Notice() {
    static CountingMission::FinishNotice notice;
    return notice;
}

std::string LocalNumber(int64_t value) { return Localization::Instance().GetLocalizeNumber(value); }

}  // namespace

void CountingMission::SetFinishNotice(FinishNotice notice) { Notice() = std::move(notice); }

// The text names the full targetCount, while only the rest is counted: 100 with startCount 30
// leaves 70.
CountingMission::CountingMission(RecordElement counter, int32_t serial, std::string descriptionKey,
                                 int32_t targetCount, int32_t reward, std::string icon, int32_t startCount)
    : MiniMissionBase(counter, reward, std::move(icon)),
      amount(SaturatingAdd(targetCount, -static_cast<int64_t>(startCount))),
      descriptionID(std::move(descriptionKey)),
      serial(serial) {
    if (!descriptionID.empty()) {
        description = FillPlaceholder(Localization::Instance().GetString(descriptionID), LocalNumber(targetCount));
    }
    RestartCounting();
}

void CountingMission::RestartCounting() {
    from = current = RunRecord::Instance().Get(id);
    target = SaturatingAdd(from, amount);
    isCompleted = false;
}

void CountingMission::StartRun() {
    // Progress of an unfinished mission is dropped; a finished one stays finished.
    if (!isCompleted) RestartCounting();
}

bool CountingMission::Update() {
    if (isCompleted) return true;
    current = RunRecord::Instance().Get(id);
    if (current < target) return false;
    isCompleted = true;
    if (Notice()) Notice()();
    return true;
}

std::string CountingMission::GetProcessString() const {
    // Both numbers are relative to the baseline: from 250, current 280 and target 320 show 30 /
    // 70.
    return LocalNumber(static_cast<int64_t>(current) - from) + " / " + LocalNumber(static_cast<int64_t>(target) - from);
}
