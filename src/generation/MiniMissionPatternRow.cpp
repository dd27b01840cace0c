/*
 * Counts the difficulties of a pattern entry by entry, so "Easy,Hard,Easy" gives two easy, no
 * medium and one hard.
 */
#include "generation/MiniMissionPatternRow.h"

MiniMissionPatternRow::MiniMissionPatternRow(int32_t time, std::string_view pattern) : Time(time) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = pattern.find(',', start);
        const std::string_view entry = pattern.substr(start, comma == std::string_view::npos ? pattern.npos : comma - start);
        if (entry == "Easy") ++EasyCount;
        else if (entry == "Medium") ++MediumCount;
        else ++HardCount;
        // Tested after counting, so the last entry, which no comma follows, is counted too.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}
