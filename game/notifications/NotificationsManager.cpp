/*
 * Moves notices from the profile's JSON list into a queue and shows the front one until a button
 * dismisses it. Two events lead to ProcessNotifications, which empties the profile's list and
 * starts the coroutines that fetch pictures and fill the queue. Changes to the queue made here are
 * announced through OnNotificationsChanged, whose handler closes the window, queues the page or
 * refills the window. A pressed button ends in Dismiss, which raises the same event, and so the
 * next notice follows. Code that changes the queue has to raise that event, or the window stays as
 * it is.
 */
#include "game/notifications/NotificationsManager.h"

#include <algorithm>

#include "engine/assets/DownloadRequest.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/notifications/NotificationWindow.h"

ENGINE_REGISTER_COMPONENT(NotificationsManager, "NotificationsManager");

using Halvo::Notifications::Models::Notification;
using Halvo::Notifications::Models::NotificationsModel;

namespace {

constexpr char SAMPLE_DOCUMENT[] = R"({"Notifications": [
  {"id": 1, "header": "Welcome aboard", "text": "The fleet has new ships in the shop.",
   "buttons": [{"button": "Action", "action": {"type": "Page", "location": "Shop", "tab": "Tank", "value": "2"}},
               {"button": "Close"}]},
  {"id": 2, "header": "Silver sale", "text": "More silver for every pack today.",
   "buttons": [{"button": "Action", "action": {"type": "Page", "location": "Bank", "tab": "silver",
                                               "value": "silver_pack_1"}},
               {"button": "OK"}]}]})";

}  // namespace

void NotificationsManager::Fields(engine::FieldVisitor& f) {
    f("notificationWindowPrefab", notificationWindowPrefab);
    f("notificationWindowParentWrapper", notificationWindowParentWrapper);
    f("debug", debug);
}

// False while no manager holds the slot, so Trace can be called at such a time and writes nothing.
bool NotificationsManager::Dbg() {
    const NotificationsManager* manager = instance;
    return manager && manager->debug;
}

void NotificationsManager::Trace(const std::string& line) {
    if (Dbg())
        engine::Debug::Log(line);
}

// A second manager fails to take the slot and returns before subscribing. Its `subscribed` stays
// false, so its OnDestroy neither unsubscribes nor releases the slot that the first one holds.
void NotificationsManager::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself))
        return;
    Dispatcher::Subscribe<EventId::AfterHangarInit, &NotificationsManager::ProcessNotifications>(
        this, EVENT_PRIORITY);
    // Either event may come first: the handler leaves the list null, so the other event finds
    // nothing to do unless a new list has arrived.
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &NotificationsManager::ProcessNotifications>(
        this, EVENT_PRIORITY);
    OnNotificationsChanged.Add(
        engine::MakeDelegate(this, &NotificationsManager::NotificationsChangedHandler));
    subscribed = true;
}

void NotificationsManager::OnDestroy() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &NotificationsManager::ProcessNotifications>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &NotificationsManager::ProcessNotifications>(this);
    OnNotificationsChanged.Remove(
        engine::MakeDelegate(this, &NotificationsManager::NotificationsChangedHandler));
    instance.Release(this);
}

void NotificationsManager::ProcessNotifications(EventInfo_SimpleEvent&) {
    // A newcomer names the ship first; the list waits in the profile for a later call.
    if (!ProfileInfo::nickEntered.live() && ProfileInfo::TutorialIndex() == 1)
        return;
    core::JsonNode& list = ProfileInfo::notificationsList.live();
    Trace("ProcessNotifications(), ProfileInfo.notificationsList: " + core::WriteJson(list));
    if (list.is_null())
        return;
    // The model has to be built before the reset, because `list` refers to the profile's own node
    // and the assignment empties it there.
    NotificationsModel model(list);
    list = core::JsonNode();
    // Nothing here sets `loaded` for a notice without an imageUri, so the wait in
    // ProcessNotificationsCoroutine relies on the model having set it.
    for (const std::shared_ptr<Notification>& notice : model.Notifications)
        if (notice->imageUri)
            StartCoroutine(DownloadPicture(notice));
    if (!model.Notifications.empty())
        StartCoroutine(ProcessNotificationsCoroutine(std::move(model.Notifications)));
}

// Takes the pointer by value so that the coroutine's frame shares ownership of the notice across
// its yields.
engine::Routine NotificationsManager::DownloadPicture(std::shared_ptr<Notification> notice) {
    // The engine's download bounds the body and the decoded picture; a failure leaves the notice without one.
    auto request = engine::DownloadRequest::GetTexture(*notice->imageUri);
    request->SendWebRequest();
    while (!request->isDone())
        co_yield nullptr;
    Trace("Notification.DownloadFinished!");
    std::unique_ptr<engine::Texture2D> picture = request->TakeTexture();
    if (!request->error().empty() || !picture) {
        engine::Debug::LogError("Notification.DownloadFinished error: " +
                                (request->error().empty() ? std::string("no picture") : request->error()));
    } else {
        notice->Texture = std::move(picture);
    }
    // Set after a failure as well. Otherwise the waiting coroutine would never get past this
    // notice, the later ones of its list would be stuck, and Pending() would stay true.
    notice->loaded = true;
}

engine::Routine NotificationsManager::ProcessNotificationsCoroutine(
    std::vector<std::shared_ptr<Notification>> incoming) {
    Trace("ProcessNotificationsCoroutine()");
    // A count and not a flag, since a second list can arrive while an earlier one still waits for
    // pictures.
    ++processing;
    bool added = false;
    for (const std::shared_ptr<Notification>& notice : incoming) {
        Trace("Got notification: " + notice->ToString());
        // `incoming` keeps the notice alive; a copied owner inside the awaited temporary is not safe here.
        const Notification* waited = notice.get();
        // Notices are awaited one by one in list order, so one with a slow picture holds back
        // those after it. The duplicate and viewed checks follow the wait because either list can
        // change meanwhile: a notice 7 dismissed during the wait is then skipped.
        co_yield engine::WaitUntil([waited] { return waited->loaded; });
        const bool waiting = std::any_of(notifications.begin(), notifications.end(),
                                         [&](const auto& other) { return *other == *notice; });
        const bool viewed = std::find(viewedNotificationsIds.begin(), viewedNotificationsIds.end(),
                                      notice->Id) != viewedNotificationsIds.end();
        if (viewed) {
            Trace("Notification was skipped as already viewed in hangar: " + notice->ToString());
        } else if (!waiting) {
            notifications.push_back(notice);
            Trace("Notification added: " + notice->ToString());
            added = true;
        }
    }
    // Lowered before the event, so a handler asking Pending() no longer finds this list counted.
    // The event comes once per list, and not at all if nothing was added.
    --processing;
    if (added)
        OnNotificationsChanged.Invoke();
}

void NotificationsManager::NotificationsChangedHandler() {
    Trace("NotificationsChangedHandler()");
    Trace(core::Format("Notifications count: {0}", notifications.size()));
    // A button that led away counts as not showing, whatever page the pager names. With notices 1
    // and 2 waiting, closing 1 in place refills the window with 2, while leaving for the bank from
    // 1 queues the page again for 2.
    const bool showing = GUIPager::ActivePageName() == PAGE_NAME && !leftForPage;
    const bool left = leftForPage;
    leftForPage = false;
    if (notifications.empty()) {
        if (NotificationWindow* shown = window.get())
            engine::Object::Destroy(shown->gameObject());
        window = nullptr;
        // A button that led to a shop or the bank keeps the player there.
        if (!left)
            GUIPager::ToMainMenu();
        return;
    }
    if (!showing) {
        // Several changes can come before the page gets its turn; the check keeps it in the queue
        // once.
        if (!GUIPager::QueueContainsPage(PAGE_NAME))
            GUIPager::EnqueuePage(PAGE_NAME, false, -1);
        return;
    }
    BeforeActivation();
}

void NotificationsManager::BeforeActivation() {
    if (notifications.empty())
        return;
    // The window is reused from notice to notice and created only when there is none, as at the
    // start or after the queue ran empty.
    if (!window) {
        if (engine::GameObject* object = NotificationWindow::Instantiate(
                notificationWindowPrefab.get(), notificationWindowParentWrapper.get()))
            window = object->GetComponent<NotificationWindow>();
    }
    NotificationWindow* shown = window.get();
    if (!shown) {
        engine::Debug::LogError("NotificationsManager: the notice window template is missing");
        return;
    }
    const std::shared_ptr<Notification> notice = notifications.front();
    Trace("Showing notification: " + notice->ToString());
    const int32_t id = notice->Id;
    // Captures a Ref and the id, not the notice, so a press after the manager is gone does
    // nothing.
    shown->FillData(*notice, [manager = engine::Ref<NotificationsManager>(this), id](bool left) {
        if (NotificationsManager* alive = manager.get())
            alive->Dismiss(id, left);
    });
}

// `leftForPage` must be set before the event, whose handler reads and clears it.
void NotificationsManager::Dismiss(int32_t id, bool left) {
    viewedNotificationsIds.push_back(id);
    std::erase_if(notifications, [id](const auto& notice) { return notice->Id == id; });
    leftForPage = left;
    OnNotificationsChanged.Invoke();
}

// Takes the same path as a server list, newcomer check included. Once notices 1 and 2 are
// dismissed, the same manager skips them on a further call.
void NotificationsManager::TestFromEditor() {
    core::JsonNode document;
    std::string error;
    if (!core::ParseJson(SAMPLE_DOCUMENT, document, error))
        return;
    ProfileInfo::notificationsList.live() = document["Notifications"];
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
}
