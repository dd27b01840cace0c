// Purchases, the offline store, customer care and saves.

#include "online/native/StandIn.h"

using standin::Callbacks;
using standin::Library;

namespace {
Library& L() { return Library::Instance(); }

// The catalogue fill calls answer 0 only when the caller's buffer holds the whole catalogue: a cut JSON text
// would not parse.
int FillCatalogue(const std::string& text, char* buffer, int size) {
    if (text.empty() || !buffer || size < static_cast<int>(text.size())) return 1;
    standin::FillBuffer(text, buffer, size);
    return 0;
}
}  // namespace

OLCB_EXPORT void OLCB_RegisterTransactionCompletedCallback(standin::TextIntCallback callback) {
    L().Record(__func__, callback);
    L().SetCallback(&Callbacks::transactionCompleted, callback);
}

OLCB_EXPORT int OLCB_ComputeAndGetIAPDataSize() {
    L().Record(__func__);
    return static_cast<int>(L().ScriptText("IAPData").size());
}

OLCB_EXPORT int OLCB_GetIAPData(char* sb, int size) {
    L().Record(__func__, sb, size);
    return FillCatalogue(L().ScriptText("IAPData"), sb, size);
}

OLCB_EXPORT int OLCB_IAPBuy(const char* id) {
    L().Record(__func__, id);
    // The store answers on the purchase-completed callback: 0 for an entry of the catalogue while online.
    const std::string entry = id ? id : "";
    const nlohmann::json catalogue = nlohmann::json::parse(L().ScriptText("IAPData"), nullptr, false);
    bool listed = false;
    if (catalogue.is_object() && catalogue.contains("items") && catalogue["items"].is_array()) {
        for (const nlohmann::json& item : catalogue["items"])
            if (item.is_object() && item.value("entry_id", std::string()) == entry) listed = true;
    }
    const int result = listed && L().IsOnline() ? 0 : 1;
    L().Schedule(0, true, [entry, result] {
        if (auto cb = L().GetCallback(&Callbacks::transactionCompleted)) cb(entry.c_str(), result);
    });
    return 0;
}

namespace {
std::string KwendelField(const char* path) { return L().ScriptText(std::string("KwendelField:") + (path ? path : "")); }
}  // namespace

OLCB_EXPORT int OLCB_ComputeAndGetKwendelFieldSize(const char* path) {
    L().Record(__func__, path);
    return static_cast<int>(KwendelField(path).size());
}

OLCB_EXPORT int OLCB_GetKwendelField(const char* path, char* sb, int size) {
    L().Record(__func__, path, sb, size);
    standin::FillBuffer(KwendelField(path), sb, size);
    return 0;
}

OLCB_EXPORT int OLCB_RestorePurchases() {
    L().Record(__func__);
    return 0;
}

// The offline store answers from what the library cached, network or not.
OLCB_EXPORT int OLCB_ComputeAndGetOfflineStoreDataSize() {
    L().Record(__func__);
    return static_cast<int>(L().OfflineStoreText().size());
}

OLCB_EXPORT int OLCB_GetOfflineStoreData(char* sb, int size) {
    L().Record(__func__, sb, size);
    if (const int failure = L().ScriptInt("offlineStoreReadResult", 0); failure != 0) return failure;
    return FillCatalogue(L().OfflineStoreText(), sb, size);
}

// The caller passes no size: its buffer holds 512 bytes, the zero included.
OLCB_EXPORT void OLCB_GetCustomerCareLink(int userIsBanned, char* result) {
    L().Record(__func__, userIsBanned, result);
    standin::FillBuffer(L().ScriptText(userIsBanned ? "CustomerCareLinkBanned" : "CustomerCareLink"), result, 511);
}

// Saves.

OLCB_EXPORT int OLCB_SaveGame(const char* saveFileName, const char* data, int dataSize) {
    L().Record(__func__, saveFileName, data, dataSize);
    return L().SaveGame(saveFileName, data);
}

OLCB_EXPORT int OLCB_LoadGame(const char* saveFileName, const char** data, int* dataSize) {
    L().Record(__func__, saveFileName, data, dataSize);
    return L().LoadGame(saveFileName, data, dataSize);
}

OLCB_EXPORT int OLCB_SaveGameToCloud(const char* saveFileName, const char* data, int dataSize,
                                     standin::VoidCallback callback) {
    L().Record(__func__, saveFileName, data, dataSize, callback);
    return 1;  // no cloud in the stand-in
}

OLCB_EXPORT int OLCB_GetCloudSaves(standin::IntCallback callback) {
    L().Record(__func__, callback);
    return 1;
}

OLCB_EXPORT int OLCB_LoadGameFromCloud(int index, const char* saveFileName, standin::CloudLoadCallback callback) {
    L().Record(__func__, index, saveFileName, callback);
    return 1;
}
