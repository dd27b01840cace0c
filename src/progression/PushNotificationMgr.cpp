/*
 * Schedules the local notifications that may appear while the player is away. Init loads the list
 * of notifications, and registering walks it, choosing a body text and a delay for each item by
 * its type. Reward items take their delay from the reward managers, while the inactivity reminders
 * use fixed delays. An item that ends up without a delay is not sent.
 */
#include "progression/PushNotificationMgr.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/TextPlaceholder.h"

namespace {

// Every "{1}" of the text becomes the value (the first placeholder has its own helper).
std::string FillSecondPlaceholder(std::string text, const std::string& value) {
    constexpr std::string_view PLACEHOLDER = "{1}";
    // The search resumes behind the inserted value, so a value containing the placeholder cannot
    // make the loop run forever. With "40", the text "{1}/{1}" first becomes "40/{1}", then
    // "40/40".
    for (size_t at = text.find(PLACEHOLDER); at != std::string::npos; at = text.find(PLACEHOLDER, at + value.size())) {
        text.replace(at, PLACEHOLDER.size(), value);
    }
    return text;
}

// The delay of a reward notification: its remaining time when that is far enough off, none otherwise.
std::optional<uint32_t> RewardDelay(bool ready, double remainingSeconds) {
    // The negated comparison also turns away NaN. Exactly 3.0 seconds gives no delay, while 3.5
    // passes and is cut to 3 by the cast.
    if (!ready || !(remainingSeconds > PushNotificationMgr::MIN_REWARD_DELAY_SECONDS)) return std::nullopt;
    // A reward days away still fits: the timers never run beyond a few days.
    return static_cast<uint32_t>(std::min(remainingSeconds, 4294967295.0));
}

}  // namespace

// A missing "items", "Type" or "BodyTextID" throws, so one incomplete entry fails the whole list;
// a missing title just becomes empty.
std::shared_ptr<LocalPushNotificationData> LocalPushNotificationData::FromJson(const nlohmann::json& json) {
    auto data = std::make_shared<LocalPushNotificationData>();
    for (const nlohmann::json& entry : json.at("items")) {
        LocalPushNotificationItem item;
        item.Type = entry.at("Type").get<int32_t>();
        item.TitleTextID = entry.value("TitleTextID", std::string());
        item.BodyTextID = entry.at("BodyTextID").get<std::string>();
        data->items.push_back(std::move(item));
    }
    return data;
}

void PushNotificationMgr::Init() {
    localPushNotificationData = engine::Resources::Load<LocalPushNotificationData>(DATA_PATH);
    if (!localPushNotificationData) {
        engine::Log::Warning("[PushNotificationMgr] No notifications at " + std::string(DATA_PATH) +
                             ": none will be scheduled");
    }
}

void PushNotificationMgr::RegisterLocalPushNotifications() {
    SkerraWrapper& framework = SkerraWrapper::Instance();
    // This comes before the check for a loaded list, so earlier notifications are cancelled even
    // when there is nothing new to schedule.
    framework.CancelAllLocalNotifications();
    framework.SetNotificationSoundPath(SOUND_NAME);
    if (!localPushNotificationData) return;

    const Localization& texts = Localization::Instance();
    const std::string subject = texts.GetOriginalString(SUBJECT_KEY);
    for (const LocalPushNotificationItem& item : localPushNotificationData->items) {
        std::string body = texts.GetOriginalString(item.BodyTextID);
        std::optional<uint32_t> delay;
        // A number outside the enum may be cast here because the enum has a fixed underlying type;
        // it lands in the default branch and leaves the delay empty.
        switch (static_cast<LocalPushNotificationType>(item.Type)) {
            case LocalPushNotificationType::FREE_REWARD: {
                const FreeRewardMgr& reward = FreeRewardMgr::Instance();
                delay = RewardDelay(reward.IsReady(), reward.GetRemainSeconds());
                break;
            }
            case LocalPushNotificationType::DAILY_REWARD: {
                const DailyRewardMgr& reward = DailyRewardMgr::Instance();
                delay = RewardDelay(reward.IsReady(), reward.GetRemainSeconds());
                break;
            }
            case LocalPushNotificationType::INACTIVE_2DAY: {
                const AchievementMgr& achievements = AchievementMgr::Instance();
                body = FillPlaceholder(body, std::to_string(achievements.GetNumCompletedAchievement()));
                // The total fills "{1}" after the completed count has taken the first placeholder.
                body = FillSecondPlaceholder(body, std::to_string(achievements.GetTotalAchievements()));
                delay = TWO_DAYS;
                break;
            }
            case LocalPushNotificationType::INACTIVE_3DAY:
                delay = THREE_DAYS;
                break;
            case LocalPushNotificationType::INACTIVE_7DAY:
                body = FillPlaceholder(body, std::to_string(GameSave::Instance().GetCharacterUnlockedNum()));
                delay = SEVEN_DAYS;
                break;
            default:
                break;
        }
        if (delay) framework.SendLocalPN(subject, body, SkerraWrapper::PushNotificationType::E_Type::LAUNCH, *delay);
    }
}

void PushNotificationMgr::UnregisterLocalPushNotifications() { SkerraWrapper::Instance().CancelAllLocalNotifications(); }
