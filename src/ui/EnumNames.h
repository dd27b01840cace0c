#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// An enumeration's values with the names data and logs write them by.
template <class E, std::size_t N>
using EnumNameTable = std::array<std::pair<E, std::string_view>, N>;

// The value's name; its number when the table lacks it.
template <class E, std::size_t N>
std::string EnumName(const EnumNameTable<E, N>& table, E value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) return std::string(name);
    }
    return std::to_string(static_cast<int>(value));
}

// The value of a name; none for a name the table lacks.
template <class E, std::size_t N>
std::optional<E> EnumValue(const EnumNameTable<E, N>& table, std::string_view name) {
    for (const auto& [entry, text] : table) {
        if (text == name) return entry;
    }
    return std::nullopt;
}
