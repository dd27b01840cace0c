#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// The customer-care link.
class CustomerCare {
public:
    CustomerCare() = delete;

    // The entry point takes no size: its buffer holds this many bytes, the zero included.
    static constexpr int32_t LINK_CAPACITY = 512;

    // Entry points of the native library.
    static void OLCB_GetCustomerCareLink(bool userIsBanned, char* result);

    static std::string GetCustomerCareLink(bool userIsBanned);
};
