#pragma once

#include <string>
#include <string_view>

// Every "{0}" of a localised text becomes the value; any other brace is left as written, since some languages
// use braces of their own.
inline std::string FillPlaceholder(std::string text, const std::string& value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    for (size_t at = text.find(PLACEHOLDER); at != std::string::npos; at = text.find(PLACEHOLDER, at + value.size())) {
        text.replace(at, PLACEHOLDER.size(), value);
    }
    return text;
}
