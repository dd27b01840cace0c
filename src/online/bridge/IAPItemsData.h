#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The purchase catalogue as the library hands it over: {"items":[...]}, each item with its billing methods.
// Billing prices are fractional amounts of real money.
namespace IAP {

struct BundleItem {
    std::string item;
    int32_t replaced_quantity = 0;
    int32_t quantity = 0;
};

struct BillingMethod {
    std::string content_id;
    std::string currency;
    std::string currency_symbol;
    std::string display_price;
    std::string replaced_display_price;
    std::string name;
    double price = 0.0;
    double replaced_price = 0.0;
    std::string type;
};

struct Item {
    std::vector<BillingMethod> billing_methods;
    std::string _id;
    int32_t cid = 0;
    std::string description;
    std::string entry_id;
    std::string group;
    bool hidden = false;
    std::string icon;
    std::string item;
    std::string locale;
    std::string name;
    int32_t sku = 0;
    std::string tier;
    int32_t quantity = 0;
    int32_t replaced_quantity = 0;
    // None when the catalogue lists no bundle for the item.
    std::optional<std::vector<BundleItem>> bundle;
};

struct ItemsData {
    std::vector<Item> items;

    // None when the text is not a JSON object with an array "items".
    static std::optional<ItemsData> CreateFromJSON(const std::string& json);
};

}  // namespace IAP
