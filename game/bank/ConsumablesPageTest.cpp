/*
 * Buys a consumable through the page and a local game server, from the request to the credited
 * pieces. SetUp gives server and client the same catalogue and the same 100 gold, starts the
 * server before connecting to it, and then brings the hangar up. A test calls BuyConsumable and
 * waits in Answered, which ticks the engine until the page's waiting flag falls. The results are
 * read from the profile, the callbacks, the sounds and the ConsumableBought events.
 */
#include "game/bank/ConsumablesPage.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// Consumable 1 sells two pieces for 30 gold.
Json Consumables() {
    // Both sides read this one record, the server from its options file and the client from its
    // catalogue, so they agree on the price and on the pieces per package.
    return Json::parse(R"([{"id": 1, "position": 1, "target": "None", "availabilityLevel": 0,
        "isHidden": false, "isVip": false, "isSuperWeapon": false, "name": "repair_kit", "countToBuy": 2,
        "maxInBattle": 2, "firstDelay": 0, "reloadTime": 10, "duration": 10, "lifetime": 604800,
        "icon": "cons_repair", "price": {"currency": "Gold", "value": 30}, "item": {"enabled": false}}])");
}

// A hangar with the consumables page against the stand-in server, whose options hold the consumable; the
// player has 100 gold.
class ConsumablesPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"consumables-page"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    engine::ClientStatesScope deviceScope{device};
    ConsumablesPage* page = nullptr;
    // Ids taken from the ConsumableBought events, in the order they were sent.
    std::vector<int32_t> bought;

    void SetUp() override {
        // Clears static state before anything is built, in case an earlier test left some behind.
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // Both files have to be on disk before Start, which is handed their paths.
        folder.Write("options.json", Json{{"TanksData", {{"consumables", Consumables()}}}}.dump());
        folder.Write("data/start-profile.json", R"({"Gold": 100, "Silver": 0})");
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        // Needs a running server, since its address and key are taken from it.
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::ReceiveServerTime(static_cast<int64_t>(std::time(nullptr)));
        gameData->InitTime();
        GameData::SetServerDataReceived(true);
        GameData::consumableInfos.live().emplace();
        for (const Json& record : Consumables())
            GameData::consumableInfos->emplace(record["id"].get<int32_t>(),
                                               std::make_unique<ConsumableInfo>(core::JsonNode(record)));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        auto* object = engine::GameObject::Create("ConsumablesPage");
        page = object->AddComponent<ConsumablesPage>();
        engine::GameObject::Create("Wrapper", object->transform());
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        // Sets the client's own balance to match the server's start profile. A test may change
        // this copy alone, leaving the server's gold as it was.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 100, "Silver": 0})"));
        // The handler captures the fixture, so TearDown resets the Dispatcher while the fixture
        // still exists.
        Dispatcher::Subscribe(EventId::ConsumableBought,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  bought.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }
    // Pumps the engine until the purchase is answered, yielding so that other threads get to run.
    // The loop is bounded, so a lost answer ends in false and a failed assertion instead of a
    // hang; the two extra ticks let follow-up work finish.
    bool Answered() {
        for (long i = 0; i < 5'000'000 && page->isWaitingServerAnswer; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(2);
        return !page->isWaitingServerAnswer;
    }
};

TEST_F(ConsumablesPageTest, TwoQuickPurchasesSendOneAndTheServersAnswerCreditsThePieces) {
    int before = 0;
    int after = 0;
    // The second call comes before any tick, while the first still waits. It is dropped, not
    // queued, so its callbacks do not run either.
    for (int tap = 0; tap < 2; ++tap)
        page->BuyConsumable(
            1, [&] { ++before; }, [&] { ++after; });
    EXPECT_TRUE(HangarController::isWaitingForSaving) << "no other purchase starts meanwhile";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // One package costs 30, so 100 becomes 70 and two pieces arrive; a second purchase would have
    // left 40 gold and four pieces.
    EXPECT_EQ(ProfileInfo::Gold(), 70) << "the server's price, once";
    ASSERT_TRUE(ProfileInfo::consumableInventory->contains(1));
    EXPECT_EQ(ProfileInfo::consumableInventory->at(1).count, 2);
    EXPECT_EQ(bought, (std::vector<int32_t>{1}));
    EXPECT_FALSE(HangarController::isWaitingForSaving);
}

TEST_F(ConsumablesPageTest, APurchaseForGoldSoundsHardCurrencySpendWithoutACurrencySpendEntry) {
    // All three sounds are available in the table, so a wrong or additional one would be heard and
    // break the comparison.
    testing_support::HangarSoundTable sounds({UIHangarSoundEnum::Default,
                                              UIHangarSoundEnum::SoftCurrencySpend,
                                              UIHangarSoundEnum::HardCurrencySpend});
    // Both callbacks are empty here, which a purchase has to accept.
    page->BuyConsumable(1, nullptr, nullptr);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), testing_support::Heard{"HardCurrencySpend"});
}

TEST_F(ConsumablesPageTest, WithoutTheMoneyNothingIsSentAndNoCallbackRuns) {
    // One gold short of the price of 30, the closest balance that must still be refused.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 29})"));
    bool called = false;
    page->BuyConsumable(
        1, [&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(page->isWaitingServerAnswer);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    // Gives a wrongly sent request some ticks to show its effect before the checks below.
    t.Tick(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(ProfileInfo::Gold(), 29);
    EXPECT_TRUE(bought.empty());
}

}  // namespace
