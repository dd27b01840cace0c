#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "progression/ShopMgr.h"

// The one reader of the design tables under "Database/". Each table is one JSON object whose "values" array
// holds the rows, one object per row keyed by column name. The reader keeps nothing: every query reads its table
// again and fills a container the caller owns (without emptying it first).
class GrombleDatabase {
public:
    static constexpr std::string_view SHOP_CHARACTER = "Database/ShopCharacter";
    static constexpr std::string_view GAME_SETTINGS = "Database/GameSetting";

    // Row records, with the table's column names.
    struct ShopCharacterInfoItem {
        std::string ID;
        int32_t UnlockByDefault = 0;
        int32_t UnlockPrice = 0;
        std::string UnlockType;
    };
    struct GameSettingItem {
        std::string ID;
        std::string Value;
    };

    // Null once the game is quitting.
    static GrombleDatabase* Instance();
    // Drops the instance; from then on Instance reads null.
    static void Destroy();
    static void ResetForTests();

    // Appends one hero per row, in table order; the fallback price is always 1.
    void QueryCharacterInfo(std::vector<ShopMgr::ShopCharacterInfo>& characters) const;
    // Adds each row's ID with its Value, in table order.
    void QueryGameSettings(std::map<std::string, std::string>& settings) const;

    static bool IsQuiting;

private:
    GrombleDatabase() = default;
};
