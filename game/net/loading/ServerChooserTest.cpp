/*
 * Runs the server chooser against game servers started in the process and a room service with set
 * round trips, and checks the choice, its storage, its announcement and the window. World prepares
 * a separate client state with its own preferences, texts, splash screen and hooks; a test then
 * adds servers, sets preferences and makes the chooser last, because activating it starts the
 * decision. World is a local variable in the table tests, one per case, and a base of the fixture
 * elsewhere. Tests tick until a condition holds, since the servers answer in real time.
 */
#include "game/net/loading/ServerChooser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/ChooseServerButton.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/PingIndicator.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/Factory.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/GameServer.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::PlayerPrefs;
using engine::rooms::RegionCode;
using Halvo::Loading::ChooseServerButton;
using Halvo::Loading::ServerChooser;

// Counts the announcements of a choice.
class ChoiceListener : public engine::Script {
public:
    // Lets a test tell one announcement from none or from a repeated one.
    int announced = 0;
    void Awake() override {
        Dispatcher::Subscribe<EventId::ProfileServerChoosed>(engine::MakeDelegate(this, &ChoiceListener::On));
    }
    void OnDestroy() override {
        // Built from the same object and method as in Awake, so it names the same subscription.
        Dispatcher::Unsubscribe<EventId::ProfileServerChoosed>(
            engine::MakeDelegate(this, &ChoiceListener::On));
    }
    void On(EventInfo_SimpleEvent&) { ++announced; }
};

// A chooser of the loading scene over the title's servers, each region served by a stand-in game server
// that names its room region, and an in-process room service with configured round trips; a device of
// its own.
struct World {
    // The order matters: the scope makes this device's state current before the engine and
    // everything after it are built, and it outlives them, as members are destroyed in reverse
    // order.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder{"chooser-test"};
    engine::rooms::RoomServer rooms;
    engine::rooms::RoomClient roomClient;
    std::vector<std::unique_ptr<gameserver::GameServer>> servers;
    std::unique_ptr<engine::testing::TempContent> content;
    engine::Template* entryTemplate = nullptr;
    ChoiceListener* listener = nullptr;
    // Filled by the hook set in SetUp in place of showing a message to the player.
    std::vector<std::string> criticalMessages;

    // The work sits in a separate void function because the fatal ASSERT macros return from the
    // function they stand in and do not compile in a constructor.
    World() { SetUp(); }
    ~World() { TearDown(); }
    // The hook set in SetUp captures this, and the scope and the room client are bound to members,
    // so a World stays where it was built.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void SetUp() {
        // Addresses and preferences are static and would otherwise carry over from the test
        // before.
        Http::Manager::ResetForTests();
        PlayerPrefs::ResetForTests();
        // Keeps the stored choice in this World's own folder, where Reload() can read it back from
        // the file.
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        entryTemplate = engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/ChooseServerButton");
        ASSERT_NE(entryTemplate, nullptr);
        engine::Template* splash = engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Common/SplashDR");
        ASSERT_NE(splash, nullptr);
        // Loaded only to prove that it is there; the result is not kept.
        ASSERT_NE(engine::Resources::LoadTemplate("DeepReign/Other/WaitingIndicatorDR"), nullptr);
        content = std::make_unique<engine::testing::TempContent>();
        // Europe gets no name of its own here, so its entry has to fall back to the region's name,
        // which the window test checks.
        content->Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                       "lblServerName_Asia=Asia server\nlblPing=Ping\nServerUnavailable=No server\n");
        // Set before the Localizer is made, so it does not wait for bundles.
        Localizer::isBundlesLoaded = [] { return true; };
        // The dispatcher, the localizer and the splash screen exist before any chooser. Without
        // the last two its coroutine would wait for ever.
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        engine::Instantiate(splash);
        // Made after the dispatcher it subscribes to and before any chooser, so no announcement is
        // missed.
        listener = GameObject::Create("Listener")->AddComponent<ChoiceListener>();

        // Says that the platform is already known, so a chooser needs no event; a test that wants
        // it to wait replaces the hook.
        ServerChooser::webPlatformDefined = [] { return true; };
        GameData::showCriticalMessage = [this](const std::string& text) { criticalMessages.push_back(text); };
        // Lets a critical error drop the stored server, which the test without servers checks.
        GameData::clearServerChoice = &ServerChooser::ClearChoose;
        roomClient.SetServerSettings({"DeepReign", "1", &rooms});
        roomClient.ServiceEveryFrame();
        Dispatcher::SetRoomClient(&roomClient);
    }
    // The hooks and the dispatcher's client pointer are static, and two of them lead into this
    // World, so they are cleared before its members go.
    void TearDown() {
        Dispatcher::SetRoomClient(nullptr);
        Localizer::isBundlesLoaded = nullptr;
        ServerChooser::webPlatformDefined = nullptr;
        GameData::showCriticalMessage = nullptr;
        GameData::clearServerChoice = nullptr;
        Http::Manager::ResetForTests();
    }

    // A game server for the region whose room region is the code.
    void Serve(WorldRegion region, const std::string& roomRegion) {
        gameserver::ServerOptions options;
        options.authKey = "chooser-test-key";
        // Numbered by the servers made so far, so that two servers of one World do not share a
        // data folder.
        options.dataDir = folder.path() / ("server" + std::to_string(servers.size()));
        options.roomRegion = roomRegion;
        servers.push_back(std::make_unique<gameserver::GameServer>(std::move(options)));
        std::string error;
        ASSERT_TRUE(servers.back()->Start(error)) << error;
        // Announced only once the server has started; a failed start leaves the region without an
        // address.
        Http::Manager::SetRegionAddress(region, servers.back()->Url());
    }

    // The chooser as the loading scene holds it: a hidden window with a list of entries.
    ServerChooser* MakeChooser() {
        GameObject* root = GameObject::Create("ServerChooser");
        // Kept inactive while the references are filled in, since the chooser's start-up begins
        // with the activation at the end.
        root->SetActive(false);
        GameObject* wrapper = GameObject::Create("Wrapper");
        wrapper->transform()->SetParent(root->transform());
        // Hidden in its own right, so that only the chooser can open the window once the root is
        // active.
        wrapper->SetActive(false);
        GameObject* list = GameObject::Create("List");
        list->transform()->SetParent(wrapper->transform());
        auto* area = list->AddComponent<engine::ui::ScrollArea>();
        auto* factory = list->AddComponent<Factory>();
        factory->prefab = entryTemplate;
        factory->itemsParent = list->transform();
        factory->cols = 1;
        factory->scrollableArea = area;
        GameObject* bg = GameObject::Create("bg");
        bg->transform()->SetParent(wrapper->transform());
        // A height scale other than 1 makes ResizeWindow really divide by it.
        bg->transform()->SetLocalScale({1, 2, 1});
        auto* chooser = root->AddComponent<ServerChooser>();
        chooser->wrapper = wrapper;
        chooser->bg = bg->AddComponent<engine::ui::SlicedSprite>();
        chooser->factory = factory;
        // headerBg and aligner are left empty here; the aligner is checked before use when the
        // window is resized.
        root->SetActive(true);
        return chooser;
    }

    // Ticks until `done` holds; answers from the stand-in servers need real time, which frames do not
    // measure.
    template <class Done>
    bool TickUntil(Done done) {
        // The bound turns an answer that never comes into a failed test instead of a hang.
        // Yielding gives the servers' threads a chance to run between frames.
        for (long i = 0; i < 200'000 && !done(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        // Asked once more, so a condition that the very last tick fulfils still counts.
        return done();
    }

    // Null until the window has an entry for the region, so conditions polled from the first frame
    // must check for it.
    static ChooseServerButton* Entry(ServerChooser& chooser, WorldRegion region) {
        for (ChooseServerButton* entry : chooser.Entries())
            if (entry->Server().region == region)
                return entry;
        return nullptr;
    }
    // The indicator's step: these tests expect 0 for an unknown ping and 1, 2 and 3 for 95, 180
    // and 300.
    static int IndicatorState(const ChooseServerButton& entry) {
        return entry.pingIndicator->helper->State();
    }
};

// World's SetUp runs from its constructor and does not override the one in testing::Test, as the
// two bases are unrelated, so the preparation happens once.
class ServerChooserTest : public ::testing::Test, protected World {};

TEST(ServerChooserCasesTest, WithoutAskingTheOnlyServerOrTheStoredOneOrTheMigratedOneIsChosen) {
    const struct {
        const char* name;
        std::vector<WorldRegion> served;
        // A plain number and not a WorldRegion, so that a case can store one that matches no
        // server, such as 7.
        std::optional<int> stored;
        std::optional<std::string> legacyDevice;
        // Empty where the player has to be asked.
        std::optional<WorldRegion> chosen;
    } cases[] = {
        {"one server, nothing stored", {WorldRegion::Asia}, std::nullopt, std::nullopt, WorldRegion::Asia},
        {"stored Asia", {WorldRegion::Europe, WorldRegion::Asia}, 1, std::nullopt, WorldRegion::Asia},
        {"stored region not offered",
         {WorldRegion::Europe, WorldRegion::Asia},
         7,
         std::nullopt,
         std::nullopt},
        {"nothing stored",
         {WorldRegion::Europe, WorldRegion::Asia},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"legacy device id", {WorldRegion::Europe, WorldRegion::Asia}, 1, "old-device", WorldRegion::Europe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new World for each case, so no preference, server or announcement reaches the next
        // one.
        World w;
        for (WorldRegion region : c.served)
            w.Serve(region, "eu");
        // Written after World has reset the preferences and before the chooser exists, which reads
        // them when it decides.
        if (c.stored)
            PlayerPrefs::SetInt(ServerChooser::PREFS_KEY, *c.stored);
        if (c.legacyDevice)
            PlayerPrefs::SetString(ServerChooser::LEGACY_DEVICE_KEY, *c.legacyDevice);
        engine::testing::LogCapture log;
        ServerChooser* chooser = w.MakeChooser();
        // Ends on either outcome, so a wrong one fails in the checks below and not by running out
        // of ticks.
        ASSERT_TRUE(w.TickUntil([&] { return ServerChooser::CurrentServer() || chooser->IsAsking(); }));

        EXPECT_EQ(chooser->IsAsking(), !c.chosen);
        // Exactly one announcement for a choice, and none while the window is still waiting.
        EXPECT_EQ(w.listener->announced, c.chosen ? 1 : 0);
        if (c.chosen) {
            EXPECT_EQ(ServerChooser::CurrentServer()->region, *c.chosen);
            EXPECT_EQ(Http::Manager::Region(), *c.chosen);
            // The default of -5 keeps a missing key from passing as a stored region.
            EXPECT_EQ(PlayerPrefs::GetInt(ServerChooser::PREFS_KEY, -5), static_cast<int>(*c.chosen));
            EXPECT_TRUE(
                log.Contains("Server choosed: " + std::string(engine::EnumName(*c.chosen)) + " - http://"));
            EXPECT_TRUE(HalvoSplashScreen::IsShowed());
        } else {
            EXPECT_EQ(chooser->Entries().size(), 2U);
            EXPECT_FALSE(HalvoSplashScreen::IsShowed()) << "the window is not covered";
        }
        if (c.legacyDevice) {
            // This case also has Asia stored, yet Europe is expected: the migration runs before
            // the stored region is read.
            EXPECT_FALSE(PlayerPrefs::HasKey(ServerChooser::LEGACY_DEVICE_KEY));
            EXPECT_EQ(PlayerPrefs::GetString("GUID_Europe"), *c.legacyDevice);
            // Drops the values in memory, so the next check reads what was saved to the file.
            PlayerPrefs::Reload();
            EXPECT_EQ(PlayerPrefs::GetString("GUID_Europe"), *c.legacyDevice) << "written to storage";
        }
    }
}

TEST_F(ServerChooserTest, NoServerEndsTheStartUpWithACriticalMessageInsteadOfWaiting) {
    engine::testing::LogCapture log;
    // A stored region is present so that its removal can be seen. No server is added in this test,
    // so the list of available ones is empty.
    PlayerPrefs::SetInt(ServerChooser::PREFS_KEY, 1);
    ServerChooser* chooser = MakeChooser();
    ASSERT_TRUE(TickUntil([&] { return !criticalMessages.empty(); }));
    EXPECT_EQ(criticalMessages, std::vector<std::string>{"No server"});
    EXPECT_TRUE(log.Contains(LogType::Error, "No any server available for connecting!"));
    EXPECT_TRUE(GameData::HadCriticalError());
    EXPECT_FALSE(PlayerPrefs::HasKey(ServerChooser::PREFS_KEY)) << "the next start decides again";
    EXPECT_FALSE(chooser->IsAsking());
    EXPECT_EQ(listener->announced, 0);
}

TEST_F(ServerChooserTest, TheWindowRecommendsTheLowestPingAndThePlayersClickChooses) {
    // Asia's round trip is the shorter one although Europe is served first, so the recommendation
    // cannot come from list order.
    rooms.SetRegions({{RegionCode::Eu, 180}, {RegionCode::Asia, 95}});
    Serve(WorldRegion::Europe, "eu");
    Serve(WorldRegion::Asia, "asia");
    ServerChooser* chooser = MakeChooser();
    ASSERT_TRUE(TickUntil([&] {
        ChooseServerButton* asia = Entry(*chooser, WorldRegion::Asia);
        return asia && asia->IsRecommended();
    }));
    ChooseServerButton* europe = Entry(*chooser, WorldRegion::Europe);
    ChooseServerButton* asia = Entry(*chooser, WorldRegion::Asia);
    EXPECT_EQ(europe->Ping(), 180);
    EXPECT_EQ(asia->Ping(), 95);
    EXPECT_FALSE(europe->IsRecommended());
    EXPECT_EQ(IndicatorState(*europe), 2);
    EXPECT_EQ(IndicatorState(*asia), 1);
    EXPECT_EQ(europe->lblServerName->text(), "Europe") << "no text of its own";
    EXPECT_EQ(asia->lblServerName->text(), "Asia server");
    EXPECT_EQ(asia->lblPingVal->text(), "95");
    EXPECT_TRUE(asia->infoReceivedActivator->Activated());
    // The chooser opened this connection itself, so it has to close it once the region list has
    // arrived.
    EXPECT_FALSE(roomClient.IsConnected()) << "connected only to learn the regions";
    EXPECT_EQ(listener->announced, 0);

    // No tick follows the click: storing, announcing and hiding the window all happen within it.
    asia->OnClick();
    EXPECT_EQ(listener->announced, 1);
    EXPECT_EQ(ServerChooser::CurrentServer()->region, WorldRegion::Asia);
    // Asia was served second, so its server is at index 1.
    EXPECT_EQ(Http::Manager::CurrentServer(), servers[1]->Url());
    EXPECT_EQ(PlayerPrefs::GetInt(ServerChooser::PREFS_KEY), 1);
    EXPECT_FALSE(chooser->IsAsking());
    EXPECT_TRUE(HalvoSplashScreen::IsShowed());
}

TEST(ServerChooserCasesTest, ServersThatNameNoRegionOfTheServiceGetNoPingAndAreNeverRecommended) {
    const struct {
        const char* name;
        std::string europeRoomRegion;
        bool europeReachable;
        // The last case expects the logged reply to be cut after 256 characters: 11 for the
        // opening of the JSON and 245 of the 300 letters, then three dots.
        std::string logged;
    } cases[] = {
        {"unreachable", "eu", false, "Server Europe with Url http://127.0.0.1:1 is unavalable! Error: "},
        {"no code of the service", "moon", true, "Wrong photon region! JSON: {\"region\":\"moon\"}"},
        {"a region the service lacks", "jp", true, "Photon region jp disabled in settings!"},
        {"a reply of any length", std::string(300, 'm'), true,
         "Wrong photon region! JSON: {\"region\":\"" + std::string(245, 'm') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        engine::testing::LogCapture log;
        // Europe's 20 would beat Asia's 300 if its server's region were accepted, so a wrongly
        // accepted reply would move the recommendation. Jp is left out of the list on purpose for
        // the third case.
        w.rooms.SetRegions({{RegionCode::Eu, 20}, {RegionCode::Asia, 300}});
        w.Serve(WorldRegion::Europe, c.europeRoomRegion);
        // Replaces the address Serve has just registered with one at which no game server was
        // started.
        if (!c.europeReachable)
            Http::Manager::SetRegionAddress(WorldRegion::Europe, "http://127.0.0.1:1");
        w.Serve(WorldRegion::Asia, "asia");
        ServerChooser* chooser = w.MakeChooser();
        ASSERT_TRUE(w.TickUntil([&] {
            ChooseServerButton* asia = World::Entry(*chooser, WorldRegion::Asia);
            // Both conditions are needed, because the two servers answer independently and Asia
            // may be recommended before Europe's failure is logged.
            return asia && asia->IsRecommended() && log.Contains(c.logged);
        })) << log.Text();
        ChooseServerButton* europe = World::Entry(*chooser, WorldRegion::Europe);
        EXPECT_FALSE(europe->Region().has_value());
        EXPECT_EQ(europe->Ping(), ChooseServerButton::UnknownPing);
        EXPECT_EQ(World::IndicatorState(*europe), 0);
        EXPECT_EQ(World::IndicatorState(*World::Entry(*chooser, WorldRegion::Asia)), 3);
        // A missing region only rules out a ping and a recommendation; the click still chooses the
        // server.
        europe->OnClick();
        EXPECT_EQ(ServerChooser::CurrentServer()->region, WorldRegion::Europe) << "it can still be chosen";
    }
}

TEST_F(ServerChooserTest, TheDisplayedPingIsTheTruncatedAverageOfTheLastTenMeasurements) {
    rooms.SetRegions({{RegionCode::Asia, 95}});
    // Both servers name the same room region, so their entries share one measured code.
    Serve(WorldRegion::Europe, "asia");
    Serve(WorldRegion::Asia, "asia");
    ServerChooser* chooser = MakeChooser();
    ASSERT_TRUE(TickUntil([&] {
        ChooseServerButton* asia = Entry(*chooser, WorldRegion::Asia);
        return asia && asia->Region();
    }));
    // Stops the chooser's own ping rounds, so that only the values fed in below are added from
    // here on.
    chooser->gameObject()->SetActive(false);
    ChooseServerButton* asia = Entry(*chooser, WorldRegion::Asia);
    asia->gameObject()->SetActive(true);
    // Eleven values for a window of ten: the leading 1 drops out, and so does anything measured
    // earlier. The rest add up to 66, and 66 / 10 is cut from 6.6 to 6.
    const int cycles[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
    for (int ping : cycles) {
        asia->SetRegionPing(ping);
        asia->SetPing();
    }
    EXPECT_EQ(asia->Ping(), 6) << "the eleven cycles' last ten: 2..10 and 12, 6.6 truncated";
}

TEST_F(ServerChooserTest, ALaterPassOrAMissingWebPlatformKeepsTheChooserFromDeciding) {
    Serve(WorldRegion::Asia, "eu");
    // Makes the chooser's Awake return before it subscribes, so the event sent below finds no
    // handler in it.
    GameData::SetServerDataReceived(true);
    MakeChooser();
    t.Tick(5);
    Dispatcher::Send<EventId::AfterWebPlatformDefined>();
    t.Tick(5);
    EXPECT_FALSE(ServerChooser::CurrentServer().has_value()) << "the server data are already there";

    // The first chooser still exists but never subscribed, so only the second one can react from
    // here on.
    GameData::SetServerDataReceived(false);
    ServerChooser::webPlatformDefined = [] { return false; };
    MakeChooser();
    // Enough frames for the texts and the splash screen to be found, which leaves the platform as
    // the last open condition.
    t.Tick(30);
    EXPECT_FALSE(ServerChooser::CurrentServer().has_value()) << "waiting for the web platform";
    // Checked without a tick in between: the event's handler makes the choice before Send returns.
    Dispatcher::Send<EventId::AfterWebPlatformDefined>();
    EXPECT_EQ(ServerChooser::CurrentServer()->region, WorldRegion::Asia);
    EXPECT_EQ(listener->announced, 1);
}

}  // namespace
