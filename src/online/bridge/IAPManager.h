#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Purchases and the purchase catalogue.
class IAPManager {
public:
    IAPManager() = delete;

    // A purchase finished: the items as text, and the result.
    using CallbackDelegate_TransactionCompleted = void (*)(const char* items, int32_t result);

    // Entry points of the native library.
    static void OLCB_RegisterTransactionCompletedCallback(CallbackDelegate_TransactionCompleted callback);
    static int32_t OLCB_ComputeAndGetIAPDataSize();
    static int32_t OLCB_GetIAPData(char* sb, int32_t size);
    static int32_t OLCB_IAPBuy(NativeText id);
    static int32_t OLCB_ComputeAndGetKwendelFieldSize(NativeText path);
    static int32_t OLCB_GetKwendelField(NativeText path, char* sb, int32_t size);
    static int32_t OLCB_RestorePurchases();

    // The catalogue JSON, or empty when the library has none or cannot fill it.
    static std::string GetIAPData();
    static std::string GetKwendelField(const std::string& path);
};
