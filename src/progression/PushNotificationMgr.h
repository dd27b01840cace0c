#pragma once

#include "core/Singleton.h"

// Local notifications scheduled while the game is away. Least form: none are defined yet, so scheduling and
// cancelling have nothing to do.
class PushNotificationMgr : public Singleton<PushNotificationMgr> {
public:
    void Init() {}
    void RegisterLocalPushNotifications() {}
    void UnregisterLocalPushNotifications() {}

private:
    friend class Singleton<PushNotificationMgr>;
    PushNotificationMgr() = default;
};
