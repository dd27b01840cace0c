/*
 * Cuts and counts UTF-8 text by code point, relying only on continuation bytes having the form
 * 10xxxxxx.
 */
#include "online/bridge/NativeText.h"

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string NativeText::KeepCharacters(std::string_view text, int32_t count) {
    if (count <= 0) return {};
    size_t end = 0;
    for (int32_t kept = 0; end < text.size() && kept < count; ++kept) {
        // The lead byte is taken unconditionally, so the loop always advances; keeping 1 of the
        // bytes C3 A9 61 ends at 2.
        ++end;
        while (end < text.size() && IsContinuation(text[end])) ++end;
    }
    return std::string(text.substr(0, end));
}

int32_t NativeText::CountCharacters(std::string_view text) {
    int32_t count = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++count;
    return count;
}
