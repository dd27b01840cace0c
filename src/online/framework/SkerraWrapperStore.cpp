// The store catalogue side of the facade: the copy of the offline store that remote prices come from, and the
// real-money purchase path, which the game carries but does not use.

#include <sstream>
#include <utility>

#include "engine/platform/Log.h"
#include "online/bridge/IAPManager.h"
#include "online/bridge/OfflineItemsData.h"
#include "online/bridge/OfflineStore.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/IgnoreCase.h"
#include "online/framework/SkerraWrapper.h"

namespace {

// Turns one parsed store item into the facade's own type, field by field, so the rest of the
// facade does not depend on the parser's structs.
SkerraWrapper::OfflineItem CopyItem(const offlineitems::OfflineItem& from) {
    SkerraWrapper::OfflineItem item;
    item.Name = from.name;
    item.ID = from._id;
    item.Amount = from.amount;
    item.ReplacedAmount = from.replaced_amount;
    for (const offlineitems::OfflinePrice& price : from.prices)
        item.Prices.push_back({price.currency, price.price, price.replaced_price});
    if (from.bundle) {
        // The list is created before the loop, so a bundle without entries ends as an empty list,
        // which stays distinct from an item that is no bundle at all.
        item.Bundles.emplace();
        // The braces fill the entry by position, with the replaced quantity ahead of the quantity;
        // a change to the order in that struct has to be matched here.
        for (const offlineitems::OfflineBundleItem& bundle : *from.bundle)
            item.Bundles->push_back({bundle.item, bundle.replaced_quantity, bundle.quantity});
    }
    return item;
}

}  // namespace

// ---- Offline store ----

void SkerraWrapper::UpdateOfflineItems() {
    // Nothing cached, a failed read or a text that does not parse: the copy stays as it was.
    const std::string text = OfflineStore::GetOfflineStoreData();
    if (text.empty()) return;
    std::optional<offlineitems::OfflineItemsData> parsed = offlineitems::OfflineItemsData::CreateFromJSON(text);
    if (!parsed) {
        engine::Log::Warning("[SkerraWrapper] The offline store data does not parse; the last catalogue stays");
        return;
    }

    // The new list is built apart and moved in at the end, so the member goes from the old
    // catalogue to the new one in one step. A parsed result with zero items replaces the old one
    // too.
    std::vector<OfflineItem> items;
    items.reserve(parsed->items.size());
    for (const offlineitems::OfflineItem& item : parsed->items) items.push_back(CopyItem(item));
    m_offlineItemData = std::move(items);
}

// Loads on demand: calls keep reading the store until one read succeeds, and from then on the held
// catalogue is returned as it is, so a refresh takes a call to UpdateOfflineItems. The result
// refers to the member itself, so a later update changes what the caller sees.
const std::optional<std::vector<SkerraWrapper::OfflineItem>>& SkerraWrapper::OfflineItems() {
    if (!m_offlineItemData) UpdateOfflineItems();
    return m_offlineItemData;
}

// Gives -1 for no catalogue, an unknown name or an item without prices, so a caller must check for
// that before using the result as a cost. Only the first price counts, and its currency is not
// reported: prices of 50 and 900 answer 50.
int32_t SkerraWrapper::GetItemPriceByName(const std::string& name) {
    const std::optional<std::vector<OfflineItem>>& items = OfflineItems();
    if (!items) return -1;
    // The first item of the name decides, even when a later one has a price.
    for (const OfflineItem& item : *items) {
        if (!IgnoreCase::Equals(item.Name, name)) continue;
        return item.Prices.empty() ? -1 : item.Prices.front().Price;
    }
    return -1;
}

// Does not load anything, so before the first load it gives the same text as for an empty
// catalogue.
std::string SkerraWrapper::OfflineItemsToString() const {
    if (!m_offlineItemData || m_offlineItemData->empty()) return "Offline items is empty";
    std::ostringstream out;
    out << "Total Items: " << m_offlineItemData->size() << "\n";
    for (size_t i = 0; i < m_offlineItemData->size(); ++i) {
        const OfflineItem& item = (*m_offlineItemData)[i];
        out << "Item " << i << "\n"
            << "  Name: " << item.Name << "\n"
            << "  ID: " << item.ID << "\n"
            << "  Amount: " << item.Amount << "\n"
            << "  ReplacedAmount: " << item.ReplacedAmount << "\n";
        for (size_t p = 0; p < item.Prices.size(); ++p) {
            const OfflinePrice& price = item.Prices[p];
            out << "  Price " << p << "\n"
                << "    Currency: " << price.Currency << "\n"
                << "    Price: " << price.Price << "\n"
                << "    ReplacedPrice: " << price.ReplacedPrice << "\n";
        }
        // Whatever is added below this point prints for bundles only.
        if (!item.Bundles) continue;
        for (size_t b = 0; b < item.Bundles->size(); ++b) {
            const OfflineBundleItem& bundle = (*item.Bundles)[b];
            out << "  Bundle " << b << "\n"
                << "    Item: " << bundle.Item << "\n"
                << "    Quantity: " << bundle.Quantity << "\n"
                << "    ReplacedQuantity: " << bundle.ReplacedQuantity << "\n";
        }
    }
    return out.str();
}

// ---- Purchases ----

void SkerraWrapper::Start_IAP() { RegisterIAPTransactionCompletedCallback(&SkerraWrapper::OnIAPTransactionCompleted); }

void SkerraWrapper::OnIAPTransactionCompleted(const char* /*items*/, int32_t /*result*/) {
    // Nothing is sold for money, so a finished purchase has nothing to hand out.
}

void SkerraWrapper::RegisterIAPTransactionCompletedCallback(IAPTransactionCompletedCallback handler) {
    OnlineLibsCBridge::RegisterTransactionCompletedCallback(handler);
}

// Reads again only while the cached list is missing or empty. A failed read can therefore reset
// the member without losing items, unlike in UpdateOfflineItems, where a full list may be at
// stake.
const std::optional<std::vector<IAP::Item>>& SkerraWrapper::GetItems() {
    if (m_items && !m_items->empty()) return m_items;
    const std::string text = IAPManager::GetIAPData();
    std::optional<IAP::ItemsData> parsed = text.empty() ? std::nullopt : IAP::ItemsData::CreateFromJSON(text);
    if (parsed)
        m_items = std::move(parsed->items);
    else
        m_items.reset();
    return m_items;
}

// Searches only what GetItems has cached, so before a successful GetItems each id gives false. The
// id must match exactly, and true says only that the purchase was passed on.
bool SkerraWrapper::BuyItem(const std::string& entryId) {
    if (!m_items) return false;
    for (const IAP::Item& item : *m_items) {
        if (item.entry_id != entryId) continue;
        IAPManager::OLCB_IAPBuy(item.entry_id);
        return true;
    }
    return false;
}
