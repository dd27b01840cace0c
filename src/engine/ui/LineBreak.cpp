#include "engine/ui/LineBreak.h"

#include <algorithm>
#include <array>

#include "engine/platform/Utf8.h"

namespace engine {
namespace {

// Ideographs, kana, bopomofo, CJK punctuation and the full-width forms; Hangul is not among them.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // radicals
           (c >= 0x3000 && c <= 0x303F) ||   // symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||   // hiragana, katakana
           (c >= 0x3100 && c <= 0x312F) ||   // bopomofo
           (c >= 0x31F0 && c <= 0x31FF) ||   // katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

constexpr std::array<char32_t, 40> CLOSING = {
    U'、', U'。', U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'］', U'｝', U'」', U'』', U'】',
    U'〉', U'》', U'〕', U'〗', U'〙', U'〛', U'〞', U'・', U'ー', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'々',
    U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ッ', U'％', U'～',
};
constexpr std::array<char32_t, 13> OPENING = {
    U'（', U'［', U'｛', U'「', U'『', U'【', U'〈', U'《', U'〔', U'〖', U'〘', U'〚', U'〝',
};

// The same for the punctuation of Latin text met inside Chinese ("第1名!", "(完)").
constexpr std::array<char32_t, 10> CLOSING_LATIN = {U')', U']', U'}', U',', U'.', U'!', U'?', U':', U';', U'%'};
constexpr std::array<char32_t, 3> OPENING_LATIN = {U'(', U'[', U'{'};

bool In(char32_t c, const auto& set) { return std::find(set.begin(), set.end(), c) != set.end(); }

}  // namespace

bool LineBreak::MayBreakBetween(char32_t before, char32_t after) {
    // Beside an ideograph a line may break, also before or after a number or a Latin word.
    if (!IsCjk(before) && !IsCjk(after)) return false;
    if (In(after, CLOSING) || In(after, CLOSING_LATIN)) return false;
    return !In(before, OPENING) && !In(before, OPENING_LATIN);
}

bool LineBreak::MayBreakInside(std::string_view word) {
    // Every character that can break sits above U+2E80, three bytes or more in UTF-8.
    return std::any_of(word.begin(), word.end(), [](char b) { return static_cast<unsigned char>(b) >= 0xE2; });
}

std::size_t LineBreak::PieceEnd(std::string_view validWord, std::size_t start) {
    std::size_t at = start;
    char32_t previous = Utf8::Next(validWord, at);
    while (at < validWord.size()) {
        const std::size_t here = at;
        const char32_t c = Utf8::Next(validWord, at);
        if (MayBreakBetween(previous, c)) return here;
        previous = c;
    }
    return validWord.size();
}

std::vector<std::string> LineBreak::SplitWord(std::string_view word) {
    if (!MayBreakInside(word)) return {std::string(word)};
    // Malformed bytes split as the replacement characters they draw as.
    if (!Utf8::IsValid(word)) return SplitWord(Utf8::Sanitize(word));
    std::vector<std::string> pieces;
    for (std::size_t start = 0, end = 0; start < word.size(); start = end) {
        end = PieceEnd(word, start);
        pieces.emplace_back(word.substr(start, end - start));
    }
    return pieces;
}

}  // namespace engine
