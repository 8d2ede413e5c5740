/*
 * Starts a real project context on the test engine and checks what the installer left in its
 * container. A table of rows, kept in binding order, drives the main test: it compares the objects
 * present at the start, then resolves each row and looks at the instance and its object. The other
 * tests cover the update window, the results of the factories, and the matchmakers given to map
 * cards injected through a scene container. Whether the update window's prefab exists is found out
 * once per test, and the expectations follow from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Factory.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/app/ProjectInstaller.h"
#include "game/appearance/AppearanceManager.h"
#include "game/appearance/CrewManager.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/chat/HelpCallController.h"
#include "game/chat/Platoon.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/GameData.h"
#include "game/data/LeaguesSettings.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HelpCallMapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/services/CrashlyticsInit.h"
#include "game/services/StorePurchases.h"
#include "game/services/DownloadNewerVersion.h"
#include "game/social/FriendsManager.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/Localizer.h"

namespace {

using engine::di::Container;
using HV::DI::ProjectInstaller;

// Lists direct children in sibling order. For objects added one after another under one parent
// this is the order of their making, which the start-up test relies on.
std::vector<std::string> ChildNames(const engine::GameObject& object) {
    std::vector<std::string> names;
    for (int i = 0; i < object.transform()->childCount(); ++i)
        names.push_back(object.transform()->GetChild(i)->gameObject()->name());
    return names;
}

bool HasChild(const engine::GameObject& object, const std::string& name) {
    const auto names = ChildNames(object);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One binding of the project context: what resolving it gives, and the object it makes (none for a
// plain object, an instance or a factory).
struct Row {
    // Only used to name the row in failure messages.
    const char* bound;
    // Objects made from a prefab carry the suffix "(Clone)", while those made new keep the plain
    // name given in the binding.
    const char* object;
    // True when the service is made as the context starts, false when it waits for the first
    // request.
    bool eager;
    // The pointer is only checked for null and compared with another from the same row, so its
    // type can be dropped.
    std::function<const void*(Container&)> resolve;
};

// Wraps the typed Resolve in one common signature, which lets services of unrelated types share a
// table.
template <class T>
std::function<const void*(Container&)> Resolves() {
    return [](Container& c) -> const void* { return c.Resolve<T>(); };
}

// The rows must stay in the order of InstallBindings, since the names of the eager ones are
// compared as a list. The service settings have no row: they are a root object and never show
// among the project context's children.
std::vector<Row> ProjectBindings(bool updateWindow) {
    using LevelFactory = AssetBundles::AssetBundleManager::LoadLevelOperationFactory;
    std::vector<Row> rows{
        {"Dispatcher", "Dispatcher(Clone)", true, Resolves<Dispatcher>()},
        {"Localizer", "Localizer", true, Resolves<Localizer>()},
        {"scene-load operation factory", nullptr, false, Resolves<LevelFactory>()},
        {"AssetBundleManager", "AssetBundleManager", false, Resolves<AssetBundles::AssetBundleManager>()},
        {"platoon factory", nullptr, false,
         Resolves<engine::di::Factory<HV::Platoons::Models::Platoon, const JsonPrefs&>>()},
        {"PlatoonsController", "PlatoonsController", true, Resolves<HV::Platoons::PlatoonsController>()},
        {"Http.Manager", ProjectInstaller::HTTP_MANAGER_NAME, true, Resolves<Http::Manager>()},
        {"request factory", nullptr, false, Resolves<engine::di::Factory<Http::Request, std::string>>()},
        {"response factory", nullptr, false, Resolves<engine::di::Factory<Http::Response, Http::Request&>>()},
        {"StorePurchases", "StorePurchases", true, Resolves<StorePurchases>()},
        {"league settings", nullptr, false, Resolves<HV::Models::Leagues::Settings>()},
        {"CrashlyticsInit", "CrashlyticsInit", true, Resolves<CrashlyticsInit>()},
        {"TutorialsController", "TutorialsController(Clone)", true, Resolves<TutorialsController>()},
    };
    // The window is bound between the tutorials and the metrics wrapper, so its optional row is
    // added before the rest of the table.
    if (updateWindow)
        rows.push_back(
            {"DownloadNewerVersion", "UpdateGameDR(Clone)", true, Resolves<DownloadNewerVersion>()});
    const std::vector<Row> rest{
        {"AppMetricaWrapper", "AppMetricaWrapper(Clone)", true, Resolves<HVAppMetrica::AppMetricaWrapper>()},
        {"AppearanceManager", "AppearanceManager", true, Resolves<AppearanceManager>()},
        {"BroadcastMessenger", nullptr, false, Resolves<HV::Broadcast::BroadcastMessenger>()},
        {"BonusForPurchaseOptions", nullptr, false, Resolves<BonusForPurchaseOptions>()},
        {"HelpCallController", nullptr, true, Resolves<HV::HelpCall::HelpCallController>()},
        {"FriendsManager", "FriendsManager", false, Resolves<FriendsManager>()},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

class ProjectInstallerTest : public ::testing::Test {
protected:
    // Members are built in the order written: the engine must run before the template lookup
    // below, and the log must be capturing before a test starts the project context.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    const bool updateWindow =
        engine::Resources::LoadTemplate(ProjectInstaller::UpdateWindowPath()) != nullptr;

    engine::di::ProjectContext& Project() { return engine::di::ProjectContext::Instance(); }
};

// The eager services are made when the context starts, in the table's order, each on its own object under
// the project context; the others only when first asked for.
TEST_F(ProjectInstallerTest, TheEagerServicesAreMadeAtTheStartInOrderAndTheOthersWhenFirstAsked) {
    const engine::GameObject& project = *Project().gameObject();
    Container& c = *Project().container();
    const auto rows = ProjectBindings(updateWindow);

    // The loggers come from an installer prefab of their own and have no row, but their object is
    // the first child.
    std::vector<std::string> made{"LoggersInstaller(Clone)"};
    for (const Row& row : rows) {
        if (row.eager && row.object)
            made.push_back(row.object);
    }
    // Comparing whole lists catches a missing object, an extra one and a wrong order alike. It has
    // to come before the first resolve, which would add the lazy objects.
    EXPECT_EQ(ChildNames(project), made);
    // A lazy object made too early already breaks the list above; this loop names the row to
    // blame.
    for (const Row& row : rows) {
        if (!row.eager && row.object) {
            EXPECT_FALSE(HasChild(project, row.object)) << row.bound << " is made before it is asked for";
        }
    }

    for (const Row& row : rows) {
        // Resolving twice and comparing the pointers shows that the container keeps one instance.
        // For the lazy rows the first call is also what makes the object looked for below.
        const void* first = row.resolve(c);
        EXPECT_NE(first, nullptr) << row.bound;
        EXPECT_EQ(row.resolve(c), first) << row.bound << " is one instance";
        if (row.object) {
            EXPECT_TRUE(HasChild(project, row.object)) << row.bound;
        }
    }
    // Equal addresses prove that the container gives out the live objects and not copies of them.
    EXPECT_EQ(c.Resolve<HV::Broadcast::BroadcastMessenger>(), &ProfileInfo::broadcastMessenger.live());
    EXPECT_EQ(c.Resolve<BonusForPurchaseOptions>(), &GameData::bonusForPurchaseOptions.live());
    EXPECT_EQ(c.Resolve<AssetBundles::AssetBundleManager>(), AssetBundles::AssetBundleManager::Instance());
    EXPECT_FALSE(c.HasBinding<CrewManager>()) << "crews are another title's";
    // Filtering by prefix keeps the installer's "Not found" error for an absent update window from
    // failing this test, as that message has neither prefix.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Container:")) << log.Text();
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Installer:")) << log.Text();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0) << log.Text();
}

TEST_F(ProjectInstallerTest, AMissingUpdateWindowIsReportedAndLeftUnbound) {
    Container& c = *Project().container();
    // Both outcomes are valid and depend on the resources at hand: with the prefab the window must
    // resolve without a complaint, and without it the type must be unbound and the error logged.
    if (updateWindow) {
        EXPECT_NE(c.TryResolve<DownloadNewerVersion>(), nullptr);
        EXPECT_FALSE(log.Contains("Not found")) << log.Text();
        return;
    }
    EXPECT_FALSE(c.HasBinding<DownloadNewerVersion>());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "<color=yellow>Not found \"DeepReign/GUIPrefabs/Common/UpdateGameDR\" in "
                             "Resources</color>"))
        << log.Text();
}

TEST_F(ProjectInstallerTest, TheFactoriesBuildWhatTheirCallersAsk) {
    Container& c = *Project().container();

    // The factory is looked up by its full type, so the argument type must be spelled exactly as
    // in the binding, with the const reference.
    auto* platoons = c.Resolve<engine::di::Factory<HV::Platoons::Models::Platoon, const JsonPrefs&>>();
    ASSERT_NE(platoons, nullptr);
    const auto platoon =
        platoons->Create(JsonPrefs(R"({"id": 12, "roomLevel": 3, "mapName": "scnb_dr_map_02"})"));
    ASSERT_NE(platoon, nullptr);
    EXPECT_EQ(platoon->ID, 12);
    EXPECT_EQ(platoon->RoomLevel, 3);
    // The result is used without a null check because this map is known; only the id is missing.
    EXPECT_EQ(platoons->Create(JsonPrefs(R"({"mapName": "scnb_dr_map_01"})"))->ID, 0) << "missing keys read as 0";
    EXPECT_EQ(platoons->Create(JsonPrefs(R"({"id": 12, "mapName": "Harbour"})")), nullptr) << "no such map";

    // The server is set before the request is created, because the address is joined from both:
    // the base plus "/options/load".
    Http::Manager::SetCurrentServer("http://127.0.0.1:9");
    auto* requests = c.Resolve<engine::di::Factory<Http::Request, std::string>>();
    ASSERT_NE(requests, nullptr);
    const auto request = requests->Create("/options/load");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Url(), "http://127.0.0.1:9/options/load");
    auto* responses = c.Resolve<engine::di::Factory<Http::Response, Http::Request&>>();
    ASSERT_NE(responses, nullptr);
    // The factory takes the request by reference; the shared pointer above keeps it alive to the
    // end of the test.
    EXPECT_NE(responses->Create(*request), nullptr);

    auto* levels = c.Resolve<AssetBundles::AssetBundleManager::LoadLevelOperationFactory>();
    ASSERT_NE(levels, nullptr);
    EXPECT_NE(levels->Create("deepreign/scnh_dr_standart", "scnh_dr_standart", false, {}), nullptr);
    // The manager is made only when asked for, so it must be resolved before the log can show
    // whether its factory was there.
    auto* manager = c.Resolve<AssetBundles::AssetBundleManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(log.Contains("No scene-load operation factory"))
        << "the manager is injected with the factory";
}

// Cards are injected through a scene's container, as the hangar's context injects its page.
TEST_F(ProjectInstallerTest, EveryRandomBattleMapCardGetsANewRandomBattleMatchMaker) {
    // The scene container has no bindings of its own here, so the matchmakers the cards receive
    // come from the project container it was built on.
    Container scene(Project().sharedContainer());
    engine::GameObject* page = engine::GameObject::Create("MapSelection");
    std::vector<MapSelectorBase*> cards;
    // Takes a card of whichever kind and stores it through the common base, so that one loop can
    // check them all.
    auto add = [&](auto* card) {
        cards.push_back(card);
        return card;
    };
    add(engine::GameObject::Create("Harbour", page->transform())->AddComponent<MapSelector>());
    add(engine::GameObject::Create("Straits", page->transform())->AddComponent<MapSelector>());
    add(engine::GameObject::Create("Random", page->transform())->AddComponent<RandomMapSelectorItem>());
    // Kept out of `cards`, because this kind has no binding and is expected to end up with no
    // matchmaker.
    auto* counter =
        engine::GameObject::Create("Counter", page->transform())->AddComponent<PlayerCountMapSelector>();
    // Injecting the page reaches its children too, so the cards must already hang under it.
    scene.InjectGameObject(page);

    std::vector<const Matchmaking::IMatchMaker*> made;
    for (const MapSelectorBase* card : cards) {
        const Matchmaking::IMatchMaker* matchMaker = card->MatchMaker();
        ASSERT_NE(matchMaker, nullptr) << card->gameObject()->name();
        EXPECT_NE(dynamic_cast<const Matchmaking::MatchMaker*>(matchMaker), nullptr)
            << card->gameObject()->name();
        // Together with the cast above, this would also catch a help-call matchmaker that derives
        // from the ordinary one.
        EXPECT_EQ(dynamic_cast<const Matchmaking::HelpCallMatchMaker*>(matchMaker), nullptr);
        // The search runs before the matchmaker is added, so each is compared only with those of
        // earlier cards.
        EXPECT_EQ(std::find(made.begin(), made.end(), matchMaker), made.end()) << "a new one for every card";
        made.push_back(matchMaker);
    }
    EXPECT_EQ(counter->MatchMaker(), nullptr) << "only the bound kinds of card";
    EXPECT_EQ(scene.TryResolve<Matchmaking::IMatchMaker>(), nullptr) << "nor anyone else";
}

TEST_F(ProjectInstallerTest, EveryHelpCallMapCardGetsANewHelpCallMatchMaker) {
    Container scene(Project().sharedContainer());
    engine::GameObject* page = engine::GameObject::Create("MapSelection");
    auto* first = engine::GameObject::Create("Harbour", page->transform())->AddComponent<HelpCallMapSelector>();
    auto* second = engine::GameObject::Create("Straits", page->transform())->AddComponent<HelpCallMapSelector>();
    scene.InjectGameObject(page);

    // The cast gives null both for a missing matchmaker and for one of another kind, so the two
    // null checks below cover the kind as well.
    const auto* one = dynamic_cast<const Matchmaking::HelpCallMatchMaker*>(first->MatchMaker());
    const auto* other = dynamic_cast<const Matchmaking::HelpCallMatchMaker*>(second->MatchMaker());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(one, other);
}

}  // namespace
