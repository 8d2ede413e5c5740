/*
 * Checks when PushNotifications registers, schedules and clears local notifications, and what
 * PushwooshRequestManager sends over HTTP. The base fixture points the component's hooks at its
 * own fields, so a test steers it by changing a field and calling OnApplicationPause itself.
 * Results are read back from PushClient's recorded state and a captured log. The derived fixture
 * adds a loopback peer whose raw requests are compared as text. Client answers and log captures
 * that concern registration must be set up before MakePush, which already carries it through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/PushClient.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RawHttpPeer.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/HttpManager.h"
#include "game/services/PushNotifications.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Localizer.h"
#include "game/ui/Settings.h"

namespace {

using engine::sdk::PushClient;
using Notification = PushClient::LocalNotification;

// Starts with a ready hangar, a 900 second refill and the fuel and daily-bonus flags off, so a
// test switches on the one source it examines and can compare the complete Scheduled list.
class PushNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localizer::ResetForTests();
        content.Write(
            std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
            "lblItemDelivered=Delivered\nlblGasTankRefilled=Refilled\nlblDailyBonusNotification=Bonus\n");
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The hooks read the fixture's fields at call time, so assigning hangar or refill in the
        // middle of a test takes effect on the next pause.
        PushNotifications::hangarInitialized = [this] { return hangar; };
        PushNotifications::refillSecondsRemainingFull = [this] { return refill; };
        HangarPage::isHangarControllerInitialized = [] { return false; };
        GameDataOptions::pushwooshAppCode = "APP-CODE";
        ProfileInfo::isPushForDailyBonus = false;
        ProfileInfo::isPushForFuel = false;
        GameData::ReceiveServerTime(1'800'000'000);
    }

    // The component as its template makes it, started.
    PushNotifications* MakePush() {
        engine::GameObject* object = engine::GameObject::Create("PushNotifications");
        auto* push = object->AddComponent<PushNotifications>();
        // Set before the tick that starts the component. Its baseAddress stays empty here.
        push->pwRequestManager = object->AddComponent<PushwooshRequestManager>();
        loop.Tick();
        return push;
    }

    // The settings page with its module-delivery toggle.
    engine::ui::ToggleButton* MakeUpgradeToggle(bool on) {
        engine::GameObject* root = engine::GameObject::Create("Settings");
        engine::GameObject::Create("Wrapper")->transform()->SetParent(root->transform());
        auto* page = root->AddComponent<Settings>();
        auto* toggle = engine::GameObject::Create("pushForUpgrade")->AddComponent<engine::ui::ToggleButton>();
        toggle->SetIsOn(on);
        page->pushForUpgrade = toggle;
        return toggle;
    }

    // Makes a delivery due the given seconds from now; a negative value is already past due. A
    // second call for the same id replaces the first.
    void AwaitModule(int32_t vehicleId, double seconds) {
        ProfileInfo::vehicleUpgrades[vehicleId] = std::make_shared<VehicleUpgrades>(
            vehicleId, 0, std::nullopt, ModuleType::Cannon, GameData::CurrentTimeStamp() + seconds, 0, 0);
    }

    void TearDown() override { Localizer::ResetForTests(); }

    engine::testing::TempContent content;
    // Declared after content, so the engine is destroyed first, while content still exists.
    engine::testing::TestEngine loop;
    std::optional<bool> hangar = true;
    std::optional<int32_t> refill = 900;
};

TEST_F(PushNotificationsTest, RegistersOnceAndTellsTheServiceItsTags) {
    ProfileInfo::profileId = 5021;
    engine::testing::LogCapture log;
    MakePush();
    EXPECT_EQ(PushClient::ApplicationCode(), "APP-CODE");
    EXPECT_EQ(PushClient::Registrations(), 1);
    EXPECT_TRUE(PushNotifications::IsPushWooshInitialized());
    EXPECT_EQ(PushClient::Clears(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, PushClient::HardwareId()));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Setting tags for APP-CODE, " + PushClient::HardwareId()));
    EXPECT_EQ(log.Errors(), 0);

    // A further registration report is refused with an error line, so it has to follow the
    // Errors() check above.
    PushClient::OnRegistered().Invoke("second-token");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "OnPushwooshInitialized. Ignore Second Initialization"));
}

// Parsing the body instead of comparing text makes the types visible: id 5021 must arrive as the
// string "5021", the level as an integer.
TEST_F(PushNotificationsTest, TheTagsCarryTheIdAsTextAndTheLevelAsANumber) {
    ProfileInfo::profileId = 5021;
    core::JsonNode body;
    std::string error;
    ASSERT_TRUE(core::ParseJson(PushwooshRequestManager::SetTagsBody("hw-1"), body, error)) << error;
    const core::JsonNode& request = body.at("request");
    EXPECT_EQ(request.at("application"), "APP-CODE");
    EXPECT_EQ(request.at("hwid"), "hw-1");
    const core::JsonNode& tags = request.at("tags");
    EXPECT_TRUE(tags.at("playerId").is_string());
    EXPECT_EQ(tags.at("playerId"), "5021");
    EXPECT_TRUE(tags.at("playerLevel").is_number_integer());
    EXPECT_EQ(tags.at("region"), std::string(engine::EnumName(Http::Manager::Region())));
    // Pins the key order too. The at() calls above have shown that the three keys exist, so
    // stepping twice from begin() stays in range.
    EXPECT_EQ(std::vector<std::string>({"playerId", "playerLevel", "region"}),
              std::vector<std::string>(
                  {tags.begin().key(), std::next(tags.begin()).key(), std::next(tags.begin(), 2).key()}));
}

// The hangar is ready in this test, so the failed registration alone blocks scheduling, as the
// four logged conditions show.
TEST_F(PushNotificationsTest, AFailedRegistrationIsLoggedAndNothingIsScheduled) {
    PushClient::SetRegistrationAnswer(std::nullopt, "no play services");
    engine::testing::LogCapture log;
    PushNotifications* push = MakePush();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "OnFailedToRegisteredForPushNotifications! no play services"));
    push->OnApplicationPause(true);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "HangarController.Instance = HangarController, HangarController.Instance.IsInitialized "
                     "= True, IsScheduled = False, IsPushWooshInitialized = False"));
    EXPECT_FALSE(PushNotifications::IsScheduled());
}

// An empty hangar is logged as NULL in both places, one that has not started as False.
// Registration has succeeded here, so the hangar alone stops both pauses.
TEST_F(PushNotificationsTest, OutsideTheStartedHangarNothingIsScheduled) {
    PushNotifications* push = MakePush();
    engine::testing::LogCapture log;
    hangar = std::nullopt;
    push->OnApplicationPause(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "HangarController.Instance = NULL, "
                             "HangarController.Instance.IsInitialized = NULL"));
    hangar = false;
    push->OnApplicationPause(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "HangarController.Instance.IsInitialized = False"));
    EXPECT_FALSE(PushNotifications::IsScheduled());
}

// The second pause finds the work done and adds nothing; the resume empties the list and resets
// IsScheduled. Without that reset the last pause would schedule nothing.
TEST_F(PushNotificationsTest, APauseSchedulesOnceAndAResumeClearsForTheNext) {
    ProfileInfo::isPushForDailyBonus = true;
    // Of 3600.5 seconds left, 3600 are announced. The spare half second keeps that result if the
    // clock moves slightly before the pause.
    ProfileInfo::nextDayServerTime = GameData::CorrectedCurrentTimeStamp() + 3600.5;
    PushNotifications* push = MakePush();
    engine::testing::LogCapture log;
    push->OnApplicationPause(true);
    push->OnApplicationPause(true);
    EXPECT_EQ(PushClient::Scheduled(), std::vector<Notification>({{"Bonus", 3600}}));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "On pushes scheduled"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log,
                             "AndroidPusher.SchedulingLocalNotifications(). ModuleUpgradeRemain = -1, "
                             "SendFuelNotification = False, DailyBonusRemain = 3600"));

    push->OnApplicationPause(false);
    EXPECT_TRUE(PushClient::Scheduled().empty());
    EXPECT_FALSE(PushNotifications::IsScheduled());
    push->OnApplicationPause(true);
    EXPECT_EQ(PushClient::Scheduled().size(), 1u);
}

// Three vehicles have 300, 120 and -5 seconds left. With the toggle off the answer is -1; with it
// on, the past delivery is passed over and the smaller of the others wins, giving one notification
// at 120 instead of one per vehicle.
TEST_F(PushNotificationsTest, TheSoonestDeliveryIsAnnouncedOnlyWithItsToggleOn) {
    PushNotifications* push = MakePush();
    EXPECT_EQ(PushNotifications::GetModuleUpgradeRemain(), -1);
    engine::ui::ToggleButton* toggle = MakeUpgradeToggle(false);
    AwaitModule(1, 300);
    AwaitModule(2, 120);
    AwaitModule(3, -5);
    EXPECT_EQ(PushNotifications::GetModuleUpgradeRemain(), -1);

    toggle->SetIsOn(true);
    push->OnApplicationPause(true);
    EXPECT_EQ(PushClient::Scheduled(), std::vector<Notification>({{"Delivered", 120}}));
}

// Module time is rounded up, while the daily bonus drops its fraction: 0.4 seconds give 1, where
// rounding down would give 0 for a delivery still pending.
TEST_F(PushNotificationsTest, APartSecondOfDeliveryCountsAsAWholeOne) {
    MakeUpgradeToggle(true);
    AwaitModule(1, 0.4);
    EXPECT_EQ(PushNotifications::GetModuleUpgradeRemain(), 1);
}

// Fuel 10 of 10 gives nothing, 4 of 10 gives a notification after the hook's 900 seconds, and 4 of
// 10 with the flag off gives nothing. The resumes clear the scheduled state so that the next pause
// decides afresh.
TEST_F(PushNotificationsTest, FuelIsAnnouncedOnlyForATankNotFullWithItsFlagOn) {
    PushNotifications* push = MakePush();
    ProfileInfo::maxFuel = 10;
    ProfileInfo::fuel = 10;
    ProfileInfo::isPushForFuel = true;
    push->OnApplicationPause(true);
    EXPECT_TRUE(PushClient::Scheduled().empty());
    push->OnApplicationPause(false);

    ProfileInfo::fuel = 4;
    push->OnApplicationPause(true);
    EXPECT_EQ(PushClient::Scheduled(), std::vector<Notification>({{"Refilled", 900}}));
    push->OnApplicationPause(false);

    ProfileInfo::isPushForFuel = false;
    push->OnApplicationPause(true);
    EXPECT_TRUE(PushClient::Scheduled().empty());
}

// A next day 60 seconds ago leaves a negative remainder, which must not become a notification. The
// same stored time gives exactly -1 once the flag is off.
TEST_F(PushNotificationsTest, APastNextDayGivesNoDailyNotification) {
    ProfileInfo::isPushForDailyBonus = true;
    ProfileInfo::nextDayServerTime = GameData::CorrectedCurrentTimeStamp() - 60;
    EXPECT_LT(PushNotifications::GetDailyBonusRemain(), 0);
    PushNotifications* push = MakePush();
    push->OnApplicationPause(true);
    EXPECT_TRUE(PushClient::Scheduled().empty());
    ProfileInfo::isPushForDailyBonus = false;
    EXPECT_EQ(PushNotifications::GetDailyBonusRemain(), -1);
}

// The push service's remote interface on loopback: each request is answered with one small JSON reply.
class PushServiceTest : public PushNotificationsTest {
protected:
    static constexpr const char* REPLY = R"({"status_code":200})";

    PushwooshRequestManager* MakeManager() {
        auto* manager = engine::GameObject::Create("Manager")->AddComponent<PushwooshRequestManager>();
        manager->baseAddress = peer.Url("");
        return manager;
    }
    // Ticks until the peer has the requests and the log the line of the last answer.
    bool Answered(int requests, const std::string& line) {
        // The peer holds a request before the client has its answer, so waiting for the count
        // alone could let the log checks run too early. The count is cumulative, hence 2 for a
        // test's second request.
        return loop.TickUntil(
            [&] { return static_cast<int>(peer.Requests().size()) >= requests && log.Contains(line); });
    }

    // Content-Length is computed from REPLY, 19 bytes here, so the header stays right when the
    // reply is edited.
    engine::testing::RawHttpPeer peer{
        engine::testing::RawHttpPeer::Script::Reply,
        std::string("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/json\r\nContent-Length: ") +
            std::to_string(std::string_view(REPLY).size()) + "\r\n\r\n" + REPLY};
    engine::testing::LogCapture log;
};

TEST_F(PushServiceTest, TheTagsArePostedAsJsonAndTheAnswerLogged) {
    MakeManager()->SetTagsAsync("hw-1");
    ASSERT_TRUE(Answered(1, "pushwoosh setTags response: "));
    const std::string request = peer.Requests()[0];
    EXPECT_EQ(request.rfind("POST /json/1.3/setTags ", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: text/json; charset=utf-8"), std::string::npos) << request;
    EXPECT_NE(request.find(PushwooshRequestManager::SetTagsBody("hw-1")), std::string::npos) << request;
    EXPECT_TRUE(log.Contains(engine::LogType::Log, std::string("pushwoosh setTags response: ") + REPLY));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PushServiceTest, MessagesAreCreatedAndDeletedWithoutTheTokenInTheLog) {
    engine::testing::TempFolder folder;
    // CreateMessage stores the answer in PlayerPrefs, so the prefs file is moved to a temporary
    // folder first.
    engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
    GameDataOptions::pushwooshApiToken = "SECRET-TOKEN";
    PushwooshRequestManager* manager = MakeManager();
    // The nested braces make an array of one object with two members; the body expected below
    // keeps them in this order.
    core::JsonNode messages = core::JsonNode::array({{{"send_date", "now"}, {"content", "Ahoy"}}});
    manager->StartCoroutine(manager->CreateMessage(messages));
    ASSERT_TRUE(Answered(1, "saving pushwoosh response"));
    EXPECT_EQ(peer.Requests()[0].rfind("POST /json/1.3/createMessage ", 0), 0u);
    EXPECT_NE(
        peer.Requests()[0].find(
            R"({"request":{"application":"APP-CODE","auth":"SECRET-TOKEN","notifications":[{"send_date":"now","content":"Ahoy"}]}})"),
        std::string::npos)
        << peer.Requests()[0];
    EXPECT_EQ(engine::PlayerPrefs::GetString("prevPushwooshResponse"), REPLY);

    manager->StartCoroutine(manager->DeleteMessageApiRequest("ABCD-1234"));
    ASSERT_TRUE(Answered(2, "pushwoosh deleting message, response: "));
    EXPECT_EQ(peer.Requests()[1].rfind("POST /json/1.3/deleteMessage ", 0), 0u);
    EXPECT_NE(peer.Requests()[1].find(R"({"request":{"auth":"SECRET-TOKEN","message":"ABCD-1234"}})"),
              std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "pushwoosh messageCode to delete: ABCD-1234"));
    // Checked last because both requests carry the token in their bodies, and neither may leave it
    // in the log.
    EXPECT_FALSE(log.Contains("SECRET-TOKEN"));
}

}  // namespace
