/*
 * Runs the kit page against a local game server, from the press of the buy button to the change in
 * the profile. SetUp starts the server on a temporary folder, connects the client, builds the game
 * data, hangar and pages, and records the ids carried by ConsumableKitBought. The tests open a kit
 * through the pager, press the button and, where a request goes out, let Answered tick the engine
 * until the page stops waiting. Kits feeds both the server's options and the client's catalogue,
 * so the two sides agree on prices and items.
 */
#include "game/bank/ConsumableKitInfoPage.h"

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
#include "game/audio/GameSoundData.h"
#include "game/bank/ConsumableKitItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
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

// Kit 2 costs 60 gold and holds five pieces of consumable 1 and 7 silver; kit 3 is for VIP players.
Json Kits() {
    return Json::parse(R"([
        {"id": 2, "position": 1, "price": {"currency": "Gold", "value": 60}, "icon": "kit_assault",
         "localizationKey": "ConsumableKitAssault", "items": [
            {"type": "consumable", "backColor": "none", "consumable": {"id": 1, "amount": 5}},
            {"type": "money", "backColor": "silver", "money": {"currency": "Silver", "value": 7}}]},
        {"id": 3, "position": 2, "vip": 1, "price": {"currency": "Gold", "value": 1}, "icon": "kit_vip",
         "localizationKey": "ConsumableKitVip"}])");
}

// A hangar with the kit page against the stand-in server, whose options hold the kits; the player has
// 100 gold.
class ConsumableKitInfoPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"consumable-kits"};
    // Declared after `folder`, so it is destroyed first, while its options and data files still
    // exist.
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Built from `device` and therefore declared after it; it also ends before it.
    engine::ClientStatesScope deviceScope{device};
    // The factory gets only a raw pointer to this template, so the fixture has to keep it alive
    // while rows are made.
    std::unique_ptr<engine::Template> rowTemplate;
    ConsumableKitInfoPage* page = nullptr;
    engine::ui::Button* buy = nullptr;
    // Kit ids in the order their events arrived; a purchase announced twice would show as a second
    // entry.
    std::vector<int32_t> bought;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        // The server is pointed at these files when it starts, so both are written before that.
        folder.Write(
            "options.json",
            Json{{"TanksData", {{"consumables", Json::array({{{"id", 1}}})}, {"kits", Kits()}}}}.dump());
        folder.Write("data/start-profile.json", R"({"Gold": 100, "Silver": 0})");
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        // Needs the address and key of the running server, so it cannot move above Start.
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::ReceiveServerTime(static_cast<int64_t>(std::time(nullptr)));
        gameData->InitTime();
        GameData::SetServerDataReceived(true);
        // The client's own catalogue, filled from the same JSON. Open hands out addresses of its
        // entries, so the map must stay in place while a page shows one.
        GameData::consumableKitInfos.live().emplace();
        for (const Json& kit : Kits())
            GameData::consumableKitInfos->emplace(kit["id"].get<int32_t>(),
                                                  ConsumableKitInfo(JsonPrefs(kit.dump())));
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        MakePages();
        ASSERT_TRUE(testing_support::FinishHangarStart(t));
        // Gives the client the same amounts as the server's start profile, so that the page's own
        // price check and the server's begin from 100 gold.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 100, "Silver": 0})"));
        Dispatcher::Subscribe(EventId::ConsumableKitBought,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  // The cast relies on the page sending this event with an
                                  // EventInfo_I, whose int1 is the kit id.
                                  bought.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
    }
    void TearDown() override {
        // The recording handler captures the fixture, so the dispatcher is reset before the
        // fixture goes away.
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
    }
    void MakePages() {
        rowTemplate = engine::Template::Parse("Row", R"({"name": "Row", "components": [
            {"type": "ConsumableKitInfoItem", "fields": {"lblText": "Row/text"}}],
            "children": [{"name": "text", "components": [{"type": "Label"}]}]})");
        auto* object = engine::GameObject::Create("KitPage");
        // Inactive while its parts are wired, so that the page is switched on with its factory and
        // button in place.
        object->SetActive(false);
        page = object->AddComponent<ConsumableKitInfoPage>();
        auto* rows = engine::GameObject::Create("Rows", object->transform())->AddComponent<Factory>();
        rows->prefab = rowTemplate.get();
        rows->itemsParent = rows->transform();
        page->factory = rows;
        // Both button components sit on one object because the page reaches the clickable Button
        // through the object of btnBuy.
        auto* button = engine::GameObject::Create("btnBuy", object->transform());
        buy = button->AddComponent<engine::ui::Button>();
        page->btnBuy = button->AddComponent<ActivatedUpDownButton>();
        engine::GameObject::Create("Wrapper", object->transform());
        object->SetActive(true);
        auto* pagerObject = engine::GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        // MainMenu gets no hangar page; it is here so that going back after a purchase has
        // somewhere to land.
        for (const char* name : {"MainMenu", ConsumableKitInfoPage::PAGE_NAME}) {
            GUIPager::Page entry;
            entry.name = name;
            if (std::string(name) == ConsumableKitInfoPage::PAGE_NAME)
                entry.hangarPage = page;
            pager->pages.push_back(std::move(entry));
        }
        pagerObject->SetActive(true);
        t.Tick();
    }
    void Open(int32_t id) {
        ParamDict windowData;
        // The address of a map value has the type ConsumableKitInfo*, exactly what Show asks for
        // in its any_cast. An unknown id makes at() throw.
        windowData[ConsumableKitInfoPage::PARAM_ConsumableKitInfo] = &GameData::consumableKitInfos->at(id);
        GUIPager::SetActivePage(ConsumableKitInfoPage::PAGE_NAME, true, -1, windowData);
        t.Tick(2);
    }
    // Ticks until the page's flag drops. The limit of five million rounds turns a lost answer into
    // a failed test instead of a hang, yield gives other threads a turn, and the two ticks at the
    // end let the page change settle.
    bool Answered() {
        for (long i = 0; i < 5'000'000 && page->isWaitingServerAnswer; ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick(2);
        return !page->isWaitingServerAnswer;
    }
    // Calls the click delegate directly, without pointer input. A press therefore reaches the page
    // even while the button looks inactive, and it is the flags in Buy that have to stop it.
    void PressBuy() { buy->clicked()(buy->gameObject()); }
};

TEST_F(ConsumableKitInfoPageTest, TheKitsRowsAreItsItemsAndOnePressBuysItOnce) {
    Open(2);
    ASSERT_EQ(GUIPager::ActivePageName(), ConsumableKitInfoPage::PAGE_NAME);
    ASSERT_EQ(page->factory->Items().size(), 2U);
    // Kit 2 has two items, numbered from 0, so the second row's id is "1".
    EXPECT_EQ(page->factory->Items()[1]->GetUniqId(), "1");

    PressBuy();
    // Follows the first press at once, with no tick between them, so the page is still waiting and
    // turns it away.
    PressBuy();
    EXPECT_FALSE(page->btnBuy->Activated()) << "the button looks inactive while the answer is out";
    ASSERT_TRUE(Answered());
    // 100 - 60 leaves 40 gold, and the kit's own award brings silver from 0 to 7. The gold left
    // would not pay for a second kit, so the single recorded event below is the clearer sign that
    // one purchase was made.
    EXPECT_EQ(ProfileInfo::Gold(), 40) << "one purchase";
    EXPECT_EQ(ProfileInfo::Silver(), 7);
    ASSERT_TRUE(ProfileInfo::consumableInventory->contains(1));
    EXPECT_EQ(ProfileInfo::consumableInventory->at(1).count, 5);
    EXPECT_EQ(bought, (std::vector<int32_t>{2}));
    EXPECT_TRUE(page->btnBuy->Activated());
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "the page closes after a purchase";
}

TEST_F(ConsumableKitInfoPageTest, ARefusedPurchaseLeavesThePageOpenAndTheButtonUsable) {
    // Only the client's profile is changed. VipCondition then lets the request out, while the
    // server's start profile says nothing of VIP. At 1 gold against 100 the refusal cannot come
    // from the price.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"IsPlayerVip": true})"));
    Open(3);
    PressBuy();
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(bought.empty()) << "the server does not take the client's word for the VIP state";
    EXPECT_EQ(ProfileInfo::Gold(), 100);
    EXPECT_TRUE(page->btnBuy->Activated());
    EXPECT_EQ(GUIPager::ActivePageName(), ConsumableKitInfoPage::PAGE_NAME);
}

TEST_F(ConsumableKitInfoPageTest, ABoughtKitSoundsItsSpendingAndARefusedOneNothing) {
    using Sound = UIHangarSoundEnum;
    // Set up before the purchase, so that its sound is caught.
    testing_support::HangarSoundTable sounds({Sound::Default, Sound::HardCurrencySpend});
    Open(2);
    PressBuy();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(sounds.Heard(), testing_support::Heard{"HardCurrencySpend"}) << "a gold price";
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"IsPlayerVip": true})"));
    Open(3);
    PressBuy();
    ASSERT_TRUE(Answered());
    // The gold sound was already reported by the first call, so an empty list here means the
    // refused purchase added none.
    EXPECT_EQ(sounds.Heard(), testing_support::Heard{});
}

TEST_F(ConsumableKitInfoPageTest, WithoutTheMoneyNothingIsSent) {
    // One gold short of the 60 that kit 2 costs, the closest amount that must still be turned
    // away.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Gold": 59})"));
    Open(2);
    PressBuy();
    // Both flags being down shows that Buy returned at the price check, before taking either lock.
    EXPECT_FALSE(page->isWaitingServerAnswer);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    // Leaves a few ticks for a stray answer to arrive before the gold is compared.
    t.Tick(5);
    EXPECT_EQ(ProfileInfo::Gold(), 59);
}

}  // namespace
