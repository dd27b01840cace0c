#pragma once

#include <string>
#include <vector>

namespace engine {

// The few calls into the phone's own system the game makes. There is no phone here: each call is recorded
// (and written to the event log) so tests can check it happened.
class Platform {
public:
    static constexpr const char* VIBRATE = "vibrate";
    static constexpr const char* MOVE_TO_BACKGROUND = "moveTaskToBack";
    static constexpr const char* OPEN_WIFI_SETTINGS = "openWifiSettings";

    static void Vibrate();
    static void MoveToBackground();
    static void OpenWifiSettings();

    static const std::vector<std::string>& Calls();
    static int CountOf(const std::string& call);
    static void ResetForTests();
};

}  // namespace engine
