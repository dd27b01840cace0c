#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 as text from outside (data files, the network, the native library, a player's typing) must be read:
// strictly. Overlong forms, surrogates, code points above U+10FFFF, stray continuation bytes and cut-off
// sequences each read as U+FFFD, so no byte sequence can decode to a "/" or a NUL that a check of the raw bytes
// did not see.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    static bool IsValid(std::string_view text);
    // The text with every malformed sequence replaced by U+FFFD (valid text comes back unchanged).
    static std::string Sanitize(std::string_view text);
    // The code points of the text, malformed sequences as U+FFFD.
    static std::vector<char32_t> Decode(std::string_view text);
    // The code point at a byte offset of valid text, moving the offset past it: a walk that builds nothing.
    static char32_t Next(std::string_view validText, std::size_t& at);
    // Appends one code point; a surrogate or a value above U+10FFFF appends U+FFFD.
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace engine
