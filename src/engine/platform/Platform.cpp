/*
 * Vibrate, MoveToBackground and OpenWifiSettings each pass a fixed name to Record, which appends
 * it to one shared list, hands it to EventLog and logs it; Calls and CountOf read that list.
 */
#include "engine/platform/Platform.h"

#include <algorithm>

#include "engine/scene/EventLog.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

std::vector<std::string>& Recorded() {
    static std::vector<std::string> calls;
    return calls;
}

void Record(const char* call) {
    Recorded().emplace_back(call);
    EventLog::Instance().Record(EventLog::PLATFORM, call);
    Log::Info(std::string("[Platform] ") + call);
}

}  // namespace

void Platform::Vibrate() { Record(VIBRATE); }
void Platform::MoveToBackground() { Record(MOVE_TO_BACKGROUND); }
void Platform::OpenWifiSettings() { Record(OPEN_WIFI_SETTINGS); }
const std::vector<std::string>& Platform::Calls() { return Recorded(); }
int Platform::CountOf(const std::string& call) {
    return static_cast<int>(std::count(Recorded().begin(), Recorded().end(), call));
}
// Empties this list only; entries already given to EventLog stay there.
void Platform::ResetForTests() { Recorded().clear(); }

}  // namespace engine
