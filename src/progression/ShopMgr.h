#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"

// The hero shop. For now it holds the hero list of the shop table: the run takes its order of heroes from it
// and the save model unlocks the heroes owned from the start. Prices and unlocking come with the shop screens.
class ShopMgr : public Singleton<ShopMgr> {
public:
    // One hero of the shop table.
    struct ShopCharacterInfo {
        std::string Name;             // the hero id, "Commando"
        int32_t unlockPrice = 1;      // fallback price when the store catalogue does not name the hero
        bool UnlockByDefault = false; // owned from the start
        std::string UnlockType;       // "Share" marks the hero given for connecting a social account
    };

    // Appends the heroes of the shop table; the list is not emptied first.
    void Load();
    // Replaces the list's content with every hero id of the shop, in table order.
    void GetAllCharacter(std::vector<std::string>& names) const;
    const std::vector<ShopCharacterInfo>& GetShopCharacters() const { return shopCharacterDatabase; }
    // The hero given for connecting a social account; unlocking comes with the shop screens.
    void UnlockCharacterByLogin(std::string id) { (void)id; }

private:
    friend class Singleton<ShopMgr>;
    ShopMgr() = default;

    std::vector<ShopCharacterInfo> shopCharacterDatabase;
};
