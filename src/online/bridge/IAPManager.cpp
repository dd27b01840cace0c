/*
 * Sends purchase requests to the native library and reads its variable-length texts. A text takes
 * two steps, joined by NativeText::ReadSized: a ComputeAndGet call gives the size, then a Get call
 * fills a buffer passed with its size. Buying and restoring return the library's result, or -1
 * when the function cannot be reached.
 */
#include "online/bridge/IAPManager.h"

#include "online/bridge/NativeFunction.h"

void IAPManager::OLCB_RegisterTransactionCompletedCallback(CallbackDelegate_TransactionCompleted callback) {
    static NativeFunction<void(CallbackDelegate_TransactionCompleted)> fn(__func__);
    fn.Call(callback);
}

// The fallback is 0, not -1, because the result is a size: an unreachable function reads as no
// data.
int32_t IAPManager::OLCB_ComputeAndGetIAPDataSize() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(0);
}

int32_t IAPManager::OLCB_GetIAPData(char* sb, int32_t size) {
    static NativeFunction<int32_t(char*, int32_t)> fn(__func__);
    return fn.CallOr(-1, sb, size);
}

int32_t IAPManager::OLCB_IAPBuy(NativeText id) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, id.c_str());
}

int32_t IAPManager::OLCB_ComputeAndGetKwendelFieldSize(NativeText path) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(0, path.c_str());
}

int32_t IAPManager::OLCB_GetKwendelField(NativeText path, char* sb, int32_t size) {
    static NativeFunction<int32_t(const char*, char*, int32_t)> fn(__func__);
    return fn.CallOr(-1, path.c_str(), sb, size);
}

int32_t IAPManager::OLCB_RestorePurchases() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(-1);
}

std::string IAPManager::GetIAPData() {
    // Starts as a failure, so the text is dropped when the fill step does not run as well as when
    // it returns anything but 0.
    int32_t result = -1;
    std::string text =
        NativeText::ReadSized([] { return OLCB_ComputeAndGetIAPDataSize(); },
                              [&](char* buffer, int32_t size) { result = OLCB_GetIAPData(buffer, size); });
    return result == 0 ? text : std::string();
}

// Both steps must use the same path, since the size is computed for that one field.
std::string IAPManager::GetKwendelField(const std::string& path) {
    return NativeText::ReadSized([&] { return OLCB_ComputeAndGetKwendelFieldSize(path); },
                                 [&](char* buffer, int32_t size) { OLCB_GetKwendelField(path, buffer, size); });
}
