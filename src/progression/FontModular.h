#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The language groups that share one font and one set of header styles. No language uses LOW_SETTING; it
// is kept so that settings data may hold an entry for it.
enum class FontModular : int32_t {
    ENGLISH = 0,
    EUROPE = 1,
    ASIAN = 2,
    ASIAN_THAI = 3,
    ASIAN_CHINESE = 4,
    ASIAN_KOREAN = 5,
    LOW_SETTING = 6,
};

namespace font_modular {

// "ENGLISH" ... "LOW_SETTING"; none for another name.
std::optional<FontModular> FromName(std::string_view name);

}  // namespace font_modular
