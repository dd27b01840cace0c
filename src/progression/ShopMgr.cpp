#include "progression/ShopMgr.h"

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/TrackingMgr.h"

namespace {

using TE = TrackingEvents;

void LogNotFound(const std::string& id) { engine::Log::Warning("Shop Character Not Found " + id); }

// A hero given for nothing but a social action: unlocked, saved, and counted as an income of one hero.
void GiveHero(const std::string& id, TE::TRACKING_INCOME_SOURCE source) {
    GameSave& save = GameSave::Instance();
    save.UnlockCharacter(id);
    save.Save();
    TrackingMgr::Instance().CurrencyItemIncomes(source, 0, 0, "", TrackingMgr::GetCharacter(id), 1);
}

}  // namespace

int32_t ShopMgr::ShopCharacterInfo::UnlockPrice() const {
    const int32_t storePrice = SkerraWrapper::Instance().GetItemPriceByName(Name);
    return storePrice > 0 ? storePrice : unlockPrice;
}

void ShopMgr::Load() {
    const GrombleDatabase* database = GrombleDatabase::Instance();
    if (database == nullptr) return;
    const size_t first = shopCharacterDatabase.size();
    database->QueryCharacterInfo(shopCharacterDatabase);

    // The heroes' own prices stand in whenever the store catalogue has none: the table's price column, row for
    // row (both lists come from the same rows). A price that is no price at all keeps the reader's 1, so no
    // hero is ever free or pays the player to take him.
    const GrombleDatabase::ShopCharacterInfoItems table = database->QueryShopCharacterTable();
    for (size_t row = 0; first + row < shopCharacterDatabase.size() && row < table.values.size(); ++row) {
        ShopCharacterInfo& character = shopCharacterDatabase[first + row];
        const int32_t price = table.values[row].UnlockPrice;
        if (price > 0) {
            character.SetUnlockPrice(price);
        } else if (!character.UnlockByDefault) {
            engine::Log::Warning("[ShopMgr] " + character.Name + " has no price in the shop table");
        }
    }
}

void ShopMgr::GetAllCharacter(std::vector<std::string>& names) const {
    names.clear();
    for (const ShopCharacterInfo& character : shopCharacterDatabase) names.push_back(character.Name);
}

const ShopMgr::ShopCharacterInfo* ShopMgr::GetShopCharacterByName(const std::string& id) const {
    for (const ShopCharacterInfo& character : shopCharacterDatabase) {
        if (character.Name == id) return &character;
    }
    return nullptr;
}

void ShopMgr::UnlockDefaultCharacter(GameSave& save) const {
    for (const ShopCharacterInfo& character : shopCharacterDatabase) {
        if (character.UnlockByDefault) save.UnlockCharacter(character.Name);
    }
}

void ShopMgr::UnlockDefaultCharacter() const { UnlockDefaultCharacter(GameSave::Instance()); }

bool ShopMgr::UnlockCharacterByMedal(const std::string& id) {
    const ShopCharacterInfo* character = GetShopCharacterByName(id);
    if (character == nullptr) {
        LogNotFound(id);
        return false;
    }
    GameSave& save = GameSave::Instance();
    const int32_t price = character->UnlockPrice();
    if (save.MedalAmount() < price) {
        engine::Log::Info("Not Enough Money To Unlock " + id + " Required: " + engine::Invariant::FormatInt(price) +
                          " Balance: " + engine::Invariant::FormatInt(save.MedalAmount()));
        return false;
    }
    // Spending is no earning: the balance goes down without touching the lifetime medal counter.
    save.SetMedalAmount(save.MedalAmount() - price);
    save.UnlockCharacter(id);
    save.Save();
    TrackingMgr::Instance().CurrencySpent(TrackingMgr::GetCharacter(id), price, TE::TRACKING_SPEND_ACTION_UNLOCK,
                                          TE::TRACKING_SCREEN_MAIN_MENU, 0);
    return true;
}

void ShopMgr::UnlockCharacterByLogin(std::string id) {
    if (id.empty()) {
        for (const ShopCharacterInfo& character : shopCharacterDatabase) {
            if (character.UnlockType == ShopCharacterInfo::UNLOCK_TYPE_SHARE) {
                id = character.Name;
                break;
            }
        }
    }
    if (id.empty() || GameSave::Instance().IsCharacterUnlocked(id)) return;
    GiveHero(id, TE::TRACKING_INCOME_SOURCE_CONNECT_TO_SOCIAL_NETWORK);
}

bool ShopMgr::UnlockCharacterBySharedSocial(const std::string& id) {
    if (GetShopCharacterByName(id) == nullptr) {
        LogNotFound(id);
        return false;
    }
    GiveHero(id, TE::TRACKING_INCOME_SOURCE_SHARE_TO_SOCIAL_NETWORK);
    return true;
}
