#include "engine/platform/Log.h"
#include "online/framework/SkerraWrapper.h"

void SkerraWrapper::TriggerPointcut(const std::string& name) {
    // No pointcut table is delivered yet, so no pointcut can fire; the line shows where one would have.
    engine::Log::Info("[SkerraWrapper] Pointcut \"" + name + "\" not triggered: no pointcut table");
}
