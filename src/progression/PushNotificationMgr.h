#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Singleton.h"

enum class LocalPushNotificationType : int32_t {
    FREE_REWARD = 0,
    DAILY_REWARD = 1,
    INACTIVE_2DAY = 2,
    INACTIVE_3DAY = 3,
    INACTIVE_7DAY = 4,
};

struct LocalPushNotificationItem {
    // Kept as read: a kind the game does not know is skipped when scheduling, not refused when loading.
    int32_t Type = 0;
    std::string TitleTextID;  // not shown: every notification is titled with the game's name
    std::string BodyTextID;
};

// The notifications the game can leave behind, loaded from "PushNotification/LocalPushNotificationData".
struct LocalPushNotificationData {
    static constexpr std::string_view TYPE_NAME = "LocalPushNotificationData";
    static std::shared_ptr<LocalPushNotificationData> FromJson(const nlohmann::json& json);

    std::vector<LocalPushNotificationItem> items;
};

// Local notifications scheduled while the game is away: a reward that becomes ready, and reminders after two,
// three and seven days. Scheduled when the game goes to the background or quits, all cancelled when it comes back.
class PushNotificationMgr : public Singleton<PushNotificationMgr> {
public:
    static constexpr std::string_view DATA_PATH = "PushNotification/LocalPushNotificationData";
    static constexpr const char* SOUND_NAME = "hollenbypn";
    static constexpr const char* SUBJECT_KEY = "ABOUT_GAME_NAME";
    // A reward due sooner than this is not worth a notification: the player is still looking.
    static constexpr double MIN_REWARD_DELAY_SECONDS = 3.0;
    static constexpr uint32_t TWO_DAYS = 172800;
    static constexpr uint32_t THREE_DAYS = 259200;
    static constexpr uint32_t SEVEN_DAYS = 604800;

    void Init();
    void RegisterLocalPushNotifications();
    void UnregisterLocalPushNotifications();

    const LocalPushNotificationData* Data() const { return localPushNotificationData.get(); }

private:
    friend class Singleton<PushNotificationMgr>;
    PushNotificationMgr() = default;

    std::shared_ptr<LocalPushNotificationData> localPushNotificationData;
};
