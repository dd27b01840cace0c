#include "progression/Localization.h"

#include "engine/platform/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/resources/Resources.h"

namespace {

Localization::ThaiGlyphAdjuster& Adjuster() {
    static Localization::ThaiGlyphAdjuster adjuster;
    return adjuster;
}

constexpr std::array<std::string_view, languages::COUNT> CODES = {"en", "fr", "de", "sp", "ru",
                                                                  "id", "vn", "th", "kr", "cn"};

// The length of the white-space character at the front of text, 0 when it starts with something else. Packs
// are edited by translators in many editors, so Unicode spaces count too.
std::size_t SpaceAtFront(std::string_view text) {
    if (text.empty()) return 0;
    const auto c0 = static_cast<unsigned char>(text[0]);
    if (c0 == ' ' || (c0 >= '\t' && c0 <= '\r')) return 1;
    auto starts = [&](std::string_view s) { return text.substr(0, s.size()) == s; };
    if (starts("\xC2\x85") || starts("\xC2\xA0")) return 2;  // next line, no-break space
    if (starts("\xE1\x9A\x80") || starts("\xE2\x80\xA8") || starts("\xE2\x80\xA9") || starts("\xE2\x80\xAF") ||
        starts("\xE2\x81\x9F") || starts("\xE3\x80\x80") || starts("\xEF\xBB\xBF")) {
        return 3;
    }
    if (starts("\xE2\x80") && text.size() >= 3) {
        const auto c2 = static_cast<unsigned char>(text[2]);
        if (c2 >= 0x80 && c2 <= 0x8A) return 3;  // the en quad to the hair space
    }
    return 0;
}

std::size_t SpaceAtBack(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        const std::string_view tail = text.substr(text.size() - length);
        if (SpaceAtFront(tail) == length) return length;
    }
    return 0;
}

std::string Trim(std::string_view text) {
    while (std::size_t n = SpaceAtFront(text)) text.remove_prefix(n);
    while (std::size_t n = SpaceAtBack(text)) text.remove_suffix(n);
    return std::string(text);
}

// Translators write a line break inside a value as backslash and n.
std::string WithLineBreaks(std::string value) {
    if (value.find("\\n") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The thousands separator of a language, and the smallest number that gets one.
struct Grouping {
    std::string_view separator;
    uint64_t from;
};

Grouping GroupingOf(Language language) {
    switch (language) {
        case Language::German:
        case Language::Spanish:
        case Language::Indonesian:
        case Language::Vietnamese:
            return {".", 1000};
        case Language::French:
        case Language::Russian:
            // A four-digit number stays whole; longer ones are split by a no-break space.
            return {"\xC2\xA0", 10000};
        default:
            return {",", 1000};
    }
}

}  // namespace

void Localization::SetThaiGlyphAdjuster(ThaiGlyphAdjuster adjuster) { Adjuster() = std::move(adjuster); }

void Localization::SetLanguage(Language language) {
    localizedText.clear();
    localizedOriginalThaiText.clear();
    usedLanguage = languages::FromInt(static_cast<int32_t>(language));
    ReLoadData();
}

void Localization::ReLoadData() {
    const std::string path = std::string(PACK_PATH) + std::string(languages::Name(usedLanguage));
    const std::shared_ptr<engine::TextAsset> pack = engine::Resources::LoadText(path);
    if (!pack) {
        engine::Log::Error("[Localization] Missing language pack " + std::string(languages::Name(usedLanguage)));
        return;
    }
    Parse(pack->text);
    // The pack is only needed to fill the maps; keeping it would hold every text twice.
    engine::Resources::Release(path);
}

void Localization::Parse(std::string_view text) {
    // Two states: collecting a key up to "=", then its value up to the line feed. A line without "=" is
    // therefore the front of the next key, and a last value without a line feed is never finished.
    std::string collector;
    collector.reserve(128);
    std::string key;
    bool inValue = false;
    for (const char c : text) {
        if (!inValue) {
            if (c == DELIMITER) {
                key = Trim(collector);
                collector.clear();
                inValue = true;
            } else {
                collector += c;
            }
            continue;
        }
        if (c == LINE_END) {
            AddEntry(std::move(key), WithLineBreaks(Trim(collector)));
            key.clear();
            collector.clear();
            inValue = false;
            // The line feed goes into the next key, where trimming takes it out again.
            collector += c;
        } else {
            collector += c;
        }
    }
}

void Localization::AddEntry(std::string key, std::string value) {
    if (usedLanguage == Language::Thai) {
        localizedOriginalThaiText[key] = value;
        if (const ThaiGlyphAdjuster& adjust = Adjuster()) value = adjust(value);
    }
    // Keys are unique in a good pack; a repeated one must not stop the game from loading its texts.
    auto [entry, added] = localizedText.try_emplace(std::move(key), std::move(value));
    if (!added) {
        engine::Log::Warning("[Localization] Repeated key " + entry->first + " in the pack " +
                             std::string(languages::Name(usedLanguage)) + ": the last value is used");
        entry->second = std::move(value);
    }
}

std::string Localization::GetString(const std::string& key) const {
    const auto found = localizedText.find(key);
    return found != localizedText.end() ? found->second : key;
}

std::string Localization::GetOriginalString(const std::string& key) const {
    if (usedLanguage != Language::Thai) return GetString(key);
    const auto found = localizedOriginalThaiText.find(key);
    return found != localizedOriginalThaiText.end() ? found->second : key;
}

std::string Localization::GetCurrentLanguageCode() const { return std::string(LanguageCode(usedLanguage)); }

std::string_view Localization::LanguageCode(Language language) {
    return CODES[static_cast<std::size_t>(languages::Index(language))];
}

std::string Localization::GetLocalizeNumber(int64_t number) const {
    const bool negative = number < 0;
    // The magnitude in unsigned arithmetic, so the most negative number has one too.
    uint64_t rest = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const Grouping grouping = GroupingOf(usedLanguage);
    const bool grouped = rest >= grouping.from;

    // Digits from the end of the buffer backwards, a separator after every third one that has more before it.
    std::size_t at = numberCharArray.size();
    int digits = 0;
    do {
        if (grouped && digits > 0 && digits % 3 == 0) {
            for (auto c = grouping.separator.rbegin(); c != grouping.separator.rend(); ++c) numberCharArray[--at] = *c;
        }
        numberCharArray[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        ++digits;
    } while (rest > 0);
    if (negative) numberCharArray[--at] = '-';
    return std::string(numberCharArray.data() + at, numberCharArray.size() - at);
}

int32_t Localization::GetMappedSkerraLanguageCode(int32_t language) { return languages::IsValid(language) ? language : 0; }

int32_t Localization::GetGameLanguageFromSkerraLanguageCode(int32_t code) { return languages::IsValid(code) ? code : 0; }

Language Localization::GetLanguageIDFromSystemLanguage() {
    using System = engine::SystemLocale::Language;
    switch (engine::SystemLocale::CurrentLanguage()) {
        case System::Chinese:
        case System::ChineseSimplified:
            return Language::Chinese;
        case System::French:
            return Language::French;
        case System::German:
            return Language::German;
        case System::Indonesian:
            return Language::Indonesian;
        case System::Korean:
            return Language::Korean;
        case System::Russian:
            return Language::Russian;
        case System::Spanish:
            return Language::Spanish;
        case System::Thai:
            return Language::Thai;
        case System::Vietnamese:
            return Language::Vietnamese;
        default:
            // Traditional Chinese among them: the packs are written in simplified characters.
            return Language::English;
    }
}
