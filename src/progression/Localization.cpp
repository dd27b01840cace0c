#include "progression/Localization.h"

void Localization::SetLanguage(int32_t language) { currentLanguage = language; }

std::string Localization::GetString(const std::string& key) const { return key; }

std::string Localization::GetLocalizeNumber(int64_t number) const { return std::to_string(number); }
