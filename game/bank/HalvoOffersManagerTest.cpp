/*
 * Runs the manager against a local game server, with the real panel, button prefab and request
 * code. The fixture resets the static state, starts the server and points the HTTP manager at it.
 * MakeManager then builds the scene and sends the event that creates the buttons. The tests click,
 * tick the engine until the answers have arrived, and compare what the server received with the
 * queue, the opened pages and the profile.
 */
#include "game/bank/HalvoOffersManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/GameOfferButton.h"
#include "game/bank/MoreGamesController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/PriceRenderer.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using Halvo::Offers::GameOffer;
using Halvo::Offers::GameOfferButton;

// The server's side of the offers. The client's list is passed to MakeManager separately, so an id
// has to match in both places for the server to know it. The price of 20 gold is the award the
// install test expects, and the second offer has none.
constexpr const char* OPTIONS = R"({"HalvoOffer": {"games": {
    "novaridge": {"enabled": true, "displayName": "Nova Ridge", "bundleId": "com.novaridge.game",
                  "url": "https://store.example/novaridge", "price": {"currency": "Gold", "value": 20}},
    "rotorquarrel": {"enabled": true, "displayName": "Rotor Quarrel", "bundleId": "com.rotorquarrel.game",
                     "url": "https://store.example/rotorquarrel"}}}})";

// The id also serves as the name and the end of the address, so Offer("novaridge", ...) gets the
// same address as the entry in OPTIONS.
GameOffer Offer(const char* id, const char* bundle, int32_t gold) {
    GameOffer offer;
    offer.enabled = true;
    offer.id = id;
    offer.name = id;
    offer.bundleId = bundle;
    offer.url = std::string("https://store.example/") + id;
    offer.award = ProfileInfo::Price::Gold(gold);
    return offer;
}

// The manager on a right panel that ends with one button of its own, talking to a stand-in server whose
// options list the two offers.
class HalvoOffersManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    // Declared before the server, which works with files in this folder: members are destroyed in
    // reverse order, so the folder outlives the server.
    engine::testing::TempFolder data{"offers-test"};
    gameserver::LocalServer server;
    engine::di::Container container;
    // Both pointers stay null until MakeManager is called.
    HalvoOffersManager* manager = nullptr;
    Halvo::ButtonsPanel::VerticalPanel* panel = nullptr;

    void SetUp() override {
        // These settings are static and outlast a test, so they are reset here as well as in
        // TearDown.
        Http::Manager::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
        engine::sdk::AndroidBridge::ResetForTests();
        engine::sdk::AndroidBridge::SetPackageName("com.deepreign.game");
        // The manager subscribes through the bus and sends through the HTTP manager, so both exist
        // before MakeManager builds it.
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        auto* loggers = GameObject::Create("Loggers");
        loggers->SetActive(false);
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        container.Inject(*GameObject::Create("HTTP Manager")->AddComponent<Http::Manager>());
        std::filesystem::create_directories(data.path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the server starts.
        std::ofstream(data.path() / "options.json") << OPTIONS;
        // The player starts with no gold on the server and, below, on the client, so a later
        // balance of 20 can only be the award.
        std::ofstream(data.path() / gameserver::GameServer::startProfileFileName) << R"({"Gold": 0})";
        ProfileInfo::gold = 0;
        std::string error;
        // A failed assertion here ends SetUp and skips the test's body, but GoogleTest still calls
        // TearDown.
        ASSERT_TRUE(server.Start({.optionsFile = data.path() / "options.json",
                                  .dataDir = data.path(),
                                  .clock = [] { return std::int64_t{1'700'000'000}; }},
                                 error))
            << error;
        // The address and the key are taken from the server once it has started.
        Http::Manager::SetCurrentServer(server.Url());
        Http::Manager::SetAuthenticationKey(server.Key());
        t.Tick();
    }
    void TearDown() override {
        engine::sdk::AndroidBridge::ResetForTests();
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
        Http::Manager::ResetForTests();
    }

    void MakeManager(std::vector<GameOffer> offers) {
        // Replaces the client's offers directly, so a test can use ones the server does not list,
        // such as "noicon".
        GameDataOptions::gamesOffers = std::move(offers);
        GameObject* panelObject = GameObject::Create("RightPanel");
        panel = panelObject->AddComponent<Halvo::ButtonsPanel::VerticalPanel>();
        GameObject* own = GameObject::Create("btnMoreGames");
        // The panel's own button goes in first, since the manager places its buttons in front of
        // the last one.
        panel->AddButton(own->AddComponent<Halvo::ButtonsPanel::PanelButton>(), -1);
        GameObject* object = GameObject::Create("HalvoOffersManager");
        // The fields are filled while the object is inactive, because Start refuses to subscribe
        // without the panel and the prefab.
        object->SetActive(false);
        manager = object->AddComponent<HalvoOffersManager>();
        manager->buttonsPanel = panel;
        manager->buttonPrefab =
            engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Hangar/GameOfferButton");
        manager->sprCollectionData = "DeepReign/Textures/GameOffers";
        object->SetActive(true);
        // Start has to have subscribed before the event below is sent, or SetUp would miss it and
        // no button would appear.
        t.Tick();
        Dispatcher::Send<EventId::AfterHangarInit>();
    }
    // Returns null for an offer without a button. The panel's own button is passed over because it
    // has no GameOfferButton.
    GameOfferButton* ButtonOf(const std::string& id) const {
        for (const auto& button : panel->buttons)
            if (auto* offer = button ? button->GetComponent<GameOfferButton>() : nullptr)
                if (offer->GameOffer() && offer->GameOffer()->id == id)
                    return offer;
        return nullptr;
    }
    // Counts exact matches of the path, so a click and an install of the same offer are counted
    // apart.
    int Received(const std::string& path) const {
        int count = 0;
        for (const gameserver::ReceivedRequest& request : server.Server()->Received())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // The offer must have a button, as the result of ButtonOf is used without a test.
    void Click(const std::string& id) { ButtonOf(id)->GetComponent<engine::ui::Button>()->Click(); }
};

TEST_F(HalvoOffersManagerTest, EachEnabledOfferNotInstalledGetsAButtonBeforeThePanelsOwn) {
    GameOffer closed = Offer("closed", "com.closed.game", 5);
    closed.enabled = false;
    ProfileInfo::halvoOffers = {{"installed", ProfileInfo::HalvoOffersStates::Installed}};
    MakeManager({Offer("novaridge", "com.novaridge.game", 20),
                 Offer("rotorquarrel", "com.rotorquarrel.game", 0), closed,
                 Offer("installed", "com.installed.game", 5), Offer("noicon", "com.noicon.game", 5)});
    // Of five offers two get a button: "closed" is disabled, "installed" is so marked in the
    // profile, and "noicon" has no sprite. With the panel's own button that makes three.
    ASSERT_EQ(panel->buttons.size(), 3u);
    EXPECT_EQ(panel->buttons[0]->GetComponent<GameOfferButton>(), ButtonOf("novaridge"));
    EXPECT_EQ(panel->buttons[1]->GetComponent<GameOfferButton>(), ButtonOf("rotorquarrel"));
    EXPECT_EQ(panel->buttons[2]->gameObject()->name(), "btnMoreGames");
    EXPECT_TRUE(log.Contains("Sprite for game offer noicon not found!"));
    EXPECT_TRUE(ButtonOf("novaridge")->rewardLine->gameObject()->activeSelf());
    EXPECT_FALSE(ButtonOf("rotorquarrel")->rewardLine->gameObject()->activeSelf()) << "no award, no line";
    EXPECT_EQ(ButtonOf("novaridge")->iconUp->spriteName(), "novaridge");
}

TEST_F(HalvoOffersManagerTest, TwoQuickClicksReportOnceThenTheStorePageOpensAndTheOfferIsWatched) {
    MakeManager({Offer("novaridge", "com.novaridge.game", 20)});
    // The list of opened pages may already hold entries, so the test compares against its length
    // at this point.
    const std::size_t urls = engine::Application::OpenedURLs().size();
    Click("novaridge");
    // Comes while the first click still waits for its answer, so the manager drops it.
    Click("novaridge");
    ASSERT_TRUE(t.TickUntil([&] { return !manager->ClickSending(); }));
    EXPECT_EQ(Received("/halvo/offers/click/novaridge"), 1);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), urls + 1);
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://store.example/novaridge");
    // The manager never writes this state itself; it comes with the server's answer.
    EXPECT_EQ(ProfileInfo::halvoOffers->at("novaridge"), ProfileInfo::HalvoOffersStates::Clicked);
    // The earlier click has been answered, so this one is sent, but the queue already holds the
    // offer and does not take it twice.
    Click("novaridge");
    ASSERT_TRUE(t.TickUntil([&] { return !manager->ClickSending(); }));
    EXPECT_EQ(manager->QueuedOffers(), std::vector<std::string>{"novaridge"}) << "queued once";
    EXPECT_TRUE(manager->WatchRunning());
}

TEST_F(HalvoOffersManagerTest, TheWatchReportsTheInstalledGameAndTestsTheOtherAgainLater) {
    MakeManager(
        {Offer("novaridge", "com.novaridge.game", 20), Offer("rotorquarrel", "com.rotorquarrel.game", 0)});
    // This game is never installed. Its first test fails and the next one waits three seconds,
    // which leaves time for the other offer to join behind it.
    Click("rotorquarrel");
    ASSERT_TRUE(t.TickUntil([&] { return !manager->ClickSending(); }));
    engine::sdk::AndroidBridge::InstallPackage("com.novaridge.game", "1.0");
    Click("novaridge");
    ASSERT_TRUE(t.TickUntil([&] { return !manager->ClickSending(); }));
    ASSERT_EQ(manager->QueuedOffers(), (std::vector<std::string>{"rotorquarrel", "novaridge"}));
    // The next test misses "rotorquarrel" again and moves it to the back, giving [novaridge,
    // rotorquarrel]. The one after that finds "novaridge" installed and reports it.
    ASSERT_TRUE(t.TickUntil([&] { return Received("/halvo/offers/install/novaridge") == 1; }, 100));
    // A separate wait, because the server records the request before the client has handled the
    // answer that shortens the queue.
    ASSERT_TRUE(t.TickUntil([&] { return manager->QueuedOffers().size() == 1; }, 100));
    EXPECT_EQ(manager->QueuedOffers(), std::vector<std::string>{"rotorquarrel"});
    EXPECT_EQ(Received("/halvo/offers/install/rotorquarrel"), 0) << "never installed";
    EXPECT_EQ(ProfileInfo::Gold(), 20) << "the server's award";
    // Buttons are hidden in UpdateState, which a finished install report does not call, so the
    // profile event is sent by hand.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_FALSE(ButtonOf("novaridge")->gameObject()->activeSelf())
        << "installed: hidden at the profile load";
    EXPECT_TRUE(ButtonOf("rotorquarrel")->gameObject()->activeSelf());
}

// The animal title's tile registers its ribbon with the manager, which reports the tap's click without
// opening the offer's page and then watches for the game; redrawing the tile registers it no further.
TEST_F(HalvoOffersManagerTest, TheAnimalTitlesTileReportsItsTapAsAClickThatOpensNoOfferPage) {
    // The platform is a global setting; it is kept here and put back at the end of the test.
    const engine::RuntimePlatform platform = engine::Application::platform();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The manager has to exist before the tile is drawn, as the ribbon registers with it.
    MakeManager({Offer("novaridge", "com.novaridge.game", 20)});
    GameObject* object = GameObject::Create("Tile");
    auto* tile = object->AddComponent<OurGamePromoItemBQ>();
    GameObject* ribbon = GameObject::Create("Ribbon", object->transform());
    tile->offerRibbon = ribbon->AddComponent<OurGamePromoItemOfferRibbon>();
    tile->offerRibbon->rewardRenderer = ribbon->AddComponent<PriceRenderer>();
    GamePromo promo;
    promo.GameId = Game::NovaRidge;
    // The same id as the offer's, which ties the tile to it.
    promo.ServerId = "novaridge";
    promo.GoogleBundleId = "com.novaridge.game";
    tile->Initialize({promo});
    tile->UpdateElements();
    tile->UpdateElements();
    ASSERT_TRUE(ribbon->activeSelf());
    // A second registration during the repeated redraw would make this count 2.
    EXPECT_EQ(tile->offerRibbon->Clicked().Count(), 1u);

    const std::size_t urls = engine::Application::OpenedURLs().size();
    tile->OnClick();
    ASSERT_TRUE(t.TickUntil([&] { return !manager->ClickSending(); }));
    EXPECT_EQ(Received("/halvo/offers/click/novaridge"), 1);
    // Looks only at pages opened since the tap. The tile may open some other page; just the
    // offer's own address is ruled out.
    for (std::size_t i = urls; i < engine::Application::OpenedURLs().size(); ++i)
        EXPECT_NE(engine::Application::OpenedURLs()[i], "https://store.example/novaridge");
    // The watch starts even though no offer page was opened.
    EXPECT_EQ(manager->QueuedOffers(), std::vector<std::string>{"novaridge"});
    engine::Application::SetPlatform(platform);
}

}  // namespace
