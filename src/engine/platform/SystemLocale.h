#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The language the device's own interface is set to. Phones report it by name; here it comes from the
// locale of the environment (LC_ALL, then LC_MESSAGES, then LANG), and tests set it directly.
class SystemLocale {
public:
    enum class Language {
        Unknown,
        Chinese,
        ChineseSimplified,
        ChineseTraditional,
        English,
        French,
        German,
        Indonesian,
        Italian,
        Japanese,
        Korean,
        Portuguese,
        Russian,
        Spanish,
        Thai,
        Vietnamese,
    };

    static Language CurrentLanguage();
    // Overrides what the environment says; none goes back to the environment.
    static void SetLanguage(std::optional<Language> language);

    // A POSIX locale name ("zh_CN.UTF-8", "fr_FR", "pt-BR", "C") as a language.
    static Language FromLocaleName(std::string_view name);
};

}  // namespace engine
