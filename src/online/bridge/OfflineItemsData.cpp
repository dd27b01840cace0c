/*
 * Turns the offline catalogue's JSON into plain structs: CreateFromJSON hands ReadItem to the
 * shared list reader, and ReadItem hands on ReadPrice and the bundle reader for the nested lists.
 */
#include "online/bridge/OfflineItemsData.h"

#include "online/bridge/PlainRecordJson.h"

namespace offlineitems {
namespace {

using plainrecord::Read;
using plainrecord::ReadArray;

OfflinePrice ReadPrice(const nlohmann::json& j) {
    OfflinePrice p;
    Read(j, "currency", p.currency);
    Read(j, "price", p.price);
    Read(j, "replaced_price", p.replaced_price);
    return p;
}

OfflineItem ReadItem(const nlohmann::json& j) {
    OfflineItem i;
    Read(j, "name", i.name);
    ReadArray(j, "prices", i.prices, ReadPrice);
    Read(j, "_id", i._id);
    Read(j, "amount", i.amount);
    Read(j, "replaced_amount", i.replaced_amount);
    ReadArray(j, "bundle", i.bundle, plainrecord::ReadBundle<OfflineBundleItem>);
    return i;
}

}  // namespace

std::optional<OfflineItemsData> OfflineItemsData::CreateFromJSON(const std::string& json) {
    std::optional<std::vector<OfflineItem>> items = plainrecord::ReadItems<OfflineItem>(json, ReadItem);
    // None is passed on instead of an empty catalogue, so a caller can tell unreadable text from a
    // list without items.
    if (!items) return std::nullopt;
    return OfflineItemsData{std::move(*items)};
}

}  // namespace offlineitems
