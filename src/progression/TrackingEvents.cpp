/*
 * Expands the header's list of enumerations twice, first into constant arrays pairing each
 * enumerator's text with its value, then into the Names overloads that return those arrays as
 * spans. The helpers behind the header's Parse template are defined here as well.
 */
#include "progression/TrackingEvents.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Invariant.h"

namespace {

#define GROMBLE_ROW(name, value) {#name, TrackingEvents::name},
#define GROMBLE_TABLE(type, list) \
    constexpr TrackingEvents::Named<TrackingEvents::type> type##_NAMES[] = {list(GROMBLE_ROW)};
GROMBLE_TRACKING_ENUMERATIONS(GROMBLE_TABLE)
#undef GROMBLE_TABLE
#undef GROMBLE_ROW

}  // namespace

#define GROMBLE_NAME_TABLE(type, list) \
    std::span<const TrackingEvents::Named<TrackingEvents::type>> TrackingEvents::Names(type) { return type##_NAMES; }
GROMBLE_TRACKING_ENUMERATIONS(GROMBLE_NAME_TABLE)
#undef GROMBLE_NAME_TABLE

bool TrackingEvents::SameIgnoringCase(std::string_view a, std::string_view b) {
    // std::toupper is undefined for negative values, hence the unsigned char parameters; texts of
    // different length compare unequal.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

std::optional<int32_t> TrackingEvents::ParseNumber(std::string_view text) { return engine::Invariant::ParseInt(text); }
