#include "generation/GrombleDatabase.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

bool GrombleDatabase::IsQuiting = false;

namespace {

std::unique_ptr<GrombleDatabase>& Slot() {
    static std::unique_ptr<GrombleDatabase> instance;
    return instance;
}

// The rows of a table, or none (with a log line) when the table is missing or is not {"values":[...]}.
const nlohmann::json* Rows(std::string_view path, std::shared_ptr<const nlohmann::json>& holder) {
    holder = engine::Resources::LoadJson(path, "");
    if (!holder) {
        engine::Log::Error("[GrombleDatabase] Missing design table " + std::string(path));
        return nullptr;
    }
    const auto values = holder->find("values");
    if (!holder->is_object() || values == holder->end() || !values->is_array()) {
        engine::Log::Error("[GrombleDatabase] Design table " + std::string(path) + " has no \"values\" array");
        return nullptr;
    }
    return &*values;
}

// Each row through its record; a row of the wrong shape is skipped so that one typo does not empty the table.
template <class Read, class Use>
void ForEachRow(std::string_view path, Read read, Use use) {
    std::shared_ptr<const nlohmann::json> holder;
    const nlohmann::json* rows = Rows(path, holder);
    if (!rows) return;
    for (const nlohmann::json& row : *rows) {
        try {
            use(read(row));
        } catch (const nlohmann::json::exception& error) {
            engine::Log::Error("[GrombleDatabase] Bad row in " + std::string(path) + ": " + error.what());
        }
    }
}

}  // namespace

GrombleDatabase* GrombleDatabase::Instance() {
    if (IsQuiting) return nullptr;
    std::unique_ptr<GrombleDatabase>& instance = Slot();
    if (!instance) instance.reset(new GrombleDatabase());
    return instance.get();
}

void GrombleDatabase::Destroy() {
    Slot().reset();
    IsQuiting = true;
}

void GrombleDatabase::ResetForTests() {
    Slot().reset();
    IsQuiting = false;
}

void GrombleDatabase::QueryCharacterInfo(std::vector<ShopMgr::ShopCharacterInfo>& characters) const {
    ForEachRow(
        SHOP_CHARACTER,
        [](const nlohmann::json& row) {
            return ShopCharacterInfoItem{row.at("ID").get<std::string>(), row.at("UnlockByDefault").get<int32_t>(),
                                         row.value("UnlockPrice", 0), row.value("UnlockType", std::string())};
        },
        [&](const ShopCharacterInfoItem& item) {
            characters.push_back({item.ID, 1, item.UnlockByDefault != 0, item.UnlockType});
        });
}

void GrombleDatabase::QueryGameSettings(std::map<std::string, std::string>& settings) const {
    ForEachRow(
        GAME_SETTINGS,
        [](const nlohmann::json& row) {
            return GameSettingItem{row.at("ID").get<std::string>(), row.at("Value").get<std::string>()};
        },
        [&](const GameSettingItem& item) { settings.insert_or_assign(item.ID, item.Value); });
}
