#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The header styles a text of the interface can carry: size, then colour and effect.
enum class FontStyle : int32_t {
    H1_SHADOW_PINK = 0,
    H2_SHADOW = 1,
    H3_SHADOW = 2,
    H3_WHITE = 3,
    H3_PINK_SHADOW = 4,
    H3_SHADOW_PINK = 5,
    H4_SHADOW = 6,
    H4_PINK = 7,
    H5_WHITE = 8,
    H5_GREEN_SHADOW = 9,
    H5_SHADOW = 10,
    H5_BLACK = 11,
    H5_PINK = 12,
    H2_BLACK = 13,
    H6_BLACK = 14,
    H3_YELLOW_SHADOW = 15,
    H4_PINK_SHADOW = 16,
    H2_PINK_SHADOW = 17,
    H4_WHITE_LOW = 18,
    H3_BLACK_LOW = 19,
    H2_SHADOW_GREEN = 20,
};

namespace font_style {

inline constexpr int32_t COUNT = 21;

// "H1_SHADOW_PINK" ... "H2_SHADOW_GREEN"; none for another name.
std::optional<FontStyle> FromName(std::string_view name);
std::string_view Name(FontStyle style);

}  // namespace font_style
