/*
 * Wraps the utf8 library so that malformed input is repaired once, in Sanitize, and decoding can
 * then use the faster unchecked calls.
 */
#include "engine/platform/Utf8.h"

#include <iterator>
#include <utf8.h>

namespace engine {

bool Utf8::IsValid(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string Utf8::Sanitize(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string clean;
    // Replacing a single bad byte writes three, so the result can outgrow the input; the string
    // still grows if the spare room runs out.
    clean.reserve(text.size() + 8);
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(clean), REPLACEMENT);
    return clean;
}

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    const std::string clean = Sanitize(text);
    std::vector<char32_t> codePoints;
    // A code point takes at least one byte, so the byte count is always enough room.
    codePoints.reserve(clean.size());
    // The text is valid now, so the unchecked walk cannot run off its end.
    for (auto it = clean.begin(); it != clean.end();) codePoints.push_back(utf8::unchecked::next(it));
    return codePoints;
}

// The offset must be below the size and on the first byte of a sequence, since nothing is checked
// here. For a two-byte character at 0, it becomes 2.
char32_t Utf8::Next(std::string_view validText, std::size_t& at) {
    auto it = validText.begin() + static_cast<std::ptrdiff_t>(at);
    const char32_t codePoint = utf8::unchecked::next(it);
    at = static_cast<std::size_t>(it - validText.begin());
    return codePoint;
}

void Utf8::Append(std::string& out, char32_t codePoint) {
    // The unchecked append encodes whatever it is given, so the range test has to come first.
    const bool valid = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    utf8::unchecked::append(valid ? codePoint : REPLACEMENT, std::back_inserter(out));
}

}  // namespace engine
