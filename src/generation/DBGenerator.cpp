/*
 * Joins the segment tables to the order of challenge types and answers each request with a section
 * name. Init makes both halves together, so a null segmentData means Init has not run. Reset picks
 * the type group, then Next draws a segment of the current type and moves the selector on when the
 * segment data asks for it.
 */
#include "generation/DBGenerator.h"

#include <vector>

#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"

void DBGenerator::Init(const SectionGeneratorDef& definition) {
    (void)definition;
    const GrombleDatabase* database = GrombleDatabase::Instance();
    if (database != nullptr) {
        segmentData = database->QuerySegment();
        typeSelector = database->QuerySegmentTypeSelector();
    } else {
        // Quitting: nothing to read, but the generator still answers.
        segmentData = std::make_unique<SegmentData>(std::vector<Segment>{}, std::vector<Segment>{}, std::vector<Segment>{});
        typeSelector = std::make_unique<SegmentTypeSelector>(std::vector<std::vector<int32_t>>{});
    }
}

void DBGenerator::Reset() {
    if (segmentData == nullptr) return;
    segmentData->Reset();
    // Must follow the reset above, as the pick uses the valid types segmentData reports after it.
    typeSelector->PickFrom(segmentData->GetValidSegmentType());
}

std::optional<std::string> DBGenerator::Next(StartCallback& onStart) {
    // Cleared first, so the placeholder returns below leave no callback from an earlier call.
    onStart = nullptr;
    if (segmentData == nullptr) return std::string(SegmentData::NOT_FOUND);
    const std::optional<int32_t> type = typeSelector->GetCurrentType();
    if (!type) {
        engine::Log::Error(std::string("[DBGenerator] No segment type to lay (no type group, or an empty one); ") +
                           SegmentData::NOT_FOUND + " stands in");
        return std::string(SegmentData::NOT_FOUND);
    }
    bool advanceType = false;
    std::string name = segmentData->Next(*type, advanceType, onStart);
    if (advanceType) typeSelector->GoNextType();
    return name;
}
