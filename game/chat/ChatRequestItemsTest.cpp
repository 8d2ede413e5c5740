/*
 * Drives request items through a button click or their public calls and checks what reaches a
 * local game server and what stays on the page. The fixture resets the shared managers, starts the
 * server, points the client at it and resets the managers again afterwards. ItemOnPage then builds
 * a page that lists a request, with an item for that request beneath it. Answers come back over
 * HTTP, so the tests tick the engine until a log line or a cleared flag shows that the reply was
 * handled.
 */
#include "game/chat/ChatRequestItems.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/StandInServerForTests.h"
#include "game/social/FriendsManager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

JsonPrefs Prefs(const char* text) {
    return JsonPrefs(std::string_view(text));
}

// Request items on their pages against the stand-in game server, whose requester is this client.
class ChatRequestItemsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    engine::testing::TempFolder data{"chat-request-items-test"};
    // Declared after the folder, so it is destroyed before it: the folder object outlives the
    // server that was given its path as dataDir.
    gameserver::LocalServer server;
    engine::di::Container container;

    void SetUp() override {
        ProfileInfo::ResetForTests();
        Http::Manager::ResetForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = GameObject::Create("Loggers");
        // The object is inactive before the component is added, and InstallInto is called
        // directly. It has to run before the HTTP manager is injected from the same container.
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        std::filesystem::create_directories(data.path());
        std::ofstream(data.path() / "options.json") << "{}";
        std::string error;
        // A failed start leaves SetUp here; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(
            server.Start({.optionsFile = data.path() / "options.json", .dataDir = data.path()}, error))
            << error;
        testing_support::UseServer(server);
        testing_support::MakeMessageBox();
        t.Tick();
    }
    // Runs before the fixture's members are destroyed, so the HTTP manager is reset while the
    // server object still exists.
    void TearDown() override {
        Http::Manager::ResetForTests();
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }

    // An item of kind T on a page of kind Page that lists `request`.
    template <class T, class Page, class Request>
    T* ItemOnPage(const Request& request) {
        auto* page = GameObject::Create("Page")->AddComponent<Page>();
        page->requests.push_back(request);
        GameObject* object = GameObject::Create("Item", page->transform());
        auto* item = object->AddComponent<T>();
        // Of the clickable parts only this button is made; the name and the refusal button stay
        // unset, so a test refuses through the item's public call instead.
        item->btnOkUiItem = GameObject::Create("Ok", object->transform())->AddComponent<engine::ui::UIItem>();
        item->parentChatPage = engine::Ref<ChatPage>(page);
        item->OnCreated();
        item->Init(request);
        return item;
    }
};

// A player who commands no clan is refused: the failure is logged and the item stays for another try; once
// the item goes, its page forgets the request, so that a later reply shows it again.
TEST_F(ChatRequestItemsTest, ARefusedApprovalKeepsTheItemAndAGoneItemFreesItsRequest) {
    // The request's id (41) and the player's id (7) differ, so the body check below proves which
    // of the two is sent as requestId.
    const HV::Models::RequestToJoinClan request(
        Prefs(R"({"requestId": 41, "createTime": 5, "id": 7, "nickName": "Wahoo"})"));
    auto* item = ItemOnPage<ChatItemRequestToJoinClan, ClanChatPage>(request);
    item->btnOkUiItem->onClick().Invoke();
    ASSERT_TRUE(testing_support::TickUntil(
        t, [&] { return log.Contains("Can't approve request to join clan. Error: "); }));
    EXPECT_EQ(testing_support::Received(server, "/player/approveClanRequest"), 1u);
    for (const gameserver::ReceivedRequest& sent : server.Server()->Received()) {
        if (sent.path == "/player/approveClanRequest") {
            EXPECT_NE(sent.body.find("requestId=41"), std::string::npos) << sent.body;
        }
    }
    EXPECT_TRUE(item->gameObject()->activeSelf());
    // The page is fetched while the item is alive, because `item` must not be used after the
    // destruction below. The page is the item's parent object, so it survives that.
    auto* page = dynamic_cast<ClanChatPage*>(item->parentChatPage.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->requests.size(), 1u);

    engine::Object::DestroyImmediate(item->gameObject());
    EXPECT_TRUE(page->requests.empty());
}

// While a friend answer is on its way a second tap sends nothing.
TEST_F(ChatRequestItemsTest, ASecondAcceptBeforeTheAnswerSendsNothing) {
    auto* friends = GameObject::Create("Friends")->AddComponent<FriendsManager>();
    const HV::Models::RequestToAddAsFriend request(Prefs(R"({"id": 7, "nickName": "Wahoo"})"));
    auto* item = ItemOnPage<ChatItemRequestToAddAsFriend, FriendsChatPage>(request);
    // The item is not injected here, so the manager is assigned by hand before the first answer.
    item->friendsManager = friends;
    item->Accept();
    // The flag is already set when Accept returns, without a tick in between; that is what stops
    // the two calls that follow.
    EXPECT_TRUE(item->NetworkTransferInProgress());
    item->Accept();
    item->Decline();
    // The flag falls again once the answer is handled, so the counts below are one accept and no
    // decline for three calls.
    ASSERT_TRUE(testing_support::TickUntil(t, [&] { return !item->NetworkTransferInProgress(); }));
    EXPECT_EQ(testing_support::Received(server, "/player/acceptFriend"), 1u);
    EXPECT_EQ(testing_support::Received(server, "/player/declineFriend"), 0u);
    EXPECT_TRUE(item->gameObject()->activeSelf()) << "a refused answer keeps the item";
}

}  // namespace
