/*
 * A test fixture that runs the real FriendsManager and HTTP manager against a local game server,
 * with two registered players sharing the client. SetUp starts the server, builds the objects the
 * requests pass through, installs the list taker and registers both devices; As then picks who is
 * playing. A test usually sends a request, waits with Answered and looks at the manager or at
 * LastBody. Much of the client's state is static, so it is reset both before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/social/FriendsManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/LocalServerTesting.h"

namespace testing_support {

// The friends manager of two players, "dev-a" and "dev-b", who take turns on one client against a stand-in
// game server; the answers' lists are taken as the hangar's leaderboard takes them.
class FriendsOnAServer : public ::testing::Test {
protected:
    // Declared before the server, so the folder is destroyed after it; the server keeps its data
    // there.
    engine::testing::TempFolder folder{"friends-test"};
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    gameserver::LocalServer server;
    engine::di::Container container;
    FriendsManager* friends = nullptr;
    int32_t idA = 0;
    int32_t idB = 0;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        ::unsetenv(Http::Manager::authKeyVariable);
        std::string error;
        // Written before the server starts on the same folder. The temporary stream closes at the
        // end of the statement, so the file is complete by then. StartProfile is virtual and works
        // here because SetUp runs on the finished object, not in the constructor.
        std::ofstream(folder.path() / gameserver::GameServer::startProfileFileName) << StartProfile();
        ASSERT_TRUE(server.Start({.dataDir = folder.path()}, error)) << error;
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The loggers have to be in the container before the HTTP manager is injected from it.
        container.Inject(*engine::GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();
        // The answer is taken by value, so it lives in the coroutine's own frame. An answer
        // without status 1 leaves the manager's list as it was; one without "stats" yields null
        // there, which SetFriendsScoresData turns into an empty list.
        FriendsManager::takeFriendsList = [](core::JsonNode answer) -> engine::Routine {
            if (FriendsManager* manager = FriendsManager::Instance();
                manager != nullptr && answer.is_object() && answer.value("status", 0) == 1)
                manager->SetFriendsScoresData(answer["stats"]);
            co_return;
        };
        friends = engine::GameObject::Create("FriendsManager")->AddComponent<FriendsManager>();
        // The HTTP manager, its address and key must be ready by now, since Register sends a real
        // request. After both calls the device in use is dev-b, so a test calls As before acting
        // as a certain player.
        idA = Register("dev-a");
        idB = Register("dev-b");
    }
    void TearDown() override {
        // These hooks are static and would otherwise carry over into the next test.
        FriendsManager::takeFriendsList = nullptr;
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        Localizer::ResetForTests();
        Dispatcher::ResetForTests();
    }

    // What every new player of the server starts with.
    virtual std::string StartProfile() const { return "{}"; }
    // The device's player on the server, made by its first request.
    int32_t Register(const std::string& device) {
        ProfileInfo::SetAppGuid(device);
        // Counted first, so that the wait is for this device's request and not satisfied by an
        // earlier one: with one already received, it waits for the second.
        const int before = gameserver::testing::RequestCount(server, "/options/load");
        Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/options/load"));
        EXPECT_TRUE(gameserver::testing::TickUntilAnswered(t, server, "/options/load", before + 1));
        const auto stored = server.Server()->StoredProfile(device);
        // A missing profile gives 0, so a failed registration shows up as a player id of 0.
        return stored ? (*stored)["playerId"].get<int32_t>() : 0;
    }
    // Both must change together: the guid tells the server who asks, and the id is what the client
    // compares with the rows of the list.
    void As(const std::string& device, int32_t id) {
        ProfileInfo::SetAppGuid(device);
        ProfileInfo::profileId = id;
    }
    // The count is the total for the path since the server started, not the number of new
    // requests.
    bool Answered(const std::string& path, int count) {
        return gameserver::testing::TickUntilAnswered(t, server, path, count);
    }
    // The form of the last request of the path.
    std::string LastBody(const std::string& path) const {
        // Later requests overwrite earlier ones; the result is empty if the path was never asked
        // for.
        std::string body;
        for (const auto& request : server.Server()->Received())
            if (request.path == path)
                body = request.body;
        return body;
    }
};

}  // namespace testing_support
