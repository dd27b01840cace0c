/*
 * Breaks Thai text into lines before it is shown. SetText is the way in: in Thai it passes the
 * value through WordWrap, which hands the box's width to WordWrapItem, and that fills each line
 * word by word, measuring with PreferredWidthOf. The result replaces the marked text, so after a
 * change of the box's width the marked text has to be set anew.
 */
#include "progression/CustomText.h"

#include <algorithm>
#include <vector>

#include "progression/Localization.h"

void CustomText::SetText(std::string value) {
    if (Localization::Instance().GetCurrentLanguage() == Language::Thai) value = WordWrap(value);
    Text::SetText(std::move(value));
}

std::string CustomText::WordWrap(const std::string& source) const {
    const engine::RectTransform* box = Rect();
    // Without a box the limit is 0, which any width reaches, so each word gets a line of its own.
    return WordWrapItem(*this, source, box != nullptr ? box->Size().x : 0.0f);
}

float CustomText::PreferredWidthOf(std::string_view source) const {
    std::string shown;
    if (supportRichText) {
        // Tags must not count towards the width, so only the text of the segments is measured.
        for (const Segment& segment : ParseRichText(source, color)) shown += segment.text;
    } else {
        shown = std::string(source);
    }
    float widest = 0.0f;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = shown.find('\n', start);
        const std::string_view line = std::string_view(shown).substr(start, end == std::string::npos ? end : end - start);
        widest = std::max(widest, Measure(line, fontSize, language));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return widest;
}

std::string CustomText::WordWrapItem(const CustomText& item, const std::string& source, float limit) {
    // The words between the marks; marks side by side make no empty word.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= source.size()) {
        std::size_t end = source.find(WORD_MARK, start);
        if (end == std::string::npos) end = source.size();
        if (end > start) words.push_back(source.substr(start, end - start));
        start = end + 1;
    }

    std::string out;
    std::size_t next = 0;
    while (next < words.size()) {
        // A line starts with the next word, however wide: a word is never cut.
        std::string line = words[next];
        out += words[next++];
        while (next < words.size()) {
            if (item.PreferredWidthOf(line) >= limit) break;
            const std::string& word = words[next];
            // With a limit of 100 and words 40, 50 and 30 wide whose widths simply add up, the
            // first two share a line of 90; the third would make it 120 and starts the next line.
            if (item.PreferredWidthOf(line + word) >= limit) {
                out += '\n';
                line = word;
            } else {
                line += word;
            }
            out += word;
            ++next;
        }
        if (next < words.size()) out += '\n';
    }
    return out;
}

void CustomText::ReadFields(const nlohmann::json& fields) {
    Text::ReadFields(fields);
    // Wrapping text that is already wrapped changes nothing, because no marks are left in it.
    SetText(GetText());
}
