/*
 * Runs an ad as a chain of scheduled steps: Show claims the slot of the ad's type, Load puts the
 * ad on screen or fails, and Close ends a full-screen ad and pays for a rewarded one. The request,
 * load and close steps carry the slot's generation and stop when it has moved on, which is how
 * Hide, Reset and a newer Show cancel queued work. One mutex guards the slots and the view counts,
 * and it is released before game callbacks run, so a callback may call straight back in. Load and
 * Close read the script anew.
 */
#include "online/native/AdInventory.h"

#include <algorithm>

#include "online/native/StandIn.h"

namespace standin {

namespace {

Library& L() { return Library::Instance(); }

// The library's answers and error codes the stand-in uses.
constexpr int ADS_SUCCESS = 0;
constexpr int ADS_TYPE_NOT_SUPPORTED = 3;
constexpr int ADS_LIBRARY_IS_BUSY = 6;
constexpr int ADS_EMPTY_LOCATION = 8;
constexpr int ERROR_NETWORK = 6005;
constexpr int ERROR_NO_AD_AVAILABLE = 6006;
constexpr int AVAILABLE = 2;
constexpr int NOT_AVAILABLE = 0;
constexpr int CAPPING_REACHED = 1;
constexpr int PUBLISHER_PROVIDER = 2;

// A missing key and a value of another type both give the fallback, so a scripted "100" in quotes
// counts as absent. A null j works too, since find on it gives end().
int Int(const nlohmann::json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Clamped before the cast, because a scripted -5 would otherwise wrap to a delay of 4294967291.
uint32_t Delay(const nlohmann::json& j, const char* key, int fallback) {
    return static_cast<uint32_t>(std::max(Int(j, key, fallback), 0));
}

void Triple(IntIntTextCallback Callbacks::*slot, int adType, int second, const std::string& location) {
    if (auto cb = L().GetCallback(slot)) cb(adType, second, location.c_str());
}

void Plain(VoidCallback Callbacks::*slot) {
    if (auto cb = L().GetCallback(slot)) cb();
}

}  // namespace

AdInventory& AdInventory::Instance() {
    static AdInventory inventory;
    return inventory;
}

void AdInventory::Reset() {
    std::lock_guard lock(mutex_);
    // Generations keep counting, so steps of an ad from before the reset can never pass for current ones.
    for (Slot& slot : slots_) slot = Slot::Next(slot.generation);
    views_.clear();
}

nlohmann::json AdInventory::Settings() {
    nlohmann::json ads = L().ScriptValue("ads");
    return ads.is_object() ? ads : nlohmann::json::object();
}

// Gives null JSON unless the location has an object of its own, so callers use is_object() to tell
// whether there is fill.
nlohmann::json AdInventory::LocationSettings(const std::string& location) {
    const nlohmann::json ads = Settings();
    auto locations = ads.find("locations");
    if (locations == ads.end() || !locations->is_object()) return nullptr;
    auto it = locations->find(location);
    return it != locations->end() && it->is_object() ? *it : nlohmann::json();
}

// Takes the mutex, which is not recursive, so it must not be called with the lock held. The index
// is not checked here; Show and Hide check it before they schedule a step.
bool AdInventory::IsCurrent(int adType, uint64_t generation) {
    std::lock_guard lock(mutex_);
    return slots_[adType].generation == generation;
}

std::string AdInventory::Shown(int adType) {
    if (adType < 0 || adType >= static_cast<int>(slots_.size())) return {};
    std::lock_guard lock(mutex_);
    return slots_[adType].onScreen ? slots_[adType].location : std::string();
}

int AdInventory::Show(int adType, const std::string& location) {
    if (adType < 0 || adType >= static_cast<int>(slots_.size())) return ADS_TYPE_NOT_SUPPORTED;
    if (location.empty()) return ADS_EMPTY_LOCATION;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        // One full-screen ad at a time, of either kind.
        if (IsFullScreen(adType) && (slots_[INTERSTITIAL].busy || slots_[INCENTIVISED].busy)) return ADS_LIBRARY_IS_BUSY;
        // A banner or native ad asked for again replaces the one up.
        Slot& slot = slots_[adType];
        // The slot is busy from here, not from the moment the ad appears, so a second full-screen
        // request is refused during loading as well.
        slot = Slot::Next(slot.generation, true, false, location);
        generation = slot.generation;
    }
    const nlohmann::json place = LocationSettings(location);
    // The location's own provider wins, then the one set for all ads, then 2.
    const int provider = place.is_object() ? Int(place, "provider", Int(Settings(), "provider", PUBLISHER_PROVIDER))
                                           : Int(Settings(), "provider", PUBLISHER_PROVIDER);
    L().Schedule(0, true, [=, this] {
        if (IsCurrent(adType, generation)) Triple(&Callbacks::onAdRequest, adType, provider, location);
    });
    L().Schedule(Delay(Settings(), "loadMs", 100), true, [=, this] { Load(adType, generation, location); });
    return ADS_SUCCESS;
}

void AdInventory::Load(int adType, uint64_t generation, std::string location) {
    if (!IsCurrent(adType, generation)) return;
    const nlohmann::json ads = Settings();
    const nlohmann::json place = LocationSettings(location);
    const int provider = Int(place.is_object() ? place : ads, "provider", Int(ads, "provider", PUBLISHER_PROVIDER));

    // Whatever can go wrong shows when the ad would have arrived.
    if (!L().IsOnline()) return Fail(adType, generation, provider, ERROR_NETWORK, location);
    if (!place.is_object()) return Fail(adType, generation, provider, ERROR_NO_AD_AVAILABLE, location);
    if (const int errorCode = Int(place, "errorCode", 0)) return Fail(adType, generation, provider, errorCode, location);
    const int cap = Int(place, "cap", 0);
    {
        std::lock_guard lock(mutex_);
        int& views = views_[location];
        // The count and onScreen change under one lock, and only a view that goes on screen is
        // counted. With a cap of 2 the first two loads bring views to 2; the third finds 2 >= 2,
        // leaves onScreen false and fails with 6006.
        if (cap > 0 && views >= cap) {
            // Fails below, outside the lock.
        } else {
            ++views;
            slots_[adType].onScreen = true;
        }
    }
    // Show refuses an empty location, so an empty answer here means the ad is not on screen. If a
    // Hide caused that, Fail sees a newer generation and reports nothing.
    if (Shown(adType).empty()) return Fail(adType, generation, provider, ERROR_NO_AD_AVAILABLE, location);

    Triple(&Callbacks::onAdLoaded, adType, provider, location);
    if (IsFullScreen(adType) && Bool(ads, "pauseMusic", false)) Plain(&Callbacks::onAdWillPauseUserMusic);
    Triple(&Callbacks::onAdView, adType, provider, location);
    if (!IsFullScreen(adType)) return;  // banners and native ads stay until hidden
    L().Schedule(Delay(ads, "showMs", 1000), true, [=, this] { Close(adType, generation, location); });
}

void AdInventory::Close(int adType, uint64_t generation, std::string location) {
    if (!IsCurrent(adType, generation)) return;
    const nlohmann::json ads = Settings();
    const nlohmann::json place = LocationSettings(location);
    const nlohmann::json& source = place.is_object() ? place : ads;
    const int provider = Int(source, "provider", Int(ads, "provider", PUBLISHER_PROVIDER));
    const bool rewardAfterFinish = place.is_object() && Bool(place, "rewardAfterFinish", false);

    if (adType == INCENTIVISED && !rewardAfterFinish) Reward(provider, place, location);
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[adType];
        // Freed before the finished callback, so the game can ask for the next full-screen ad from
        // inside it without being told the library is busy.
        slot = Slot::Next(slot.generation);
    }
    Triple(&Callbacks::onAdFinished, adType, provider, location);
    // No check of the ad's kind is needed, as Close is scheduled only for full-screen ads.
    if (Bool(ads, "pauseMusic", false)) Plain(&Callbacks::onAdHasResumedUserMusic);
    if (adType != INCENTIVISED || !rewardAfterFinish) return;

    // Some networks confirm the reward from their server, after the video has gone.
    const uint32_t delay = Delay(place, "rewardDelayMs", 0);
    if (delay == 0) return Reward(provider, place, location);
    // The reward carries no generation, so it still arrives when another ad has started meanwhile.
    // It pays by the settings read at closing.
    L().Schedule(delay, true, [=, this] { Reward(provider, place, location); });
}

void AdInventory::Fail(int adType, uint64_t generation, int provider, int errorCode, const std::string& location) {
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[adType];
        // Compared under the same lock as the change, so a stale step can neither free a newer
        // ad's slot nor report an error for it.
        if (slot.generation != generation) return;
        slot = Slot::Next(slot.generation);
    }
    if (auto cb = L().GetCallback(&Callbacks::onAdError)) cb(adType, provider, errorCode, location.c_str());
}

void AdInventory::Reward(int provider, const nlohmann::json& place, const std::string& location) {
    const std::string name = place.value("rewardName", std::string());
    const int amount = Int(place, "rewardAmount", 0);
    // A reward marked as not delivered still reaches the callback, with 0 in this argument.
    const int delivered = Bool(place, "rewardDelivered", true) ? 1 : 0;
    if (auto cb = L().GetCallback(&Callbacks::onIncentivizedAdReward))
        cb(INCENTIVISED, provider, delivered, amount, name.c_str(), location.c_str());
}

int AdInventory::Hide(int adType) {
    if (adType < 0 || adType >= static_cast<int>(slots_.size())) return ADS_TYPE_NOT_SUPPORTED;
    bool closeFullScreen;
    std::string location;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[adType];
        closeFullScreen = IsFullScreen(adType) && slot.onScreen;
        location = slot.location;
        // Steps still on their way are dropped; a full-screen ad that is up closes as if the player had.
        slot = Slot::Next(slot.generation, closeFullScreen, closeFullScreen, location);
        generation = slot.generation;
    }
    if (closeFullScreen) L().Schedule(0, true, [=, this] { Close(adType, generation, location); });
    return ADS_SUCCESS;
}

int AdInventory::CheckAvailable(int adType, const std::string& location) {
    if (adType < 0 || adType >= static_cast<int>(slots_.size())) return ADS_TYPE_NOT_SUPPORTED;
    if (location.empty()) return ADS_EMPTY_LOCATION;
    L().Schedule(0, true, [=, this] {
        int status = NOT_AVAILABLE;
        const nlohmann::json place = LocationSettings(location);
        if (L().IsOnline() && place.is_object()) {
            status = Int(place, "status", AVAILABLE);
            const int cap = Int(place, "cap", 0);
            std::lock_guard lock(mutex_);
            // A reached cap overrides the scripted status. The lock ends with this block, before
            // the callback.
            if (cap > 0 && views_[location] >= cap) status = CAPPING_REACHED;
        }
        if (auto cb = L().GetCallback(&Callbacks::onAdCheckAdAvailable)) cb(adType, status, location.c_str());
    });
    return ADS_SUCCESS;
}

}  // namespace standin
