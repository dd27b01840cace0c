#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The mission table row held by each of the three mission slots, kept in the save as "DoneMission".
class MiniMissionDone {
public:
    static constexpr int32_t LENGTH = 3;

    // Slots 0, 1 and 2 hold rows 0, 1 and 2.
    MiniMissionDone();
    // From the save value: positions joined by ":". A piece that is not a row position reads as 0; a slot the
    // value does not reach keeps its first-launch row; extra pieces are ignored.
    explicit MiniMissionDone(std::string_view saveValue);

    void FinishMission(int32_t slot, int32_t position);
    // The row position of a slot, or -1 for a slot that does not exist.
    int32_t GetIDAt(int32_t slot) const;
    int32_t GetLength() const { return LENGTH; }
    std::string GetSaveString() const;

    bool operator==(const MiniMissionDone& other) const { return doneMission == other.doneMission; }

private:
    std::array<int32_t, LENGTH> doneMission;
};
