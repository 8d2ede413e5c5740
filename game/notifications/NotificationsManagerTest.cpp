/*
 * Drives the manager through the profile and the dispatcher and checks which notices end up in its
 * queue, without looking at a window. Arrive stands for a server answer: it writes the list into
 * the profile, sends the event and lets the coroutines run. The profile and the dispatcher keep
 * static state, so the fixture resets both after each test.
 */
#include "game/notifications/NotificationsManager.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;

class NotificationsManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    NotificationsManager* manager = nullptr;

    NotificationsManagerTest() {
        // The dispatcher comes first because the manager subscribes to it in Awake.
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        manager = GameObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
        // Without this the newcomer check could leave the list untouched in the profile.
        ProfileInfo::nickEntered.live() = true;
    }
    ~NotificationsManagerTest() override {
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }

    void Arrive(const char* list) {
        std::string error;
        ASSERT_TRUE(core::ParseJson(list, ProfileInfo::notificationsList.live(), error)) << error;
        Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
        t.Tick(3);
    }

    std::vector<int32_t> Waiting() const {
        std::vector<int32_t> ids;
        for (const auto& notice : manager->Notifications())
            ids.push_back(notice->Id);
        return ids;
    }
};

TEST_F(NotificationsManagerTest, KeepsOneNoticeOfAnIdAndSkipsTheOnesDismissedInThisHangar) {
    Arrive(R"([{"id": 3, "header": "A"}, {"id": 3, "header": "again"}, {"id": 4}])");
    EXPECT_EQ(Waiting(), (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(ProfileInfo::notificationsList.live().is_null()) << "each list is taken once";
    EXPECT_EQ(manager->Notifications().front()->Header, "A");

    // Stands in for a dismissal. Of the second list 4 is still waiting and 5 counts as viewed, so
    // 6 alone joins 3 and 4.
    manager->viewedNotificationsIds.push_back(5);
    Arrive(R"([{"id": 4}, {"id": 5}, {"id": 6}])");
    EXPECT_EQ(Waiting(), (std::vector<int32_t>{3, 4, 6}));
}

TEST_F(NotificationsManagerTest, ANoticeWaitsForItsPictureAndAFailedDownloadStillShowsIt) {
    Arrive(R"([{"id": 8, "imageUri": "http://127.0.0.1:1/none.png"}, {"id": 9}])");
    // How long the failure takes is not fixed, hence no set number of ticks. Had 9 overtaken 8,
    // the queue would hold 9 alone here.
    t.TickUntil([&] { return !Waiting().empty(); });
    ASSERT_EQ(Waiting(), (std::vector<int32_t>{8, 9})) << "the later notice waits behind the picture";
    EXPECT_FALSE(manager->Notifications().front()->Texture);
    EXPECT_TRUE(log.Contains("Notification.DownloadFinished error: "));
}

}  // namespace
