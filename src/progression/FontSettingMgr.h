#pragma once

#include <cstdint>

#include "core/Singleton.h"

// Font settings per language group. Least form: texts keep the style their templates give them.
class FontSettingMgr : public Singleton<FontSettingMgr> {
public:
    void InitLanguage(int32_t language) { currentLanguage = language; }

private:
    friend class Singleton<FontSettingMgr>;
    FontSettingMgr() = default;
    int32_t currentLanguage = 0;
};
