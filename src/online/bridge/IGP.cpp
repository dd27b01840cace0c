/*
 * Forwards the launch call to the native library's function of the same name.
 */
#include "online/bridge/IGP.h"

#include "online/bridge/NativeFunction.h"

void IGP::OLCB_LaunchIGP() {
    static NativeFunction<void()> fn(__func__);
    fn.Call();
}
