/*
 * Plays the player's part while the hangar holds server notices: it waits for the window, logs
 * what it says, taps the first button, logs the page that opens and returns to the main menu.
 * ReadNotices runs across frames and starts a new round while the manager reports a pending
 * notice, with a limit on rounds and on each wait. It counts the window as shown only by
 * NoticeWindowShown, and ShownNotice builds on the same test to give the id at the front of the
 * manager's queue.
 */
#include "players/NoticeRoad.h"

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/notifications/NotificationWindow.h"
#include "game/notifications/NotificationsManager.h"
#include "game/ui/GUIPager.h"
#include "players/Road.h"
#include "players/RoadReading.h"

namespace deepreign {

namespace {

using road::Text;

// The longest wait for a pending notice's window to come up; past it the reading gives up.
constexpr int NOTICE_FRAMES = 300;
// Bounds both the wait for a tap to leave the notice page and the wait for the main menu.
constexpr int PAGE_FRAMES = 30;
constexpr int LOOK_FRAMES = 2;
// Bounds a server that keeps sending notices.
constexpr int MAX_NOTICES = 10;

std::string NoticeLine(const NotificationWindow& window) {
    std::string line =
        "The hangar shows the notice '" + Text(window.lblHeader) + "': '" + Text(window.lblText) + "'";
    // The picture's size is read from the notice at the front of the queue, so the line is right
    // only while the window shows that one.
    const NotificationsManager* manager = NotificationsManager::Instance();
    const engine::Texture2D* picture = manager && !manager->Notifications().empty()
                                           ? manager->Notifications().front()->Texture.get()
                                           : nullptr;
    line += picture && window.sprBackground
                ? core::Format(", under a picture of {0} x {1}", picture->width(), picture->height())
                : std::string(", without a picture");
    const std::vector<NotificationWindowButton*> buttons = window.ShownButtons();
    if (buttons.empty())
        return line + ", with no buttons.";
    // The first button brings the introduction and the later ones a comma: buttons A and B give ",
    // with the buttons A, B."
    const char* separator = ", with the buttons ";
    for (const NotificationWindowButton* button : buttons) {
        line += separator + engine::EnumName(button->button);
        separator = ", ";
    }
    return line + ".";
}

}  // namespace

// Both tests are needed: an active window does not count while the pager has another page open.
bool NoticeWindowShown() {
    const NotificationWindow* window = NotificationWindow::Instance();
    return window && window->gameObject()->activeInHierarchy() &&
           GUIPager::ActivePageName() == NotificationsManager::PAGE_NAME;
}

std::optional<int32_t> ShownNotice() {
    const NotificationsManager* manager = NotificationsManager::Instance();
    if (!NoticeWindowShown() || !manager || manager->Notifications().empty())
        return std::nullopt;
    return manager->Notifications().front()->Id;
}

engine::Routine ReadNotices() {
    for (int notice = 0; notice < MAX_NOTICES; ++notice) {
        const NotificationsManager* manager = NotificationsManager::Instance();
        // The usual end: nothing is left to read.
        if (!manager || !manager->Pending())
            co_return;
        for (int frame = 0; frame < NOTICE_FRAMES && !NoticeWindowShown(); ++frame)
            co_yield nullptr;
        // The wait above ends either with the window or with its frames used up, so the window is
        // tested again.
        if (!NoticeWindowShown()) {
            Road.Log("The hangar holds a notice but shows no notice window.");
            co_return;
        }
        // A person looks at the notice before tapping, and the run's pictures show it.
        for (int frame = 0; frame < LOOK_FRAMES; ++frame)
            co_yield nullptr;
        // The window can close while it is being looked at; the next round then asks the manager
        // again, and this one still counts towards the limit.
        if (!NoticeWindowShown())
            continue;
        NotificationWindow* window = NotificationWindow::Instance();
        Road.Log(NoticeLine(*window));
        const std::vector<NotificationWindowButton*> buttons = window->ShownButtons();
        if (buttons.empty()) {
            // With nothing to tap the whole reading ends, not only this round, and further notices
            // stay unread.
            Road.Log("The notice has no button to tap; the player goes back to the main menu.");
            GUIPager::ToMainMenu();
            co_return;
        }
        // The name is copied before the tap, as it is logged again after frames in which the
        // window may have changed.
        const std::string kind = engine::EnumName(buttons.front()->button);
        Road.Log("The player taps the notice's button " + kind + ".");
        if (engine::ui::Button* press = buttons.front()->GetComponent<engine::ui::Button>())
            press->Click();
        // When the next notice opens in the same window the page's name does not change, so this
        // wait runs its full length.
        for (int frame = 0;
             frame < PAGE_FRAMES && GUIPager::ActivePageName() == NotificationsManager::PAGE_NAME; ++frame)
            co_yield nullptr;
        Road.Log("The notice's button " + kind + " leads to the page '" + GUIPager::ActivePageName() + "'.");
        // The window stays for the next notice; a shop or the bank the button led to is left.
        if (NoticeWindowShown())
            continue;
        if (GUIPager::ActivePageName() != "MainMenu")
            GUIPager::ToMainMenu();
        // The next round starts from the main menu if it comes in time; otherwise the loop goes on
        // without it.
        for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != "MainMenu"; ++frame)
            co_yield nullptr;
    }
}

}  // namespace deepreign
