/*
 * Builds a new shared mission from the row's fields on every call.
 */
#include "progression/MiniMissionRow.h"

#include "progression/CountingMission.h"

std::shared_ptr<CountingMission> MiniMissionRow::ConstructMission() const {
    return std::make_shared<CountingMission>(Id, No, DescriptionID, Amount, Reward, IconString, 0);
}
