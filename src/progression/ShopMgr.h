#pragma once

#include <cstdint>
#include <string>

// The hero shop. For now only its row record lives here: the design-table reader fills it and the save model
// unlocks the heroes owned from the start; the shop's own operations come with the shop.
class ShopMgr {
public:
    // One hero of the shop table.
    struct ShopCharacterInfo {
        std::string Name;             // the hero id, "Commando"
        int32_t unlockPrice = 1;      // fallback price when the store catalogue does not name the hero
        bool UnlockByDefault = false; // owned from the start
        std::string UnlockType;       // "Share" marks the hero given for connecting a social account
    };
};
