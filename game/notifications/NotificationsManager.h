#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/notifications/NotificationModels.h"
#include "game/ui/GUIPager.h"

class NotificationWindow;

// Shows the server's notices of the profile one after the other in the queued page "NotificationWindow",
// each once its picture has arrived, and remembers which were dismissed in this hangar.
class NotificationsManager : public engine::Script, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "NotificationWindow";
    static constexpr int EVENT_PRIORITY = 3;

    engine::Ref<engine::Template> notificationWindowPrefab;
    engine::Ref<engine::Transform> notificationWindowParentWrapper;
    bool debug = false;
    std::vector<std::shared_ptr<Halvo::Notifications::Models::Notification>> notifications;
    std::vector<int32_t> viewedNotificationsIds;
    engine::Event<> OnNotificationsChanged;

    static NotificationsManager* Instance() { return instance; }
    static bool Dbg();
    // A diagnostic line, written only when Dbg() holds.
    static void Trace(const std::string& line);
    const std::vector<std::shared_ptr<Halvo::Notifications::Models::Notification>>& Notifications() const {
        return notifications;
    }

    // Notices taken from the profile that are still on their way to the window or shown in it.
    bool Pending() const { return processing > 0 || !notifications.empty(); }

    void ProcessNotifications(EventInfo_SimpleEvent& info);
    void BeforeActivation() override;
    void Activated() override {}
    // Puts the built-in sample's notices into the profile and reports the profile loaded.
    static void TestFromEditor();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine DownloadPicture(std::shared_ptr<Halvo::Notifications::Models::Notification> notice);
    engine::Routine ProcessNotificationsCoroutine(
        std::vector<std::shared_ptr<Halvo::Notifications::Models::Notification>> incoming);
    void NotificationsChangedHandler();
    void Dismiss(int32_t id, bool leftForPage);

    engine::Ref<NotificationWindow> window;
    // The dismissing button took the player to another page, which the next step must not cover.
    bool leftForPage = false;
    bool subscribed = false;
    int processing = 0;

    static constexpr core::InstanceSlot<NotificationsManager> instance{};
};
