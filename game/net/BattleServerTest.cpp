/*
 * Runs the battle reporter against a local game server in simulated frames, then checks what the
 * server stored and what the reporter kept. The fixture supplies the battle's facts through a
 * hook, and each test registers a battle, reports events and lets time pass until batches go out
 * or a callback answers. Server faults and a silent peer stand for the failures. Two tests at the
 * end need no server and check only how a battle result is read and its accuracy worked out.
 */
#include "game/net/BattleServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RawHttpPeer.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/debug/AnalyticsErrorParameters.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/HttpManager.h"
#include "tools/gameserver/Fault.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// `times` is how many answers are spoiled before the server behaves again, so 1 lets the first
// retry through.
gameserver::Fault Fault(gameserver::Fault::Kind kind, int times, std::string body = {}) {
    gameserver::Fault fault;
    fault.kind = kind;
    fault.times = times;
    fault.body = std::move(body);
    return fault;
}

// Holds one reporter with its server and collects what it tells the outside: callback answers as
// text such as "end:ok", and the error reports. The default frame lasts 0.1 seconds, so ten ticks
// make one second.
class BattleServerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    gameserver::LocalServer server;
    engine::di::Container container;
    Http::BattleServer* reporter = nullptr;
    std::vector<std::string> answers;
    std::vector<AnalyticsErrorParameters> analyticsErrors;
    int32_t shoots = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        ProfileInfo::LoadDefaults();
        // The tutorial suppresses kills and pick-ups, so it is switched off for every test that
        // does not ask for it.
        SetBattleTutorial(false);

        std::string error;
        ASSERT_TRUE(server.Start({.clock = [] { return std::int64_t{1'700'000'000}; }}, error)) << error;
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        // The hook reads `shoots` at each call, so a test sets it before the event whose snapshot
        // should show it. Facts left out here keep their defaults: there is no vehicle, and the
        // ping is 0.
        Http::BattleServer::battleFacts = [this] {
            Http::BattleServer::BattleFacts facts;
            facts.counters["Shoots"] = shoots;
            facts.counters["ProperEndBattle"] = 1;
            facts.myPlayerId = 7;
            facts.place = 2;
            facts.isEnoughPlayers = true;
            return facts;
        };
        AnalyticsErrorParameters::logError = [this](const AnalyticsErrorParameters& p) {
            analyticsErrors.push_back(p);
        };
        // The reporter belongs to the manager, so the manager has to be created and pointed at the
        // local server first. The frame after it gives the reporter's Start a chance to subscribe
        // to pick-ups.
        reporter = Http::Manager::BattleServer();
        t.Tick();
    }
    void TearDown() override {
        // Both hooks are static and hold lambdas that capture this fixture, so they must be
        // emptied before it is destroyed.
        Http::BattleServer::battleFacts = nullptr;
        AnalyticsErrorParameters::logError = nullptr;
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }

    static void SetBattleTutorial(bool inTutorial) {
        // The profile stores whether the tutorial is accomplished, hence the negation.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = !inTutorial;
    }
    // The reporter's notices; no box exists here, so each shows as the box's error line.
    int Notices() const {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.message.find("Can't show MessageBox") != std::string::npos ? 1 : 0;
        return count;
    }
    Http::BattleServer::ResultCallback Record(std::string name) {
        return [this, name](bool ok) { answers.push_back(name + (ok ? ":ok" : ":failed")); };
    }
    // Registers a battle in a room that is not yet full, which leaves the begin for StartTimer to
    // report. The answers are cleared at the end so that a later wait for any answer is not met by
    // "start:ok".
    void Register() {
        reporter->PrepareToBattle();
        VehicleUpgrades upgrades(3, 0, std::nullopt, ModuleType{}, 0, 0, 0);
        Http::BattleServer::Room room;
        room.name = "Room1";
        room.maxPlayers = 8;
        room.isOpen = true;
        room.mapId = 1;
        reporter->StartBattle(room, upgrades, {{VehicleInfo::VehicleParameter::Armor, 120.0F}}, {{5, 2}},
                              true, false, Record("start"));
        ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }));
        ASSERT_EQ(answers.back(), "start:ok");
        answers.clear();
    }
    // The copy is kept in a member so that the returned reference outlives the call. The next call
    // replaces it, and Paths() makes such a call too, so fetch the battle anew rather than hold on
    // to a reference.
    const gameserver::StoredBattle& Battle() {
        battles = server.Server()->Battles();
        return battles.back();
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const Json& record : Battle().records)
            paths.push_back(record["path"]);
        return paths;
    }
    // Counts the batches posted for all battles of the test, not just the last one.
    std::size_t EventPosts() const {
        std::size_t count = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            count += request.path == "/battle/events" ? 1 : 0;
        return count;
    }
    std::vector<gameserver::StoredBattle> battles;
};

TEST_F(BattleServerTest, RegistrationTakesTheServersIdBonusSettingsAndBotNamesAndSendsTheRoom) {
    Register();
    EXPECT_GE(reporter->battleId, 1);
    EXPECT_TRUE(reporter->options.loaded);
    // The class default is 0, so 5 can only have come from the server's reply.
    EXPECT_EQ(reporter->options.bonusDispatcher.attackBonusChance, 5);
    ASSERT_TRUE(reporter->botNames);
    EXPECT_EQ((*reporter->botNames)["names"].size(), 4u);

    const Json& start = Battle().start;
    EXPECT_EQ(start["room"]["name"], "Room1");
    EXPECT_EQ(start["room"]["maxPlayers"], 8);
    EXPECT_EQ(start["mapId"], 1);
    EXPECT_EQ(start["player"]["armor"], 120.0);
    EXPECT_EQ(start["consumablesInBattle"], Json({{"5", 2}}));
    // The room was not full at the registration, so the battle has not begun yet.
    EXPECT_EQ(start["timeStarted"], -1);
    EXPECT_EQ(start["punVersion"], "1.91");
    EXPECT_TRUE(start["isCreateRoom"].get<bool>());
}

TEST_F(BattleServerTest, RecordsGoInOrderedBatchesAtMostEveryTwentySecondsAndAfterAQuietSpellAtOnce) {
    Register();
    reporter->Kill(11, 30);
    t.TickSeconds(10);
    reporter->Death(11);
    // Nineteen seconds have passed, one short of the pause. The next wait takes the clock to 20.5
    // and lets the batch out.
    t.TickSeconds(9);
    EXPECT_EQ(EventPosts(), 0u) << "nothing goes in the first twenty seconds";
    t.TickSeconds(1.5);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/battle/kill", "/battle/death"}));
    EXPECT_TRUE(reporter->Events().empty());

    // Longer than the 20 seconds set by the successful batch, so the countdown is below zero when
    // the next record arrives.
    t.TickSeconds(30);
    // Set before the event because the snapshot is taken when the record is queued, not when it is
    // sent.
    shoots = 4;
    reporter->UseConsumable(5);
    t.Tick(3);
    ASSERT_EQ(Battle().records.size(), 3u) << "after a quiet spell a record goes in the next frame";
    const Json& third = Battle().records[2];
    // The kill and the death took 0 and 1; numbering goes on across batches.
    EXPECT_EQ(third["eventId"], 2);
    EXPECT_EQ(third["stats"]["shoots"], 4);
    // The key ends in a space, and a lookup without it would find nothing.
    EXPECT_TRUE(third["stats"].contains("clientArmor "));
}

TEST_F(BattleServerTest, RecordsAndRequestsStampWholeSeconds) {
    Register();
    // The client's clock stands between two seconds.
    t.TickSeconds(0.35);
    reporter->Kill(11, 30);
    t.TickSeconds(21);
    ASSERT_EQ(Battle().records.size(), 1u);
    const Json& stamp = Battle().records[0]["timestamp"];
    EXPECT_TRUE(stamp.is_number_integer()) << stamp;
    for (const gameserver::ReceivedRequest& request : server.Server()->Received()) {
        if (request.path != "/battle/start" && request.path != "/battle/events")
            continue;
        // The value starts after the ten characters of "timestamp=" and runs to the next '&', or
        // to the end of the body when it is the last field.
        const std::size_t at = request.body.find("timestamp=");
        ASSERT_NE(at, std::string::npos) << request.path;
        const std::size_t end = request.body.find('&', at);
        const std::string value =
            request.body.substr(at + 10, end == std::string::npos ? end : end - at - 10);
        EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << request.path << ": " << value;
    }
}

TEST_F(BattleServerTest, AFailedBatchKeepsItsRecordsAndTheirNumbersForTheRetry) {
    Register();
    reporter->StartTimer(3);
    // The second call must change nothing: the begin was already reported with 3.
    reporter->StartTimer(4);
    server.Server()->SetFault(Fault(gameserver::Fault::Kind::BadGateway, 1));
    // The batch at 20 seconds fails and sets a pause of 2 seconds. The kill joins the queue at 21,
    // so the retry at about 22 carries both records in order.
    t.TickSeconds(21);
    reporter->Kill(12, 10);
    t.TickSeconds(3);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/battle/begin", "/battle/kill"}));
    EXPECT_EQ(Battle().records[0]["timeStarted"], 3) << "the begin is reported once";
    EXPECT_EQ(Battle().records[1]["eventId"], 1);
}

TEST_F(BattleServerTest, TutorialBattlesReportDeathsButNotKillsOrOwnPickUps) {
    Register();
    SetBattleTutorial(true);
    reporter->Kill(11, 30);
    // The own player 7 takes 50 of a health item owned by player 3. The same event is sent twice,
    // once inside the tutorial and once after it.
    EventInfo_IIII taken(static_cast<int32_t>(BonusItem::BonusType::Health), 50, 7, 3);
    Dispatcher::Send<EventId::ItemTaken>(taken);
    reporter->Death(11);
    SetBattleTutorial(false);
    // Differs only in the taker, player 8, and so must leave no record.
    EventInfo_IIII othersPickUp(static_cast<int32_t>(BonusItem::BonusType::Health), 50, 8, 3);
    Dispatcher::Send<EventId::ItemTaken>(othersPickUp);
    Dispatcher::Send<EventId::ItemTaken>(taken);
    t.TickSeconds(21);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/battle/death", "/battle/takeItem"}));
    EXPECT_EQ(Battle().records[1]["item"], "Health");
    EXPECT_EQ(Battle().records[1]["ownerId"], 3);
}

TEST_F(BattleServerTest, TheEndGoesAtOnceAndBringsBackTheResult) {
    Register();
    reporter->Kill(11, 30);
    shoots = 8;
    reporter->EndBattle("NormalDisconnectForUserRequest", Record("end"));
    EXPECT_TRUE(reporter->IsWaitingForBattleEnd());
    ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }, 10));
    EXPECT_EQ(answers, (std::vector<std::string>{"end:ok"}));
    EXPECT_FALSE(reporter->IsWaitingForBattleEnd());
    // The kill was still waiting for its pause; it goes in the end's batch, ahead of the end.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/battle/kill", "/battle/end"}));
    EXPECT_TRUE(Battle().ended);
    EXPECT_EQ(reporter->result.place, 2);
    EXPECT_TRUE(reporter->result.isProperBattleEnd);
    EXPECT_EQ(reporter->result.frags, 1);
    EXPECT_EQ(reporter->result.shoots, 8);
}

// Keys held for 1 s, then the mouse for 3 s, with touches on screen buttons beside the mouse: the end tells
// each device's share of the battle's time, and the mouse's span is closed at the end though touches came
// last.
TEST_F(BattleServerTest, TheEndTellsTheShareOfTheBattlesTimeEachInputDeviceWasInUse) {
    // Pressed before the registration, so the keyboard is already the last active device when the
    // tracking starts.
    engine::Keyboard::Press(engine::KeyCode::W);
    t.Tick();
    Register();
    t.Tick(10);
    engine::Keyboard::Release(engine::KeyCode::W);
    engine::Input::SetMousePosition({5, 5});
    t.Tick(15);
    engine::InputPlayerSetup touchPlayer;
    touchPlayer.customControllers.push_back({1, "touch", "Touch", {}, {{"Fire"}}});
    engine::InputConfiguration configuration;
    configuration.players.push_back(touchPlayer);
    engine::InputMapping::Configure(configuration);
    engine::InputMapping::GetPlayer(0)->FindCustomControllerWithTag("touch")->SetButtonValue(0, true);
    // The touches add another 1.5 seconds to the mouse's 1.5, because a custom controller does not
    // take over from an active mouse. That makes 3 of about 4 seconds.
    t.Tick(15);
    reporter->EndBattle("", Record("end"));
    ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }, 10));
    const Json& end = Battle().records.back();
    ASSERT_EQ(end["path"], "/battle/end");
    const Json& shares = end["controllerStats"];
    // The joystick and the touch controller gathered no time and must be absent, not listed with
    // 0.
    EXPECT_EQ(shares.size(), 2U) << shares.dump();
    // The tolerance leaves room for the few frames that the registration and the end take.
    EXPECT_NEAR(shares.value("Keyboard", 0.0), 1.0 / 4.0, 0.05) << shares.dump();
    EXPECT_NEAR(shares.value("Mouse", 0.0), 3.0 / 4.0, 0.05) << shares.dump();
}

TEST_F(BattleServerTest, AnEndAnsweredOnItsFourthAttemptSucceedsAndFourFailuresGiveUp) {
    struct Case {
        int failures;
        const char* answer;
    };
    // Three failures use up every retry and the fourth attempt succeeds; a fourth failure leaves
    // none. Each EndBattle renews the retries, so the second case starts with the full number.
    for (const Case c : {Case{3, "end:ok"}, Case{4, "end:failed"}}) {
        SCOPED_TRACE(c.failures);
        answers.clear();
        log.Clear();
        Register();
        server.Server()->SetFault(Fault(gameserver::Fault::Kind::BadGateway, c.failures));
        reporter->EndBattle("NormalDisconnectForUserRequest", Record("end"));
        ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }, 50));
        EXPECT_EQ(answers, (std::vector<std::string>{c.answer}));
        EXPECT_FALSE(reporter->IsWaitingForBattleEnd());
        EXPECT_TRUE(reporter->Events().empty());
        EXPECT_EQ(Notices(), c.failures == 4 ? 1 : 0);
        server.Server()->ClearFault();
    }
    // Checked after both cases: the one that succeeded must not have sent an error report.
    ASSERT_EQ(analyticsErrors.size(), 1u);
    EXPECT_EQ(analyticsErrors[0].Message(),
              "Error to send battle statistic after end battle; Count try end battle request = 4;");
}

TEST_F(BattleServerTest, AnEndWithoutAResultStillSucceedsWithTheFreshResult) {
    Register();
    // The reply is a success without a "result" section, so the values set by PrepareToBattle must
    // survive: place 100 and an award of nothing.
    server.Server()->SetFault(Fault(gameserver::Fault::Kind::Body, 1, R"({"status":1})"));
    reporter->EndBattle("FailureDisconnect", Record("end"));
    ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }, 10));
    EXPECT_EQ(answers, (std::vector<std::string>{"end:ok"}));
    EXPECT_EQ(reporter->result.place, 100);
    EXPECT_EQ(reporter->result.award, ProfileInfo::Price::Silver(0));
}

TEST_F(BattleServerTest, AnEndWithoutABattleIdNeverWaits) {
    struct Case {
        int32_t battleId;
        int notices;
    };
    // A failed registration leaves -1; a server that numbers the battle 0 gets no records at all.
    for (const Case c : {Case{-1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.battleId);
        answers.clear();
        log.Clear();
        reporter->PrepareToBattle();
        // Set after PrepareToBattle, which would put it back to -1.
        reporter->battleId = c.battleId;
        reporter->Death(3);
        reporter->EndBattle("NormalDisconnectForUserRequest", Record("end"));
        // No frame has passed since EndBattle, so the callback must have run inside that call.
        EXPECT_EQ(answers, (std::vector<std::string>{"end:failed"}));
        EXPECT_FALSE(reporter->IsWaitingForBattleEnd());
        EXPECT_TRUE(reporter->Events().empty());
        // An id of -1 returns before anything is reported, while 0 goes through the full giving
        // up, notice included.
        EXPECT_EQ(Notices(), c.notices);
    }
    EXPECT_EQ(EventPosts(), 0u);
}

TEST_F(BattleServerTest, AnEndBatchThatIsNeverAnsweredIsGivenUpAfterItsRetries) {
    Register();
    engine::testing::RawHttpPeer silent(engine::testing::RawHttpPeer::Script::Silent);
    // Switched only after the registration, which needs a server that answers.
    Http::Manager::SetCurrentServer(silent.Url(""));
    // Longer frames shorten the test: each attempt takes 10 seconds to time out, about 20 frames
    // at this length.
    t.SetFrameSeconds(0.5);
    t.SetAnswerSeconds(0.001);
    reporter->EndBattle("NormalDisconnectForUserRequest", Record("end"));
    ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); }, 200));
    EXPECT_EQ(answers, (std::vector<std::string>{"end:failed"}));
    EXPECT_FALSE(reporter->IsWaitingForBattleEnd());
    // The first attempt and its three retries each open a connection.
    EXPECT_EQ(silent.Connections(), 4);
    EXPECT_EQ(Notices(), 1);
}

TEST(BattleResultTest, AccuracyRoundsHalfToEvenAndCoversMissingShots) {
    struct Case {
        int32_t hits, shoots, accuracy;
    };
    // One hit in 8 is 12.5 percent and goes down to 12; 5 in 8 is 62.5 and goes down to 62.
    // Rounding halves up would give 13 and 63.
    for (const Case c : {Case{0, 0, 0}, Case{3, 0, 100}, Case{2, 8, 25}, Case{1, 8, 12}, Case{5, 8, 62}}) {
        Http::BattleResult r;
        r.hits = r.hitsSaclos = c.hits;
        r.shoots = r.shootsSaclos = c.shoots;
        EXPECT_EQ(r.Accuracy(), c.accuracy) << c.hits << "/" << c.shoots;
        EXPECT_EQ(r.AccuracySaclos(), c.accuracy);
    }
}

TEST(BattleResultTest, ReadsTheEndReplyWithMissingKeysAsNothing) {
    // The award's value is given as text and must still read as 7 gold. "shootsIrcm" is the
    // reply's key for what the result calls shootsFlare.
    JsonPrefs prefs(std::string_view(
        R"({"result":{"place":3,"isEnoughPlayers":true,"award":{"currency":"Gold","value":"7"}},)"
        R"("stats":{"shootsIrcm":4,"mileage":1.5,"isDoubleExp":true}})"));
    const Http::BattleResult r = Http::BattleResult::FromPrefs(prefs);
    EXPECT_EQ(r.place, 3);
    EXPECT_TRUE(r.isEnoughPlayers);
    EXPECT_FALSE(r.isProperBattleEnd);
    EXPECT_EQ(r.award, ProfileInfo::Price::Gold(7));
    EXPECT_EQ(r.shootsFlare, 4);
    EXPECT_FLOAT_EQ(r.mileage, 1.5F);
    EXPECT_TRUE(r.isDoubleExp);
    EXPECT_EQ(r.frags, 0);

    // Only one key is given, so the other settings must come out at their defaults, not at 0.
    JsonPrefs bonus(std::string_view(R"({"bonusesInRoom":2})"));
    const Http::BonusDispatcher d = Http::BonusDispatcher::FromPrefs(bonus);
    EXPECT_EQ(d.bonusesInRoom, 2);
    EXPECT_EQ(d.healthBonusChance, 10);
    EXPECT_FLOAT_EQ(d.bonusRefreshInterval, 60);
}

}  // namespace
