/*
 * Pins down how Utf8 reads, checks, repairs and writes text, malformed input above all. One table
 * drives Decode, IsValid and Sanitize, so the three have to agree on its byte sequences, and a
 * second test goes the other way through Append.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"

namespace {

using engine::Utf8;

constexpr char32_t BAD = Utf8::REPLACEMENT;

// Each byte sequence and the code points it must read as. Every malformed form reads as U+FFFD, so none of them
// can turn into the "/" or NUL that a check of the raw bytes would have refused.
TEST(Utf8Test, MalformedSequencesReadAsReplacementAndNothingElse) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<char32_t> codePoints;
    };
    // A broken two- to four-byte form gives one replacement for the lead and its continuation
    // bytes, while F8 starts no valid form and its five bytes give five. Literals are split before
    // a letter such as "b" because a hex escape would take it in as another digit. The NUL row
    // passes a length, as the text would otherwise end at the NUL.
    const Case cases[] = {
        {"plain ASCII", "a/b", {'a', '/', 'b'}},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0xE9, 0x4E2D, 0x1F600}},
        {"a real NUL", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"the highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"overlong slash, two bytes", "\xC0\xAF", {BAD}},
        {"overlong slash, three bytes", "\xE0\x80\xAF", {BAD}},
        {"overlong slash, four bytes", "\xF0\x80\x80\xAF", {BAD}},
        {"overlong NUL", "a\xC0\x80" "b", {'a', BAD, 'b'}},
        {"a high surrogate", "\xED\xA0\x80", {BAD}},
        {"a low surrogate", "\xED\xBF\xBF", {BAD}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {BAD}},
        {"a lead byte that is never valid", "a\xFF" "b", {'a', BAD, 'b'}},
        {"a stray continuation byte", "\x80" "a", {BAD, 'a'}},
        {"cut off at the end", "a\xE0\xB8", {'a', BAD}},
        {"cut off by an ASCII byte", "\xE0\xB8" "a", {BAD, 'a'}},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", {BAD, BAD, BAD, BAD, BAD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.codePoints);
        // No row holds a genuine U+FFFD, so finding one in the expected result means the bytes
        // were malformed. Adding such a row would break this test.
        const bool wellFormed = std::find(c.codePoints.begin(), c.codePoints.end(), BAD) == c.codePoints.end();
        EXPECT_EQ(Utf8::IsValid(c.bytes), wellFormed);
        // Sanitised text is valid, and valid text passes unchanged.
        const std::string clean = Utf8::Sanitize(c.bytes);
        EXPECT_TRUE(Utf8::IsValid(clean));
        if (wellFormed) {
            EXPECT_EQ(clean, c.bytes);
        }
        EXPECT_EQ(Utf8::Decode(clean), c.codePoints);
    }
}

TEST(Utf8Test, EncodingRoundTripsAndRefusesWhatIsNotACharacter) {
    std::string text;
    // The characters cover encoded lengths of one, two, three and four bytes, and the highest code
    // point.
    for (char32_t c : {U'a', U'\u00E9', U'\u4E2D', U'\U0001F600', U'\U0010FFFF'}) Utf8::Append(text, c);
    EXPECT_EQ(Utf8::Decode(text), (std::vector<char32_t>{'a', 0xE9, 0x4E2D, 0x1F600, 0x10FFFF}));
    std::string bad;
    // A surrogate and the first value past U+10FFFF each leave one replacement behind instead of
    // vanishing.
    Utf8::Append(bad, 0xD800);
    Utf8::Append(bad, 0x110000);
    EXPECT_EQ(Utf8::Decode(bad), (std::vector<char32_t>{BAD, BAD}));
}

}  // namespace
