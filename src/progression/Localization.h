#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

// Texts by key for the current language. This is its least form: every key reads as itself until the language
// packs are loaded here.
class Localization : public Singleton<Localization> {
public:
    void SetLanguage(int32_t language);
    // The text of the key in the current language; the key itself when it has none.
    std::string GetString(const std::string& key) const;
    // A number written with the current language's digit grouping.
    std::string GetLocalizeNumber(int64_t number) const;
    int32_t GetCurrentLanguage() const { return currentLanguage; }

private:
    friend class Singleton<Localization>;
    Localization() = default;
    int32_t currentLanguage = 0;
};
