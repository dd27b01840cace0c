#include "progression/ShopMgr.h"

#include "generation/GrombleDatabase.h"

void ShopMgr::Load() {
    if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryCharacterInfo(shopCharacterDatabase);
}

void ShopMgr::GetAllCharacter(std::vector<std::string>& names) const {
    names.clear();
    for (const ShopCharacterInfo& character : shopCharacterDatabase) names.push_back(character.Name);
}
