#pragma once

// The stand-in's ad networks: which ad locations have fill, how long an ad takes to load and stays up, and what
// a rewarded video pays. Everything it says reaches the game as ad callbacks inside OLCB_OnUpdate (or on the
// worker thread when a test asks for it), in the order a real network says it.
//
// Its part of the script, all optional:
//   "ads": {
//     "loadMs": 100,            request to loaded-and-shown
//     "showMs": 1000,           how long a full-screen ad stays up
//     "provider": 2,            the network that serves (AdProvider; 2 is the publisher's own)
//     "pauseMusic": false,      full-screen ads pause the player's own music and resume it afterwards
//     "locations": {            only these locations have fill
//       "<location>": { "status": 2, "cap": 0 (no cap), "provider": ..., "errorCode": 0,
//                       "rewardName": "", "rewardAmount": 0, "rewardDelivered": true,
//                       "rewardAfterFinish": false, "rewardDelayMs": 0 }
//     }
//   }
// A location without fill, an error code or the network off makes the load fail with OnAdError; a capped
// location answers CAPPING_REACHED once its views reach the cap.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace standin {

class AdInventory {
public:
    static constexpr int BANNER = 0, INTERSTITIAL = 1, NATIVE = 2, INCENTIVISED = 3;

    static AdInventory& Instance();

    // What the ad calls answer; 0 when the ad is on its way.
    int Show(int adType, const std::string& location);
    int Hide(int adType);
    int CheckAvailable(int adType, const std::string& location);

    // The location of the ad of this type now on screen, or "" for none.
    std::string Shown(int adType);

    void Reset();

private:
    struct Slot {
        uint64_t generation = 0;  // a hide or a new show makes the steps still scheduled stale
        bool busy = false;        // asked for and not yet closed
        bool onScreen = false;
        std::string location;

        // A fresh state that makes every step scheduled for the old one stale.
        static Slot Next(uint64_t generation, bool busy = false, bool onScreen = false, std::string location = {}) {
            return Slot{generation + 1, busy, onScreen, std::move(location)};
        }
    };

    static bool IsFullScreen(int adType) { return adType == INTERSTITIAL || adType == INCENTIVISED; }
    nlohmann::json Settings();
    nlohmann::json LocationSettings(const std::string& location);
    bool IsCurrent(int adType, uint64_t generation);
    void Load(int adType, uint64_t generation, std::string location);
    void Close(int adType, uint64_t generation, std::string location);
    void Fail(int adType, uint64_t generation, int provider, int errorCode, const std::string& location);
    void Reward(int provider, const nlohmann::json& place, const std::string& location);

    std::mutex mutex_;
    std::array<Slot, 4> slots_{};
    std::map<std::string, int> views_;
};

}  // namespace standin
