/*
 * Runs ScoresManager against a local game server and checks both ends: the form body that reaches
 * the server and the boards document that reaches the leaderboard controller. The fixture writes
 * the server's files, starts it, points the HTTP manager at it and binds a recording controller
 * into the container. The tests then call Visit, which takes one manager from creation through its
 * answer to its destruction. ProfileInfo, GameDataOptions and the HTTP manager keep static state,
 * so they are reset both before and after a test.
 */
#include "game/scores/ScoresManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/scores/IScoresController.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

// Keeps the documents it is handed.
class RecordingController : public IScoresController {
public:
    // One entry for each call of ScoresReceived, in order of arrival, so the size tells how many
    // answers were handed on.
    std::vector<core::JsonNode> documents;

    const core::JsonNode* ScoresData() const override { return nullptr; }
    // The document comes by value because a coroutine may run after its caller's expression has
    // ended; the coroutine's frame then owns it.
    engine::Routine ScoresReceived(core::JsonNode document) override {
        documents.push_back(std::move(document));
        co_return;
    }
    void UpdatePlayer(const HV::Models::Player&) override {}
    void ShowWeeklyAwardsInfoPage(std::optional<HV::Models::League>) override {}
    const HighlightedItems& HighlightedItemByAreaByTime() const override { return none; }
    ScoresItemPlayer* PlayerItemPrefab() const override { return nullptr; }
    ScoresItemClan* ClanItemPrefab() const override { return nullptr; }
    ScoresItemCreateClan* CreateClanItemPrefab() const override { return nullptr; }
    ScoresItemLeagueHeader* ScoresItemLeagueHeaderPrefab() const override { return nullptr; }
    FriendsScoresPage* FriendsScoresPageOf() const override { return nullptr; }
    engine::ui::Layout* ScoresScrollAreaUILayout() const override { return nullptr; }
    engine::ui::Layout* MainUILayout() const override { return nullptr; }

private:
    // Backs the reference that HighlightedItemByAreaByTime returns, which has to outlive the call.
    HighlightedItems none;
};

class ScoresManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the server goes before the folder it was started on,
    // and the engine goes last.
    engine::testing::TestEngine t{0.1};
    engine::testing::TempFolder data{"scores-manager-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    RecordingController controller;

    void SetUp() override {
        // Values left by an earlier test would change the score or the server address, so the
        // resets come before anything is built.
        Http::Manager::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        // The loggers go into the container first, because the HTTP manager on the next line is
        // injected from it.
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        container.BindInstance<IScoresController>(&controller);
        std::filesystem::create_directories(data.path());
        std::ofstream(data.path() / "options.json") << "{}";
        std::ofstream(data.path() / gameserver::GameServer::startProfileFileName)
            << R"({"Experience": 300, "NickName": "Captain"})";
        std::string error;
        // The options and the start profile are on disk by now, as Start is given their folder.
        // The clock returns a constant, so server time stands still. A failed start ends the test
        // here with the server's own error text.
        ASSERT_TRUE(server.Start({.optionsFile = data.path() / "options.json",
                                  .dataDir = data.path(),
                                  .clock = [] { return std::int64_t{1'700'000'000}; }},
                                 error))
            << error;
        // The address and the key come from the running server, so they are read after Start.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        GameDataOptions::cheatTreshold = 7000;
        ProfileInfo::SetExperience(300);
        t.Tick();
    }
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Http::Manager::ResetForTests();
    }

    // A hangar visit: the manager made, injected and started, and its answer awaited.
    void Visit() {
        GameObject* object = GameObject::Create("ScoresManager");
        object->SetActive(false);
        container.Inject(*object->AddComponent<ScoresManager>());
        object->SetActive(true);
        // Counted before the first tick, so the loop ends on this visit's own request. The limit
        // of 200 ticks ends a visit that sends nothing.
        const std::size_t before = Sent().size();
        for (int i = 0; i < 200 && Sent().size() == before; ++i)
            t.Tick();
        // The answer's frame.
        t.Tick(10);
        // The manager is removed so that the next visit reports through a new one.
        GameObject::Destroy(object);
        t.Tick();
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> bodies;
        // Requests to other paths are left out, so they neither end the wait in Visit nor disturb
        // the counts in the tests.
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            if (request.path == "/statistics/setScore")
                bodies.push_back(request.body);
        return bodies;
    }
};

TEST_F(ScoresManagerTest, GoldAtTheCheatThresholdSendsAScoreOfNothing) {
    struct Case {
        int32_t gold;
        const char* score;
    };
    // The threshold is 7000 and counts as reached at equality: 6999 gold still sends the
    // experience of 300, while 7000 and 7001 send 0.
    for (Case c : {Case{6999, "score=300"}, Case{7000, "score=0"}, Case{7001, "score=0"}}) {
        ProfileInfo::gold = c.gold;
        Visit();
        ASSERT_FALSE(Sent().empty());
        EXPECT_NE(Sent().back().find(c.score), std::string::npos) << c.gold << ": " << Sent().back();
        EXPECT_NE(Sent().back().find("nickName="), std::string::npos);
    }
    EXPECT_EQ(Sent().size(), 3u) << "each visit sends again";
    ASSERT_EQ(controller.documents.size(), 3u);
    EXPECT_TRUE(controller.documents.back().contains("allTime"));
}

TEST_F(ScoresManagerTest, AnAnswerWithoutBoardsIsWarnedAboutAndAnEmptyOneHandedOn) {
    struct Case {
        const char* body;
        const char* warning;
    };
    // The first body lacks the key; the other three have it with an array, a string and null,
    // which are no dictionaries.
    for (Case c : {Case{R"({"status": 1})", "Not found 'stats' key in Statistics result"},
                   Case{R"({"status": 1, "stats": []})", "Can't convert 'stats' object to Dictionary"},
                   Case{R"({"status": 1, "stats": "boards"})", "Can't convert 'stats' object to Dictionary"},
                   Case{R"({"status": 1, "stats": null})", "Can't convert 'stats' object to Dictionary"}}) {
        // A new capture for each case, so a warning from the case before can't satisfy this one.
        engine::testing::LogCapture log;
        // The fault is used up by one request, which matches the single report of a visit.
        server.Server()->SetFault({.kind = gameserver::Fault::Kind::Body, .body = c.body, .times = 1});
        Visit();
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << c.body;
    }
    EXPECT_TRUE(controller.documents.empty());

    // An empty object is a dictionary, so it is handed on although it holds no boards. The empty
    // document also shows that the controller gets the value of 'stats' and not the whole answer
    // with its status.
    server.Server()->SetFault(
        {.kind = gameserver::Fault::Kind::Body, .body = R"({"status": 1, "stats": {}})", .times = 1});
    Visit();
    ASSERT_EQ(controller.documents.size(), 1u);
    EXPECT_TRUE(controller.documents[0].empty());

    engine::testing::LogCapture log;
    // A refused request takes the failure path, whose warning differs from those about a malformed
    // answer.
    server.Server()->SetFault(
        {.kind = gameserver::Fault::Kind::Refuse, .errorCode = 1000, .body = "", .times = 1});
    Visit();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Can't send score to our server. Error: "));
}

}  // namespace
