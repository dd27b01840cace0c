#include "ui/LeaderBoardElement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Text.h"
#include "ui/MenuParts.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (IsBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The byte length of the first `count` whole characters of a UTF-8 text (all of it when shorter).
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
        ++bytes;
        // Continuation bytes belong to the character before them.
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return bytes;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

void LeaderBoardElement::Awake() { Bind(); }

void LeaderBoardElement::Bind() {
    if (bound) return;
    bound = true;
    m_UserRank = MenuParts::Find<engine::Text>(*this, "m_UserRank");
    m_UserName = MenuParts::Find<engine::Text>(*this, "m_UserName");
    m_UserDistance = MenuParts::Find<engine::Text>(*this, "m_UserDistance");
}

std::string LeaderBoardElement::ShortName(const std::string& displayName) {
    const std::vector<std::string> words = Words(displayName);
    std::string name = displayName;
    if (words.size() >= 2) {
        const std::string& last = words.back();
        name = words.front() + " " + last.substr(0, PrefixBytes(last, 1)) + ".";
    } else if (words.size() == 1) {
        name = words.front();
    }
    if (CharacterCount(name) > MAX_NAME_LENGTH) name = name.substr(0, PrefixBytes(name, MAX_NAME_LENGTH)) + ".";
    return name;
}

void LeaderBoardElement::Display(const SkerraWrapper::LeaderboardEntry& entry) {
    Bind();
    MenuParts::SetText(m_UserRank.Get(), MenuParts::Number(entry.rank));
    // A score beyond what the row can count shows as the largest it can.
    const double score = std::isfinite(entry.score) ? std::clamp(std::trunc(entry.score), -9.0e18, 9.0e18) : 0.0;
    MenuParts::SetText(m_UserDistance.Get(), MenuParts::Number(static_cast<long long>(score)));
    if (engine::Text* name = m_UserName.Get()) {
        // Other players choose their names: no tag of theirs may colour or break our row.
        name->supportRichText = false;
        name->horizontalOverflow = engine::Text::HorizontalOverflow::OVERFLOW;
        name->verticalOverflow = engine::Text::VerticalOverflow::OVERFLOW;
        name->SetText(ShortName(entry.display_name));
    }
}
