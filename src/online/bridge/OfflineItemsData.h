#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The offline-store catalogue as the library hands it over: {"items":[...]}, each item with its prices in the
// game's own currencies. These prices are whole numbers.
namespace offlineitems {

struct OfflinePrice {
    std::string currency;
    int32_t price = 0;
    int32_t replaced_price = 0;
};

struct OfflineBundleItem {
    std::string item;
    int32_t replaced_quantity = 0;
    int32_t quantity = 0;
};

struct OfflineItem {
    std::string name;
    std::vector<OfflinePrice> prices;
    std::string _id;
    int32_t amount = 0;
    int32_t replaced_amount = 0;
    // None when the catalogue lists no bundle for the item.
    std::optional<std::vector<OfflineBundleItem>> bundle;
};

struct OfflineItemsData {
    std::vector<OfflineItem> items;

    // None when the text is not a JSON object with an array "items".
    static std::optional<OfflineItemsData> CreateFromJSON(const std::string& json);
};

}  // namespace offlineitems
