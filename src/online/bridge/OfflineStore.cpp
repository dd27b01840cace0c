/*
 * Fetches the catalogue text with a size query followed by a fill, and keeps it only when the fill
 * reports 0.
 */
#include "online/bridge/OfflineStore.h"

#include "online/bridge/NativeFunction.h"

int32_t OfflineStore::OLCB_ComputeAndGetOfflineStoreDataSize() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

int32_t OfflineStore::OLCB_GetOfflineStoreData(char* sb, int32_t size) {
    static NativeFunction<int32_t(char*, int32_t)> fn(__func__);
    return fn.CallOr(-1, sb, size);
}

std::string OfflineStore::GetOfflineStoreData() {
    // Stays at failure when the size is 0 or less, because the fill lambda then never runs.
    int32_t result = -1;
    std::string text =
        NativeText::ReadSized([] { return OLCB_ComputeAndGetOfflineStoreDataSize(); },
                              [&](char* buffer, int32_t size) { result = OLCB_GetOfflineStoreData(buffer, size); });
    return result == 0 ? text : std::string();
}
