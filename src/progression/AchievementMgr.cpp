#include "progression/AchievementMgr.h"

#include <deque>
#include <optional>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"

void AchievementMgr::ResetData() {
    data.clear();
    displayData.clear();

    std::vector<AchievementRow> rows;
    if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryAchievement(rows);
    for (AchievementRow& row : rows) {
        // A row on no counter could never complete, and its counter would be read at index -1.
        if (row.Id() == RecordElement::NONE) {
            engine::Log::Error("[AchievementMgr] An achievement names no counter; left out");
            continue;
        }
        data.push_back(std::make_shared<AchievementRow>(std::move(row)));
    }

    GameSave& save = GameSave::Instance();
    const std::string saved = save.GetAchievementSave();
    if (!saved.empty()) {
        const std::vector<std::string> pieces = SaveMgr::SplitList(saved, ',');
        for (size_t i = 0; i < pieces.size() && i < data.size(); ++i) {
            // A damaged stage must neither stop the launch nor pay a stage twice: a text reads 0, a number
            // outside the four stages is pinned to the nearer end.
            const std::optional<int> stage = engine::Invariant::ParseInt(pieces[i]);
            if (!stage || *stage < 0 || *stage > AchievementRow::NUM_STAGE) {
                engine::Log::Warning("[AchievementMgr] Saved stage \"" + pieces[i] + "\" of " + data[i]->Title +
                                     " is out of range");
            }
            data[i]->SetStage(stage.value_or(0));
        }
    }
    UpdateDisplayList();

    // The writer reaches the manager through Instance, so it never holds on to one that tests dropped.
    // With no rows (a table that did not read) it writes nothing, so the stages loaded are kept, not wiped.
    save.SetKeyWriter(GameSave::KEY_ACHIEVEMENT, [](SaveMgr& store, std::string_view key) {
        const AchievementMgr& manager = AchievementMgr::Instance();
        if (!manager.data.empty()) store.SaveString(key, manager.GetSaveString());
    });
}

void AchievementMgr::UpdateDisplayList() {
    std::deque<Row> ordered;
    for (const Row& row : data) {
        if (row->IsWaitingForClaim()) ordered.push_front(row);
        else ordered.push_back(row);
    }
    displayData.assign(ordered.begin(), ordered.end());
}

bool AchievementMgr::IsHaveCompleteAchievement() {
    for (const Row& row : data) {
        if (row->IsWaitingForClaim()) return true;
    }
    return false;
}

int32_t AchievementMgr::GetTotalAchievements() const {
    return static_cast<int32_t>(data.size()) * AchievementRow::NUM_STAGE;
}

int32_t AchievementMgr::GetNumCompletedAchievement() const {
    int32_t claimed = 0;
    for (const Row& row : data) claimed += row->Stage();
    return claimed;
}

std::string AchievementMgr::GetProgressString() const {
    const auto twoDigits = [](int32_t value) {
        std::string text = engine::Invariant::FormatInt(value);
        return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
    };
    return twoDigits(GetNumCompletedAchievement()) + "/" + twoDigits(GetTotalAchievements());
}

std::string AchievementMgr::GetSaveString() const {
    std::string text;
    for (const Row& row : data) {
        if (!text.empty()) text += ',';
        text += engine::Invariant::FormatInt(row->Stage());
    }
    return text;
}
