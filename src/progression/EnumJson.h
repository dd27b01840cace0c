#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Settings data writes an enumeration by name or by number; anything else, or a number outside the
// enumeration, reads as none.
template <class E>
std::optional<E> EnumFromJson(const nlohmann::json& value, int32_t count,
                              std::optional<E> (*fromName)(std::string_view)) {
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= 0 && number < count) return static_cast<E>(number);
        return std::nullopt;
    }
    if (value.is_string()) return fromName(value.get_ref<const std::string&>());
    return std::nullopt;
}
