/*
 * Asks the native library for the text belonging to an id and returns it as a std::string, with
 * null as the fallback pointer.
 */
#include "online/bridge/QeLib.h"

#include "online/bridge/NativeFunction.h"

std::string QeLib::OLCB_GetTLEData(NativeText id) {
    static NativeFunction<char*(const char*)> fn(__func__);
    return NativeText::TakeHandedOver(fn.CallOr(nullptr, id.c_str()));
}
