/*
 * Forwards CRM calls to the native library. Each OLCB_ method keeps a static NativeFunction built
 * from __func__, so the method's own name is the symbol looked up, and renaming a method changes
 * which library function it finds. When that function cannot be reached, the int32_t methods
 * return -1 and the void ones do nothing beyond the logged error.
 */
#include "online/bridge/CRM.h"

#include "online/bridge/NativeFunction.h"

int32_t CRM::OLCB_CrmRefreshConfigs() {
    static NativeFunction<int32_t()> fn(__func__);
    return fn.CallOr(-1);
}

void CRM::OLCB_CrmTriggerPointcut(NativeText location, NativeText param1Name, NativeText param1Value,
                                  NativeText param2Name, NativeText param2Value, NativeText param3Name,
                                  NativeText param3Value) {
    static NativeFunction<void(const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*)>
        fn(__func__);
    fn.Call(location.c_str(), param1Name.c_str(), param1Value.c_str(), param2Name.c_str(), param2Value.c_str(),
            param3Name.c_str(), param3Value.c_str());
}

// The spelling "Tigger" is part of the symbol looked up, so it has to match the library's own.
void CRM::OLCB_RegisterTiggerPointcutCallback(CallbackDelegate_TriggerPointcut callback) {
    static NativeFunction<void(CallbackDelegate_TriggerPointcut)> fn(__func__);
    fn.Call(callback);
}

void CRM::OLCB_RegisterConfigRefreshedCallback(CallbackDelegate_ConfigRefreshed callback) {
    static NativeFunction<void(CallbackDelegate_ConfigRefreshed)> fn(__func__);
    fn.Call(callback);
}

int32_t CRM::OLCB_CrmLaunchPopUp(NativeText popup) {
    static NativeFunction<int32_t(const char*)> fn(__func__);
    return fn.CallOr(-1, popup.c_str());
}

int32_t CRM::LaunchPopUp(NativeText popup) { return OLCB_CrmLaunchPopUp(popup.c_str()); }
