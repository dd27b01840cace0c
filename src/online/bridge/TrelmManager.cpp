/*
 * Passes tracking JSON to the native library through one name-bound call.
 */
#include "online/bridge/TrelmManager.h"

#include "online/bridge/NativeFunction.h"

void TrelmManager::OLCB_AddTrackingEvent(NativeText eventJson) {
    static NativeFunction<void(const char*)> fn(__func__);
    fn.Call(eventJson.c_str());
}
