/*
 * Turns the catalogue JSON into typed records. CreateFromJSON gives the text and ReadItem to
 * plainrecord::ReadItems; ReadItem fills one Item and passes ReadBillingMethod and ReadBundle to
 * ReadArray for the nested lists. Each record starts from its member defaults before the readers
 * are given its fields.
 */
#include "online/bridge/IAPItemsData.h"

#include "online/bridge/PlainRecordJson.h"

namespace IAP {
namespace {

using plainrecord::Read;
using plainrecord::ReadArray;

// Key and member are paired by hand, so renaming a member must leave the JSON key as it is.
BillingMethod ReadBillingMethod(const nlohmann::json& j) {
    BillingMethod m;
    Read(j, "content_id", m.content_id);
    Read(j, "currency", m.currency);
    Read(j, "currency_symbol", m.currency_symbol);
    Read(j, "display_price", m.display_price);
    Read(j, "replaced_display_price", m.replaced_display_price);
    Read(j, "name", m.name);
    Read(j, "price", m.price);
    Read(j, "replaced_price", m.replaced_price);
    Read(j, "type", m.type);
    return m;
}

Item ReadItem(const nlohmann::json& j) {
    Item i;
    ReadArray(j, "billing_methods", i.billing_methods, ReadBillingMethod);
    Read(j, "_id", i._id);
    Read(j, "cid", i.cid);
    Read(j, "description", i.description);
    Read(j, "entry_id", i.entry_id);
    Read(j, "group", i.group);
    Read(j, "hidden", i.hidden);
    Read(j, "icon", i.icon);
    Read(j, "item", i.item);
    Read(j, "locale", i.locale);
    Read(j, "name", i.name);
    Read(j, "sku", i.sku);
    Read(j, "tier", i.tier);
    Read(j, "quantity", i.quantity);
    Read(j, "replaced_quantity", i.replaced_quantity);
    // Unlike billing_methods, the target is optional, which keeps an item without a bundle apart
    // from one with an empty list.
    ReadArray(j, "bundle", i.bundle, plainrecord::ReadBundle<BundleItem>);
    return i;
}

}  // namespace

std::optional<ItemsData> ItemsData::CreateFromJSON(const std::string& json) {
    std::optional<std::vector<Item>> items = plainrecord::ReadItems<Item>(json, ReadItem);
    // Passed on as none rather than as an empty ItemsData, so the caller can tell unusable text
    // from a catalogue without items.
    if (!items) return std::nullopt;
    return ItemsData{std::move(*items)};
}

}  // namespace IAP
