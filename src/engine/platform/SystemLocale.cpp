/*
 * Works out the interface language: an override wins, otherwise the first environment variable
 * with text in it is parsed as a locale name. Nothing is cached, so a changed environment or
 * override shows in the next call.
 */
#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Empty means the environment decides; an override of Unknown still counts as set.
std::optional<SystemLocale::Language>& Override() {
    static std::optional<SystemLocale::Language> language;
    return language;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

SystemLocale::Language SystemLocale::CurrentLanguage() {
    if (Override()) return *Override();
    // The first variable that is set and not empty settles it, even if its name maps to Unknown:
    // LC_ALL=C hides LANG=fr_FR.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return FromLocaleName(value);
    }
    return Language::Unknown;
}

void SystemLocale::SetLanguage(std::optional<Language> language) { Override() = language; }

SystemLocale::Language SystemLocale::FromLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]; some systems write a hyphen before the territory.
    name = name.substr(0, name.find_first_of(".@"));
    // "pt_BR.UTF-8" is "pt_BR" by now and splits into "pt" and "br". Without a separator, cut is
    // npos and the whole name is the language.
    const std::size_t cut = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, cut));
    const std::string territory = cut == std::string_view::npos ? "" : Lower(name.substr(cut + 1));

    if (language == "zh") {
        if (territory.empty()) return Language::Chinese;
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant") {
            return Language::ChineseTraditional;
        }
        return Language::ChineseSimplified;
    }
    // Territory plays no part for these, so pt_BR and pt_PT both give Portuguese.
    static const std::pair<std::string_view, Language> CODES[] = {
        {"en", Language::English},    {"fr", Language::French},  {"de", Language::German},
        {"id", Language::Indonesian}, {"it", Language::Italian}, {"ja", Language::Japanese},
        {"ko", Language::Korean},     {"pt", Language::Portuguese}, {"ru", Language::Russian},
        {"es", Language::Spanish},    {"th", Language::Thai},    {"vi", Language::Vietnamese},
    };
    for (const auto& [code, value] : CODES) {
        if (language == code) return value;
    }
    return Language::Unknown;
}

}  // namespace engine
