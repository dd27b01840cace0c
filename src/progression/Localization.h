#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Singleton.h"
#include "progression/Language.h"

// Every text the player reads, by key, in the current language, and numbers written the way that language
// writes them. The texts come from one language pack at a time ("Localizations/" + the language's name):
// lines of key, "=", value, each ended by a line feed.
class Localization : public Singleton<Localization> {
public:
    static constexpr char DELIMITER = '=';
    static constexpr char LINE_END = '\n';
    static constexpr std::string_view PACK_PATH = "Localizations/";
    // Room for the widest 64-bit number: 19 digits, 6 separators of up to two bytes each and a sign.
    static constexpr std::size_t MAX_NUMBER_LENGTH = 32;

    // Turns a Thai text into the text that draws correctly with the game's Thai face. The platform supplies
    // it; without one the text is shown as written.
    using ThaiGlyphAdjuster = std::function<std::string(const std::string&)>;
    static void SetThaiGlyphAdjuster(ThaiGlyphAdjuster adjuster);

    // Empties every text and loads the pack of the language. A value outside the ten languages reads as English.
    void SetLanguage(Language language);
    void SetLanguage(int32_t language) { SetLanguage(languages::FromInt(language)); }
    // Reads the current language's pack again.
    void ReLoadData();

    // The text of the key, or the key itself when the pack has none (also before the first SetLanguage).
    std::string GetString(const std::string& key) const;
    // In Thai, the text as written in the pack, before the glyph adjustment (for texts the system draws with
    // its own fonts, such as notifications); in every other language the same as GetString.
    std::string GetOriginalString(const std::string& key) const;

    Language GetCurrentLanguage() const { return usedLanguage; }
    // The game's own two-letter code ("en", "fr", "de", "sp", "ru", "id", "vn", "th", "kr", "cn").
    std::string GetCurrentLanguageCode() const;
    // The number with the current language's thousands separator: 1,234,567 / 1.234.567 / 12 345.
    std::string GetLocalizeNumber(int64_t number) const;

    // The online side numbers the ten languages as we do and adds codes we have no texts for: those read as English.
    static int32_t GetMappedSkerraLanguageCode(int32_t language);
    static int32_t GetGameLanguageFromSkerraLanguageCode(int32_t code);
    // The language of the device's interface, when the game has texts in it; English otherwise.
    static Language GetLanguageIDFromSystemLanguage();

    static std::string_view LanguageCode(Language language);

private:
    friend class Singleton<Localization>;
    Localization() = default;

    void Parse(std::string_view text);
    void AddEntry(std::string key, std::string value);

    Language usedLanguage = Language::English;
    std::unordered_map<std::string, std::string> localizedText;
    std::unordered_map<std::string, std::string> localizedOriginalThaiText;
    // Scratch space of the number formatter, reused so that a number costs only its result string.
    mutable std::array<char, MAX_NUMBER_LENGTH> numberCharArray{};
};
