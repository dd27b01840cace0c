#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"

class GameSave;

// The hero shop: the heroes of the shop table in table order, bought with medals, given for connecting a social
// account or for sharing. The run takes its order of heroes from it and a new save its starting heroes.
class ShopMgr : public Singleton<ShopMgr> {
public:
    // One hero of the shop table.
    struct ShopCharacterInfo {
        static constexpr const char* UNLOCK_TYPE_SHARE = "Share";

        ShopCharacterInfo(std::string name, int32_t unlockPrice, int32_t unlockByDefault, std::string unlockType)
            : Name(std::move(name)),
              unlockPrice(unlockPrice),
              UnlockByDefault(unlockByDefault != 0),
              UnlockType(std::move(unlockType)) {}

        // The store catalogue's price for the hero when it has one above 0, else the shop table's.
        int32_t UnlockPrice() const;
        void SetUnlockPrice(int32_t price) { unlockPrice = price; }

        std::string Name;             // the hero id, "Commando"
        int32_t unlockPrice = 1;      // the price when the store catalogue has none
        bool UnlockByDefault = false; // owned from the start
        std::string UnlockType;       // "Share" marks the hero given for connecting a social account
    };

    // Appends the heroes of the shop table, with the table's prices; the list is not emptied first.
    void Load();
    // Replaces the list's content with every hero id of the shop, in table order.
    void GetAllCharacter(std::vector<std::string>& names) const;
    const std::vector<ShopCharacterInfo>& GetShopCharacters() const { return shopCharacterDatabase; }
    // The hero of exactly that id; none when the shop has no such hero.
    const ShopCharacterInfo* GetShopCharacterByName(const std::string& id) const;

    // Gives a save every hero owned from the start, in table order.
    void UnlockDefaultCharacter(GameSave& save) const;
    void UnlockDefaultCharacter() const;
    // Buys the hero: with enough medals the price is taken, the hero unlocked, the save written and the spend
    // sent. False, with nothing changed, for a hero the shop lacks or a balance below the price.
    bool UnlockCharacterByMedal(const std::string& id);
    // The hero given for connecting a social account; an empty id means the shop's "Share" hero.
    void UnlockCharacterByLogin(std::string id);
    bool UnlockCharacterBySharedSocial(const std::string& id);

private:
    friend class Singleton<ShopMgr>;
    ShopMgr() = default;

    std::vector<ShopCharacterInfo> shopCharacterDatabase;
};
