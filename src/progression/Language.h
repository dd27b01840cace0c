#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The ten languages the game is written in. The names are also the names of the language packs.
enum class Language : int32_t {
    English = 0,
    French = 1,
    German = 2,
    Spanish = 3,
    Russian = 4,
    Indonesian = 5,
    Vietnamese = 6,
    Thai = 7,
    Korean = 8,
    Chinese = 9,
};

namespace languages {

inline constexpr int32_t COUNT = 10;

inline constexpr std::array<std::string_view, COUNT> NAMES = {
    "English", "French", "German", "Spanish", "Russian", "Indonesian", "Vietnamese", "Thai", "Korean", "Chinese"};

inline constexpr bool IsValid(int32_t value) { return value >= 0 && value < COUNT; }

// A stored or reported value the game has no texts for reads as English, so no table is ever read out of
// range and no pack path is ever made from garbage.
inline constexpr Language FromInt(int32_t value) {
    return IsValid(value) ? static_cast<Language>(value) : Language::English;
}

inline constexpr int32_t Index(Language language) {
    const auto value = static_cast<int32_t>(language);
    return IsValid(value) ? value : 0;
}

inline constexpr std::string_view Name(Language language) { return NAMES[static_cast<std::size_t>(Index(language))]; }

// "English" ... "Chinese"; none for another name.
inline constexpr std::optional<Language> FromName(std::string_view name) {
    for (int32_t i = 0; i < COUNT; ++i) {
        if (NAMES[static_cast<std::size_t>(i)] == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

}  // namespace languages
