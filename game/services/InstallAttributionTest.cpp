/*
 * Tests the install-attribution object loaded from its template: which game events it turns into
 * attribution events, and when it posts the conversion data to the game server. Calls to the
 * attribution client are read from ServiceRecord, and posts are counted on a server run inside the
 * test. Tests call Make to create the object, send dispatcher events to it, and then tick the
 * engine until the server has answered. Events sent before Make find no attribution object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppsFlyerDispatcher.h"
#include "game/services/HalvoAppsFlyerTrackerCallbacks.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace {

using engine::sdk::ServiceRecord;
using gameserver::testing::RequestCount;

constexpr const char* conversionPath = "/appsflyer/conversion";

// The attribution object as the loading driver makes it, on a stand-in server.
class InstallAttributionTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder{"attribution-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Built from the states above it, so the two members must stay in this order.
    engine::ClientStatesScope deviceScope{device};
    engine::testing::LogCapture log;

    void SetUp() override {
        Http::Manager::ResetForTests();
        std::string error;
        // A fixed clock keeps the server's answers independent of the time of the run.
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        // The manager must know the server's URL and key before a test sends a profile event, as
        // that event starts the post.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        // Points the prefs at the test's own folder, so the mark for a sent conversion neither
        // comes from an earlier run nor reaches the next one. Within one test it survives the
        // remaking of the object.
        engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
    }
    // The manager and the dispatcher keep static state that would otherwise reach the next test.
    void TearDown() override {
        Http::Manager::ResetForTests();
        Dispatcher::ResetForTests();
    }

    engine::GameObject* Make() {
        engine::GameObject* made = engine::Instantiate(engine::Resources::LoadTemplate("DeepReign/Other/AppsFlyer"));
        // Lets the new object start, subscribe and receive the client's conversion answer, so
        // tests can use the data as soon as this returns.
        t.Tick(2);
        return made;
    }
    // The attribution events sent, as "name{key=value,...}".
    static std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (const auto& call : ServiceRecord::Current().Calls("install-attribution", "SendEvent")) {
            std::string values;
            // The comma is put before each pair except the first, so a level event reads
            // "af_level=10,af_score=500". An event without values ends in "{}".
            for (const auto& [key, value] : call.parameters["values"].items())
                values += (values.empty() ? "" : ",") + key + "=" + value.get<std::string>();
            sent.push_back(call.parameters.value("name", "") + "{" + values + "}");
        }
        return sent;
    }
    // The number is the total of answers since the server started, not those to this call: the
    // first post waits for 1 and a second for 2.
    void ProfileLoaded(int answered) {
        Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
        ASSERT_TRUE(gameserver::testing::TickUntilAnswered(t, server, conversionPath, answered)) << log.Text();
    }
};

TEST_F(InstallAttributionTest, GameEventsBecomeAttributionEventsWithTheirIdFilters) {
    Make();
    // Drops the calls made while the object was starting, so that they can't be taken for answers
    // to game events.
    ServiceRecord::Current().Clear();
    struct Case {
        EventId event;
        int32_t value;
        std::vector<std::string> sent;
    };
    // The id filters show in pairs of cases: vehicle 2 sends a general event and one of its own,
    // vehicle 3 just the general one; camouflage 1 sends an event, camouflage 2 none. Battle ends
    // with 99 and -1 lie outside the known causes and must give the same text as cause 1.
    const std::vector<Case> cases = {
        {EventId::VehicleBought, 2, {"vehicle_bought{vehicle_id=2}", "bought_vehicle_id_2{}"}},
        {EventId::VehicleBought, 3, {"vehicle_bought{vehicle_id=3}"}},
        {EventId::CamouflageBought, 1, {"bought_camouflage_id_1{}"}},
        {EventId::CamouflageBought, 2, {}},
        {EventId::StickerBought, 1, {"bought_sticker_id_1{}"}},
        {EventId::BattleEnd, 2, {"battle_end{cause=LeftBattleInactive}"}},
        {EventId::BattleEnd, 1, {"battle_end{cause=LeftBattleUnknownCause}"}},
        {EventId::BattleEnd, 99, {"battle_end{cause=LeftBattleUnknownCause}"}},
        {EventId::BattleEnd, -1, {"battle_end{cause=LeftBattleUnknownCause}"}},
        {EventId::BattleEnd, 0, {"battle_end{cause=LeftBattleTimeouted}"}},
        {EventId::BattleEnd, 3, {"battle_end{cause=LeftBattlePaused}"}},
        {EventId::BattleEnd, 4, {"battle_end{cause=LeftBattleForSecondEnter}"}},
        {EventId::BattleEnd, 5, {"battle_end{cause=LeftBattleCompletedTutorial}"}},
        {EventId::TutorialCompleted, 1, {"af_tutorial_completion{af_content_id=enter Name}"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison sees just what this event sent and an empty
        // list means nothing was sent.
        ServiceRecord::Current().Clear();
        // The payload lives on the stack and is passed by pointer, which works because the
        // handlers have finished when Send returns; the next line already reads their result.
        EventInfo_I payload(c.value);
        Dispatcher::Send(c.event, &payload);
        EXPECT_EQ(Sent(), c.sent) << static_cast<int>(c.event) << " " << c.value << log.Text();
    }

    ServiceRecord::Current().Clear();
    // These two events carry no payload. The disconnect still becomes a battle end with its own
    // cause, while the flight has a separate event.
    Dispatcher::Send<EventId::TroubleDisconnect>();
    Dispatcher::Send<EventId::PlayerFled>();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"battle_end{cause=LeftBattleDisconnected}", "left_battle_manually{}"}));

    // Level 10 has an extra event of its own; 11 shows that a neighbouring level sends just the
    // general one.
    for (const int32_t level : {10, 11}) {
        ServiceRecord::Current().Clear();
        // Level and experience are set before the event, because it carries no values and the
        // attribution event must get them from the profile.
        ProfileInfo::level = level;
        ProfileInfo::experience = 500;
        Dispatcher::Send<EventId::PlayerLevelChanged>();
        std::vector<std::string> expected{"af_level_achieved{af_level=" + std::to_string(level) + ",af_score=500}"};
        if (level == 10)
            expected.push_back("level_up_10{}");
        EXPECT_EQ(Sent(), expected);
    }
}

TEST_F(InstallAttributionTest, EventsBeforeTheAttributionObjectAreDroppedWithAnError) {
    // Make has not been called, so there is no object to send through. The event is dropped and
    // not held back for later.
    AppsFlyerImpl::TrackRichEvent("battle_end", {{"cause", "LeftBattleInactive"}});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "The event battle_end cannot be sent."));
}

TEST_F(InstallAttributionTest, TheConversionIsPostedOnceAndNeverAgainAfterARestart) {
    Make();
    // The data is already there after Make, though nothing is posted until a profile event comes.
    EXPECT_EQ(HalvoAppsFlyerTrackerCallbacks::ConversionData(),
              R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})");
    EXPECT_EQ(ServiceRecord::Current().Calls("install-attribution", "Init")[0].parameters.value("devKeyLength", 0), 22);

    // Waits for the first answer, after which the mark must be in the prefs.
    ProfileLoaded(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(HalvoAppsFlyerTrackerCallbacks::CONVERSION_SENT_PREFS_KEY), 1);
    EXPECT_TRUE(log.Contains("conversion data sent to the server"));
    ASSERT_EQ(server.Server()->Received().size(), 1U);
    EXPECT_NE(server.Server()->Received()[0].body.find("conversionData="), std::string::npos);

    // Sends both subscribed events again, as either of them could start a second post. The ticks
    // then give such a post time to reach the server.
    Dispatcher::Send<EventId::AfterHangarInit>();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(5);
    EXPECT_EQ(RequestCount(server, conversionPath), 1) << "unsubscribed once sent";

    // A restart: a new object, the stored flag kept.
    engine::Object::DestroyImmediate(AppsFlyerImpl::Instance()->gameObject());
    // The new object subscribes afresh and has no transfer under way, so the mark in the prefs is
    // what must hold back the post here.
    Make();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(5);
    EXPECT_EQ(RequestCount(server, conversionPath), 1);
}

TEST_F(InstallAttributionTest, AFailedPostIsTriedAgainAtTheNextProfileLoad) {
    Make();
    gameserver::Fault fault;
    fault.kind = gameserver::Fault::Kind::BadGateway;
    // The fault hits a single request: the first post fails and the second gets through.
    fault.times = 1;
    server.Server()->SetFault(fault);
    ProfileLoaded(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "HalvoAppsFlyerTrackerCallbacks: error while sending conversion data."));
    // A failed post must leave the mark at 0, or the next profile load would skip the data for
    // good.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(HalvoAppsFlyerTrackerCallbacks::CONVERSION_SENT_PREFS_KEY), 0);
    // Waits for two answers in all, the failed one included. This also shows that the flag for a
    // running transfer was cleared after the failure.
    ProfileLoaded(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(HalvoAppsFlyerTrackerCallbacks::CONVERSION_SENT_PREFS_KEY), 1);
}

TEST_F(InstallAttributionTest, WithoutConversionDataNothingIsPostedAndTheFailureOnlyReachesTheClientLog) {
    // Set before Make, because the client gives its answer while the object is starting. With no
    // data, the failure callback is the one that runs.
    engine::sdk::AttributionClient::SetConversionAnswer(std::nullopt, "no network");
    Make();
    // The handler runs but finds the conversion data empty and returns before it makes a request.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    t.Tick(5);
    EXPECT_EQ(RequestCount(server, conversionPath), 0);
    const auto logs = ServiceRecord::Current().Calls("install-attribution", "Log");
    // Exactly one entry, so neither the success callback nor those for opening the app wrote to
    // the client's log.
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(logs[0].parameters.value("tag", ""), "onConversionDataFail");
}

}  // namespace
