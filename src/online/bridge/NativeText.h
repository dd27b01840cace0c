#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How texts and flags cross into the native library and back.
//
// In: a zero-terminated UTF-8 copy made for the call and released when it returns; absent text is a null
// pointer. Out: a size query (bytes, without the zero; 0 = nothing), then a caller buffer of that size plus one.
// Handed-over results are the caller's to free; library-kept texts are copied and never freed.
class NativeText {
public:
    NativeText(std::nullptr_t) {}
    NativeText(const char* text) {
        if (text) copy_.emplace(text);
    }
    NativeText(std::string_view text) : copy_(std::in_place, text) {}
    NativeText(const std::string& text) : copy_(text) {}
    NativeText(const std::optional<std::string>& text) : copy_(text) {}

    // The copy for the call, or null for absent text.
    const char* c_str() const { return copy_ ? copy_->c_str() : nullptr; }

    // Reads a text out of the library: asks its size, then lets it fill a buffer of that size plus one for the
    // zero. A size of 0 or less means nothing to read, and no fill call is made.
    template <typename SizeQuery, typename Fill>
    static std::string ReadSized(SizeQuery&& size, Fill&& fill) {
        const int32_t capacity = size();
        if (capacity <= 0) return {};
        std::vector<char> buffer(static_cast<size_t>(capacity) + 1, '\0');
        fill(buffer.data(), capacity);
        buffer[static_cast<size_t>(capacity)] = '\0';  // whatever the library wrote, the text ends here
        return std::string(buffer.data());
    }

    // A text the library handed over: copied, then freed (also when empty). Null reads as empty.
    static std::string TakeHandedOver(char* text) {
        if (!text) return {};
        std::string copy(text);
        std::free(text);
        return copy;
    }

    // A text the library keeps: copied up to its first zero, never freed. Null reads as empty.
    static std::string CopyKept(const char* text) { return text ? std::string(text) : std::string(); }

    // The first count characters of a UTF-8 text (all of it when it is shorter), never half a character.
    static std::string KeepCharacters(std::string_view text, int32_t count);

    // The number of characters (code points) of a UTF-8 text.
    static int32_t CountCharacters(std::string_view text);

private:
    std::optional<std::string> copy_;
};

// Flags cross as 32-bit integers, non-zero = true, both ways.
inline int32_t NativeBool(bool value) { return value ? 1 : 0; }
inline bool FromNativeBool(int32_t value) { return value != 0; }
