/*
 * Runs whole clients frame by frame against a test server and checks what each run leaves behind:
 * log text, the requests the server received, the quit code and the state of the game's classes.
 * TestClients owns the clients and the server; Add makes a client, and the lockstep from Clients()
 * advances the frames until a condition holds or a frame limit is reached. Where two clients live
 * side by side, their values are read inside lockstep.As, which picks the client. The log capture
 * is declared before the clients, so that it outlives them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/base/Delegate.h"
#include "engine/di/Context.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "game/app/ClientRoot.h"
#include "players/HeadlessPlayer.h"
#include "game/app/ProjectInstaller.h"
#include "game/app/TestClients.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/Hook.h"
#include "game/data/GameData.h"
#include "game/data/Layer.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/net/loading/ServerChooser.h"
#include "game/services/Loading.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/WaitingIndicator.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;

// A limit and not a duration: a wait ends as soon as its condition holds, and only a run that gets
// stuck uses up all the frames. It serves both for waiting on the completed road and for waiting
// on the quit request.
constexpr int kRoadFrames = 600;

using deepreign::testing::UnexpectedErrors;

// Direct children only, in sibling order. The test below reads the order in which the services
// were made from it, so the names must not be sorted here.
std::vector<std::string> ChildNames(const engine::GameObject& object) {
    std::vector<std::string> names;
    for (int i = 0; i < object.transform()->childCount(); ++i)
        names.push_back(object.transform()->GetChild(i)->gameObject()->name());
    return names;
}

TEST(ClientRootTest, TheProjectContextMakesTheServicesInOrderAndConnectsEveryHook) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    // One frame is enough: all that is checked below must be in place right after it, long before
    // the player has finished the road.
    ASSERT_TRUE(clients.Clients().Tick());

    ASSERT_TRUE(engine::di::ProjectContext::HasInstance());
    const engine::GameObject& project = *engine::di::ProjectContext::Instance().gameObject();
    EXPECT_EQ(project.scene()->name(), "DontDestroyOnLoad");
    // The whole order is the project installer's test; these are the ones the road needs first.
    std::vector<std::string> first;
    // Children with other names are passed over, so a new service does not disturb this test,
    // while one of the four that is lacking, doubled or out of order does.
    for (const std::string& name : ChildNames(project)) {
        if (name == "LoggersInstaller(Clone)" || name == "Dispatcher(Clone)" || name == "Localizer" ||
            name == "HTTP Manager")
            first.push_back(name);
    }
    EXPECT_EQ(first, (std::vector<std::string>{"LoggersInstaller(Clone)", "Dispatcher(Clone)", "Localizer",
                                               "HTTP Manager"}));
    EXPECT_NE(Dispatcher::Instance(), nullptr);
    EXPECT_NE(Localizer::Instance(), nullptr);
    EXPECT_NE(Http::Manager::Instance(), nullptr);
    EXPECT_GE(engine::LayerMask::NameToLayer(Halvo::Constants::Layer::PLAYER), 0) << "the project's layers";

    // Goes through the registered hooks instead of a list kept here, so a hook added later without
    // being connected fails the test under its own name.
    for (const core::HookBase* hook : core::HookBase::All())
        EXPECT_TRUE(hook->Connected()) << hook->Name() << " is not connected";
    // The loop above sees only the state after the frame. This catches a hook that was called too
    // early, before the installer had connected it.
    EXPECT_FALSE(log.Contains(LogType::Error, "was called but nothing is connected"));
}

// The complete run of a new player with default options. The end of the road asks the application
// to quit with code 0, but the client is still there afterwards, so its scene, profile and room
// settings can be read.
TEST(ClientRootTest, AFreshPlayerAcceptsTheLicenceAgreementOnTheWayToTheHangar) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();

    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_TRUE(log.Contains("Summary: server time ")) << log.Text();
    EXPECT_TRUE(log.Contains("Load localization for English")) << "the server's text override was fetched";
    EXPECT_EQ(Localizer::GetText("lblTeamMode"), "Team battle\n(two sides)");
    std::vector<std::string> paths;
    for (const auto& request : clients.Server().Received())
        paths.push_back(request.path);
    // A new player is asked for a name on the way: the page reports the submit while the server takes the
    // name, and the hangar's start reports the score, loads the friends and saves the achievements once the
    // game service has answered (the five may arrive in any order), and the closed step is saved. The chat
    // loads its rooms when the hangar is ready and again as it chooses its first page, in between, and the
    // platoons' list is asked for when the hangar is ready.
    const auto chatLoads = std::erase(paths, std::string("/chat/load/messages"));
    // The number of chat loads is left open, as it depends on how the hangar and the chat page
    // come up; one at least has to be there.
    EXPECT_GE(chatLoads, 1U);
    // std::erase removes every match and returns how many there were. The check thus demands
    // exactly one request and at the same time takes its path, whose place in the order varies,
    // out of the list compared below.
    EXPECT_EQ(std::erase(paths, std::string("/platoons/get/list")), 1U);
    // The install's attribution is reported once, whenever the attribution service answers.
    EXPECT_EQ(std::erase(paths, std::string("/appsflyer/conversion")), 1U);
    // Has to be fatal and come before the sort, which reaches to begin() + 8 and would run past
    // the end of a shorter list.
    ASSERT_EQ(paths.size(), 9U) << ::testing::PrintToString(paths);
    // Sorts only positions 3 to 7, the five requests that may arrive in any order, so that one
    // expected list fits every run. In it '/player/changeNickName' comes before '/player/log' and
    // '/player/save', and the two '/statistics/' paths follow. The first three requests and the
    // last keep their places and are compared in their true order.
    std::sort(paths.begin() + 3, paths.begin() + 8);
    EXPECT_EQ(paths, (std::vector<std::string>{"/options/load", "/player/save", "/player/eula/accept",
                                               "/player/changeNickName", "/player/log", "/player/save",
                                               "/statistics/friends",
                                               "/statistics/setScore", "/player/save"}));
    EXPECT_TRUE(ProfileInfo::EULA);
    EXPECT_EQ(ProfileInfo::launchesCount, 1) << "the launch is counted after the first save";
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "scnh_dr_standart");
    EXPECT_NE(HangarController::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[PatternStorage] Loaded 5 patterns"));
    EXPECT_TRUE(log.Contains("SpecialObject_SignalLamp(Clone) attached.")) << "the podium ship's own lamp";
    EXPECT_FALSE(log.Contains("SpecialObject_NewYearLantern")) << "the options say it is not the new year";
    EXPECT_TRUE(log.Contains("Summary: ")) << "logged in the hangar";
    EXPECT_TRUE(log.Contains("The player chooses the region Europe"))
        << "the recommended server of the window";
    ASSERT_NE(Dispatcher::RoomClient(), nullptr);
    EXPECT_EQ(Dispatcher::RoomClient()->PreferredRegion(), engine::rooms::RegionCode::Eu)
        << "the room service's settings in the options";
    EXPECT_EQ(Dispatcher::RoomClient()->Protocol(), engine::rooms::ConnectionProtocol::Udp);
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

// Two clients, one after the other, that share only the preferences file. The inner scope ends the
// first one completely before the second is made, so nothing in memory can carry the region over.
TEST(ClientRootTest, TheRegionWindowTakesTheNamedRegionAndASecondRunWithTheSameSettingsIsNotAsked) {
    // Declared outside the inner scope, so that the folder is still there for the second run.
    engine::testing::TempFolder kept("client-settings");
    const std::string settings = (kept.path() / "prefs.json").string();
    {
        LogCapture log;
        deepreign::testing::TestClients clients;
        deepreign::ClientOptions options;
        options.script.region = "asia";
        clients.Add(options);
        // Set after the client exists and before its first frame, so that what the road stores
        // goes to the shared file.
        engine::PlayerPrefs::SetFilePath(settings);
        ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
            << log.Text();
        EXPECT_TRUE(log.Contains("The player chooses the region Asia")) << log.Text();
        EXPECT_EQ(Halvo::Loading::ServerChooser::CurrentServer()->region, WorldRegion::Asia);
        EXPECT_EQ(Http::Manager::Region(), WorldRegion::Asia);
        EXPECT_EQ(ProfileInfo::serverRegionName(), "Asia") << "the device id is kept per region";
        EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
        // As the program does at its end.
        engine::PlayerPrefs::Save();
    }
    LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    engine::PlayerPrefs::SetFilePath(settings);
    // The first run had nothing to read, but here the file already holds settings: naming the path
    // is followed by a reload, before the first frame can ask for the region.
    engine::PlayerPrefs::Reload();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    // A player with default options and no settings takes Europe, as the fresh player's test
    // shows. Asia without a choice in the log can therefore only come from the kept file.
    EXPECT_FALSE(log.Contains("The player chooses the region")) << log.Text();
    EXPECT_TRUE(log.Contains("Server choosed: Asia - http://")) << log.Text();
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

// The fresh player (5000 silver, level 1) has ship 1 installed; ship 2 needs level 4. A ship the player cannot
// have is a step not done: the road fails, saying why.
TEST(ClientRootTest, APlayerAskedToBuyAShipGoesToTheShopAndReadsWhatItOffersBeforeTheSummary) {
    // Each row holds the ship asked for, a text the log must show and the exit code. The code also
    // stands for the rest of the outcome: 0 means a completed road without unexpected errors, 1 a
    // failed road with exactly one.
    const struct {
        int32_t ship;
        const char* seen;
        int exitCode;
    } cases[] = {
        {1, "Ship 1 is installed already", 0},
        {2, "--buy 2 was not done: the shop offers ship 2 neither for sale nor to install: locked, From level 4.",
         1},
        {99, "--buy 99 was not done: the vehicle shop offers no ship 99.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ship);
        LogCapture log;
        deepreign::testing::TestClients clients;
        deepreign::ClientOptions options;
        options.script.buyVehicle = c.ship;
        clients.Add(options);
        // Waits for the quit request and not for the completed road, which ships 2 and 99 never
        // reach; waiting for the road would run into the frame limit.
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
            << log.Text();
        EXPECT_EQ(clients.Root(0).RoadCompleted(), c.exitCode == 0);
        EXPECT_EQ(GUIPager::ActivePageName(), VehicleShop::PAGE_NAME) << "the shop button opened the shop";
        EXPECT_TRUE(log.Contains(c.seen)) << log.Text();
        EXPECT_LT(log.Text().find(c.seen), log.Text().find("Summary: ")) << "the summary comes last";
        EXPECT_EQ(ProfileInfo::InstalledVehicle(), 1);
        EXPECT_EQ(ProfileInfo::Silver(), 5000) << "nothing was bought";
        EXPECT_EQ(engine::Application::QuitExitCode(), c.exitCode);
        std::vector<std::string> paths;
        for (const auto& request : clients.Server().Received())
            paths.push_back(request.path);
        // Unchanged silver alone would not tell a purchase the server refused from one that was
        // never sent, so the requests are searched as well.
        EXPECT_EQ(std::count(paths.begin(), paths.end(), "/shop/buyTank"), 0);
        EXPECT_EQ(UnexpectedErrors(log), c.exitCode == 0 ? 0 : 1) << log.Text();
    }
}

// The fresh player is at level 1, where the battle button takes the first available map; a player of level 3
// (as the hangar starts) has maps 1 to 3 open and map 4 from level 5. A battle entered shows the player's
// ship and the road ends back in the hangar; a map the player does not get fails the road, saying why.
TEST(ClientRootTest, APlayerAskedForAMapTakesItsCardIntoBattleOrReadsWhyNot) {
    // The rows give the map asked for, whether the player is raised in the hangar first, a text
    // the log must show and the map of the battle entered. Only the second row names a battle; the
    // other three expect the road to fail.
    const struct {
        const char* map;
        bool levelThree;
        const char* seen;
        const char* battle;
    } cases[] = {
        {"scnb_dr_map_03", false,
         "--map scnb_dr_map_03 was not done: the battle button takes the player straight into battle on "
         "'scnb_dr_map_01'.",
         ""},
        {"scnb_dr_map_02", true,
         "The player chooses the map 'scnb_dr_map_02' (Straits): fuel needed 1, fuel 10.0", "scnb_dr_map_02"},
        {"scnb_dr_map_04", true,
         "--map scnb_dr_map_04 was not done: the map takes the player nowhere: locked, From level 5.", ""},
        {"scnb_dr_map_99", true,
         "--map scnb_dr_map_99 was not done: the map selection offers no map 'scnb_dr_map_99'.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        LogCapture log;
        // The name step is another test's: these players have entered theirs.
        deepreign::testing::TestClients clients(R"({"NickEntered": true})");
        engine::testing::TempFolder pictures("map-pictures");
        deepreign::ClientOptions options;
        options.script.map = c.map;
        options.script.battleSeconds = 1;
        // A second in the new player's training battle too, as on the command line.
        options.script.battleSecondsAsked = true;
        // Pictures take their time: one run shows the page is pictured.
        const bool pictured = std::string_view(c.map) == "scnb_dr_map_02";
        // Without a folder the client makes no picture components, so the other cases run without
        // them.
        if (pictured)
            options.screenshots = pictures.path().string();
        clients.Add(options);
        auto& lockstep = clients.Clients();
        if (c.levelThree) {
            // The wait ends in the frame where the hangar appears, which is the moment to raise
            // the player: the profile is loaded by then, and the map is not chosen yet.
            ASSERT_TRUE(lockstep.TickUntil(
                [&] { return lockstep.As(0, [] { return HangarController::Instance() != nullptr; }); },
                kRoadFrames));
            // Raised here and not on the server, which would refuse its level-up awards.
            lockstep.As(0, [] {
                // 1000 experience makes the player level 3 here: enough for map 2, while map 4
                // still answers that it opens from level 5.
                ProfileInfo::SetExperience(1000);
                // Marks the level just reached as already awarded, so the raise leaves no level-up
                // award for the client to claim.
                ProfileInfo::lastLevelUpAward = ProfileInfo::Level();
            });
        }
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
            << log.Text();
        // The expectations below all follow from this: a battle entered means a completed road,
        // exit code 0 and no unexpected error, and a battle not entered means a failed road, exit
        // code 1 and one error.
        const bool entered = *c.battle != '\0';
        EXPECT_EQ(clients.Root(0).RoadCompleted(), entered);
        EXPECT_TRUE(log.Contains(c.seen)) << log.Text();
        EXPECT_EQ(log.Contains(std::string("The player goes into battle on '") + c.battle + "'."), entered)
            << log.Text();
        if (entered) {
            EXPECT_TRUE(log.Contains("The player's ship Vehicle_1001 is in the battle on '" +
                                     std::string(c.battle) + "'."))
                << log.Text();
            EXPECT_TRUE(log.Contains("The player is back in the hangar 'scnh_dr_standart'.")) << log.Text();
        }
        EXPECT_LT(log.Text().find(c.seen), log.Text().find("Summary: ")) << "the summary comes last";
        EXPECT_EQ(engine::Application::QuitExitCode(), entered ? 0 : 1);
        EXPECT_EQ(UnexpectedErrors(log), entered ? 0 : 1) << log.Text();
        if (pictured) {
            const std::string text = log.Text();
            // The inner search finds the arrival in the hangar and the outer one the first picture
            // after it, so a picture of an earlier page cannot stand in for that of the map
            // selection.
            const std::size_t opened = text.find(" taken!", text.find("The player is in the hangar"));
            EXPECT_LT(opened, text.find("The player chooses the map")) << "the map selection is pictured";
        }
    }
}

// Declining counts as a road gone to its end and not as a failure: the exit code is 0 and
// RoadCompleted is true, although the player never sees the hangar.
TEST(ClientRootTest, DecliningTheLicenceAgreementLeavesTheClientAsThePlayerChose) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::ClientOptions options;
    options.script.acceptEula = false;
    clients.Add(options);
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
        << log.Text();
    // Runs on for a few frames after the quit request, so that a summary or a request coming late
    // would still be caught below.
    clients.Clients().Tick(3);

    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
    EXPECT_TRUE(clients.Root(0).RoadCompleted());
    EXPECT_STREQ(clients.Root(0).Whereabouts().c_str(), "declined the licence agreement");
    EXPECT_FALSE(log.Contains("Summary: "));
    for (const auto& request : clients.Server().Received())
        EXPECT_NE(request.path, "/player/eula/accept");
    EXPECT_EQ(HangarController::Instance(), nullptr);
}

TEST(ClientRootTest, TheLanguageFollowsThePlatformsLocaleWhereThereIsOne) {
    // A code need not lead to a language of the same name: 'uk' is expected to give Russian, and
    // 'nl' falls back to English.
    const struct {
        const char* language;
        Localizer::LocalizationLanguage expected;
    } cases[] = {
        {"uk", Localizer::LocalizationLanguage::Russian},
        {"es", Localizer::LocalizationLanguage::Spanish},
        {"nl", Localizer::LocalizationLanguage::English},
        {"", Localizer::LocalizationLanguage::English},
    };
    for (const auto& c : cases) {
        LogCapture log;
        deepreign::testing::TestClients clients;
        // The locale is set through the callback given to Add, so that it is in place before the
        // first tick; after that single tick the language is already expected to be chosen.
        clients.Add({}, [&] {
            engine::sdk::AndroidBridge::SetPackageName("com.deepreign.test");
            engine::sdk::AndroidBridge::SetDefaultLocale(c.language, "XX");
        });
        // The language is settled during start-up, so there is no need to walk the whole road for
        // each case.
        ASSERT_TRUE(clients.Clients().Tick());
        EXPECT_EQ(Localizer::Language(), c.expected) << c.language;
        EXPECT_EQ(log.Contains("Can`t get default language: "), *c.language == '\0') << c.language;
    }
}

TEST(ClientRootTest, EveryRequestNamesTheProgramsVersionWhichTheLoadingSceneAlsoHolds) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    const std::string version = engine::Application::version();
    // With an empty version the loop below would search for a field without a value and prove
    // nothing.
    ASSERT_FALSE(version.empty());
    // The '&' on both sides pins the whole value: if the version were 1.2, a body with
    // 'version=1.23' would not match. It also means that the version must stand between two other
    // fields, neither first nor last in the body.
    for (const auto& request : clients.Server().Received())
        EXPECT_NE(request.body.find("&version=" + version + "&"), std::string::npos) << request.body;
    ASSERT_NE(GameData::Instance(), nullptr);
    EXPECT_EQ(GameData::Instance()->playerBundleVersion, version)
        << "off the device, the version comes from the scene";
}

TEST(ClientRootTest, AfterACriticalErrorNothingMoreIsSavedAndNoSummaryIsLogged) {
    LogCapture log;
    // A device clock ahead of the server's time fails the clock check at the end of start-up.
    struct DeviceClock {
        // Reads the hook when the object is made, before the false clock replaces it. The
        // destructor puts it back however the test ends, even when a failed ASSERT returns early,
        // so the false time cannot leak into later tests. As the object is declared before the
        // clients it is destroyed after them, and no client sees the clock change back.
        core::Hook<core::DateTime()>::Function kept = GameData::deviceUtcNow.Get();
        ~DeviceClock() { GameData::deviceUtcNow = kept; }
    } deviceClock;
    // The year 3000 is far ahead of whatever time the server reports. It is set before Add, since
    // the check belongs to the client's start-up.
    GameData::deviceUtcNow = [] { return core::DateTime(3000, 1, 1); };
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
        << log.Text();
    // Gives a save or a summary that came after the quit request some frames to show up.
    clients.Clients().Tick(3);

    EXPECT_EQ(engine::Application::QuitExitCode(), MessageBox::CRITICAL_EXIT_CODE);
    EXPECT_TRUE(log.Contains("Message Box: The game server's time could not be read")) << log.Text();
    EXPECT_FALSE(log.Contains("Summary: "));
    EXPECT_FALSE(clients.Root(0).RoadCompleted());
    std::vector<std::string> paths;
    for (const auto& request : clients.Server().Received())
        paths.push_back(request.path);
    // Compares the whole list, so any further request fails the test, not only a save: the options
    // are loaded, the clock check fails on them, and the client then stays silent.
    EXPECT_EQ(paths, std::vector<std::string>{"/options/load"})
        << "no profile save follows the critical error";
}

// Provokes the same critical message with a false clock, but with the splash screen and its
// spinner already up, as they could be when start-up fails.
TEST(ClientRootTest, TheSplashAndItsSpinnerMakeWayForACriticalMessage) {
    LogCapture log;
    struct DeviceClock {
        // Kept and restored as in the test above, for the same reasons.
        core::Hook<core::DateTime()>::Function kept = GameData::deviceUtcNow.Get();
        ~DeviceClock() { GameData::deviceUtcNow = kept; }
    } deviceClock;
    GameData::deviceUtcNow = [] { return core::DateTime(3000, 1, 1); };
    deepreign::testing::TestClients clients;
    clients.Add();
    // Put up by hand before the first frame. The instance is expected straight after this call, so
    // the splash registers itself while it is being instantiated and needs no tick.
    engine::Instantiate(engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Common/SplashDR"));
    ASSERT_NE(HalvoSplashScreen::Instance(), nullptr);
    HalvoSplashScreen::SetActive(true, false);
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    // Makes sure that the spinner is on beforehand; otherwise finding it off at the end would say
    // nothing.
    ASSERT_TRUE(HalvoSplashScreen::GetWaitingIndicator()->IsShowed());
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, kRoadFrames))
        << log.Text();

    EXPECT_TRUE(log.Contains("Message Box: The game server's time could not be read")) << log.Text();
    EXPECT_FALSE(HalvoSplashScreen::IsShowed()) << "the message is not covered";
    EXPECT_FALSE(HalvoSplashScreen::GetWaitingIndicator()->IsShowed());
    // The message provoked here is not counted as an unexpected error, so the count still has to
    // be 0.
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

// Counts the events a client's bus delivers to it, with the payload's first value.
class Listener : public engine::Script {
public:
    // Holds one entry for each delivery in order of arrival, so comparing it with {7} checks the
    // value and also that the event came exactly once.
    std::vector<int> values;
    void Awake() override {
        // Subscribes with the bus of the client that is current when the component is added, which
        // is why the test creates each listener inside lockstep.As.
        Dispatcher::Subscribe<EventId::TankKilled>(engine::MakeDelegate(this, &Listener::OnKilled));
    }
    void OnDestroy() override {
        // Has to name the same object and method as in Awake. A subscription left behind would let
        // the bus call a listener that no longer exists.
        Dispatcher::Unsubscribe<EventId::TankKilled>(engine::MakeDelegate(this, &Listener::OnKilled));
    }
    void OnKilled(EventInfo_III& info) { values.push_back(info.int1); }
};

// First shows that static profile data is separate for each client, then that an event sent by one
// reaches the other. The room is the only link between them, so both have to be in it before
// anything is sent.
TEST(ClientRootTest, TwoClientsInOneProcessKeepTheirOwnProfilesAndMeetThroughTheRoom) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    const std::size_t first = clients.Add();
    const std::size_t second = clients.Add();
    auto done = [&] { return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted(); };
    ASSERT_TRUE(lockstep.TickUntil(done, kRoadFrames)) << log.Text();

    const auto firstId = lockstep.As(first, [] { return ProfileInfo::profileId.live(); });
    const auto secondId = lockstep.As(second, [] { return ProfileInfo::profileId.live(); });
    EXPECT_NE(firstId, secondId) << "each device has its own player";
    EXPECT_NE(lockstep.As(first, [] { return ProfileInfo::AppGuid(); }),
              lockstep.As(second, [] { return ProfileInfo::AppGuid(); }));
    // Changed in the first client only. Reading 25 there and 0 in the second shows that the same
    // static name stands for a separate value in each client.
    lockstep.As(first, [] { ProfileInfo::gold = 25; });
    EXPECT_EQ(lockstep.As(first, [] { return ProfileInfo::Gold(); }), 25);
    EXPECT_EQ(lockstep.As(second, [] { return ProfileInfo::Gold(); }), 0);

    // Both ask for the same room name, so whoever comes first creates the room and the other joins
    // it.
    for (std::size_t client : {first, second})
        lockstep.As(client, [&] { ASSERT_TRUE(clients.Room(client).JoinOrCreateRoom("battle")); });
    // Joining takes some frames. An event sent before both clients are in the room could miss the
    // second one.
    ASSERT_TRUE(lockstep.Tick(3));
    // Indexed with the values Add returned, which are 0 and 1 for the first two clients.
    Listener* heard[2];
    for (std::size_t client : {first, second})
        heard[client] = lockstep.As(
            client, [] { return engine::GameObject::Create("Listener")->AddComponent<Listener>(); });
    // Of the three values sent, the listeners keep only the first, 7. The listeners were created
    // before this, since an event is not repeated for those who subscribe later.
    lockstep.As(first, [] {
        EventInfo_III info(7, 8, 9);
        Dispatcher::Send<EventId::TankKilled>(info, Dispatcher::EventTargetType::ToAll);
    });
    // The frames let the event travel through the room. The sender's list is read only after them,
    // so an echo coming back from the room would show up there as a second 7.
    ASSERT_TRUE(lockstep.Tick(3));
    EXPECT_EQ(heard[first]->values, std::vector<int>{7}) << "the sender's own handlers run once, locally";
    EXPECT_EQ(heard[second]->values, std::vector<int>{7})
        << "the other client's handlers hear it through the room";
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
