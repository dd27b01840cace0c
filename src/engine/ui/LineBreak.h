#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a line may break inside a run of text that has no spaces. Chinese and Japanese are written without
// spaces, so a line may break before and after any of their characters, except before punctuation that closes
// a phrase (it stays at the end of its line) and after punctuation that opens one. Korean separates its words
// with spaces and breaks only there.
class LineBreak {
public:
    static bool MayBreakBetween(char32_t before, char32_t after);
    // A word (no spaces, no line feeds) cut at every place a line may break; one piece when there is none.
    static std::vector<std::string> SplitWord(std::string_view word);
    // False when no character of the word can break, so that it goes whole without being walked.
    static bool MayBreakInside(std::string_view word);
    // Where the piece of a valid UTF-8 word that starts at byte `start` ends: at the first place after its
    // first character where a line may break, or at the word's end. A walk that builds nothing.
    static std::size_t PieceEnd(std::string_view validWord, std::size_t start);
};

}  // namespace engine
