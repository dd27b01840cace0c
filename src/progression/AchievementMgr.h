#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "progression/AchievementRow.h"

// The achievements of the design table "Database/AchievementSystem" with the stages the player has claimed.
// Rows are shared: the achievements screen keeps the rows it shows, and a reload (a language change) hands out
// new rows without pulling the old ones from under it.
class AchievementMgr : public Singleton<AchievementMgr> {
public:
    using Row = std::shared_ptr<AchievementRow>;

    // Reads the rows again (titles in the current language), applies the saved stages and orders the display
    // list. From then on every save writes the stages.
    void ResetData();
    // Rows waiting for a claim first, in reverse table order, then the others in table order.
    void UpdateDisplayList();
    const std::vector<Row>& AchievementData() const { return displayData; }
    // The rows in table order, the order of the save value.
    const std::vector<Row>& Data() const { return data; }

    // The main menu's badge: some stage waits for its claim.
    bool IsHaveCompleteAchievement();
    int32_t GetTotalAchievements() const;
    int32_t GetNumCompletedAchievement() const;
    // Claimed stages over all stages, each at least two digits: "03/48".
    std::string GetProgressString() const;
    std::string GetSaveString() const;

private:
    friend class Singleton<AchievementMgr>;
    AchievementMgr() = default;

    std::vector<Row> data;
    std::vector<Row> displayData;
};
