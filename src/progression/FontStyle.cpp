/*
 * Converts header styles to and from their names through one table whose positions are the
 * FontStyle values.
 */
#include "progression/FontStyle.h"

#include <array>

namespace {

// Order matters: "H3_WHITE" sits at index 3 because H3_WHITE = 3. A name put elsewhere would shift
// those after it.
constexpr std::array<std::string_view, font_style::COUNT> NAMES = {
    "H1_SHADOW_PINK", "H2_SHADOW",       "H3_SHADOW",  "H3_WHITE",    "H3_PINK_SHADOW",   "H3_SHADOW_PINK",
    "H4_SHADOW",      "H4_PINK",         "H5_WHITE",   "H5_GREEN_SHADOW", "H5_SHADOW",    "H5_BLACK",
    "H5_PINK",        "H2_BLACK",        "H6_BLACK",   "H3_YELLOW_SHADOW", "H4_PINK_SHADOW", "H2_PINK_SHADOW",
    "H4_WHITE_LOW",   "H3_BLACK_LOW",    "H2_SHADOW_GREEN",
};

}  // namespace

std::optional<FontStyle> font_style::FromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<FontStyle>(i);
    }
    return std::nullopt;
}

std::string_view font_style::Name(FontStyle style) {
    // A negative value becomes a huge unsigned index, so one bounds check covers both ends.
    const auto index = static_cast<std::size_t>(style);
    return index < NAMES.size() ? NAMES[index] : std::string_view("?");
}
