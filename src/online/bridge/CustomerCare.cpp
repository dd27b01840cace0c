#include "online/bridge/CustomerCare.h"

#include "online/bridge/NativeFunction.h"

void CustomerCare::OLCB_GetCustomerCareLink(bool userIsBanned, char* result) {
    static NativeFunction<void(int32_t, char*)> fn(__func__);
    fn.Call(NativeBool(userIsBanned), result);
}

std::string CustomerCare::GetCustomerCareLink(bool userIsBanned) {
    // One spare byte beyond the capacity keeps the text terminated whatever the library writes.
    std::string buffer(static_cast<size_t>(LINK_CAPACITY) + 1, '\0');
    OLCB_GetCustomerCareLink(userIsBanned, buffer.data());
    buffer[LINK_CAPACITY] = '\0';
    return std::string(buffer.c_str());
}
