/*
 * Fills the project context's container with the client's long-lived services: components from
 * prefabs or on new objects, factories, and instances that already exist elsewhere.
 * InstallBindings connects the hooks and loads the saved battle layout, then binds the services
 * one after another, handing the matchmakers and the update window to two helpers on the way. The
 * last argument of the component bindings separates services made at the start (true) from those
 * made when first asked for (false). Made objects hang under this installer's transform, except
 * the service settings, which get no parent.
 */
#include "game/app/ProjectInstaller.h"

#include <memory>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Factory.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/ClientWiring.h"
#include "game/appearance/AppearanceManager.h"
#include "game/appearance/CrewManager.h"
#include "game/battle/matchmaking/HelpCallMatchMaker.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/PlatoonMatchMaker.h"
#include "game/chat/HelpCallController.h"
#include "game/chat/Platoon.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/GameData.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HelpCallMapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/hangar/PlatoonMapSelectorItems.h"
#include "game/hud/BattleInterfaceAgent.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/data/ServiceSettings.h"
#include "game/services/CrashlyticsInit.h"
#include "game/services/DownloadNewerVersion.h"
#include "game/services/StorePurchases.h"
#include "game/social/FriendsManager.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(HV::DI::ProjectInstaller, "HV.DI.ProjectInstaller");

namespace HV::DI {

// The result differs by title, because both parts come from the current interface: "DeepReign"
// with the short name "DR" gives "DeepReign/GUIPrefabs/Common/UpdateGameDR".
std::string ProjectInstaller::UpdateWindowPath() {
    return std::string(engine::EnumName(GameData::CurInterface())) + "/GUIPrefabs/Common/UpdateGame" +
           GameData::InterfaceShortName();
}

// The order is the services' start-up order: each may use those bound before it. Services of subsystems
// still to come take their places in this order when they are built.
void ProjectInstaller::InstallBindings() {
    // Runs before the first binding, so that services made at the start already find the hooks
    // connected.
    deepreign::ConnectHooks();
    // The battle screen's saved layout is on the device alone; a battle before any hangar visit uses it too.
    ProfileInfo::battleInterfaceAgents = BattleInterfaceAgent::Load();
    engine::di::Container& c = container();
    InstallFromResource<LoggersInstaller>(LOGGERS_INSTALLER_PATH);
    BindComponentFromResource<Dispatcher>(DISPATCHER_PATH, transform(), true);
    BindComponentOnNewObject<Localizer>("Localizer", transform(), true);
    AssetBundles::AssetBundleManager::BindLoadLevelOperationFactory(c);
    BindComponentOnNewObject<AssetBundles::AssetBundleManager>("AssetBundleManager", transform(), false);
    // Create returns an empty optional for data it can't use, and the factory turns that into a
    // null pointer, so callers must check the result. An unknown map name gives null, while a
    // missing id still gives a platoon, with id 0.
    engine::di::BindFactory<Platoons::Models::Platoon, const JsonPrefs&>(
        c, [](engine::di::Container&, const JsonPrefs& dictionary) -> std::shared_ptr<Platoons::Models::Platoon> {
            std::optional<Platoons::Models::Platoon> platoon = Platoons::Models::Platoon::Create(dictionary);
            return platoon ? std::make_shared<Platoons::Models::Platoon>(std::move(*platoon)) : nullptr;
        });
    BindComponentOnNewObject<Platoons::PlatoonsController>("PlatoonsController", transform(), true);
    BindMatchMakers();
    BindComponentOnNewObject<Http::Manager>(HTTP_MANAGER_NAME, transform(), true);
    engine::di::BindFactory<Http::Request, std::string>(
        c, [](engine::di::Container&, std::string path) { return Http::Manager::CreateRequest(path); });
    // The logger is fetched at each Create call and not when the factory is bound, so binding it
    // here needs no logger yet.
    engine::di::BindFactory<Http::Response, Http::Request&>(
        c, [](engine::di::Container&, Http::Request& request) {
            return std::make_shared<Http::Response>(request, Http::Manager::Logger());
        });
    BindComponentOnNewObject<StorePurchases>("StorePurchases", transform(), true);
    // Binds the address of this installer's own field, so the installer must outlive everyone who
    // was given the settings.
    c.BindInstance(&leaguesSettings);
    BindComponentOnNewObject<CrashlyticsInit>("CrashlyticsInit", transform(), true);
    BindComponentFromResource<TutorialsController>(TUTORIALS_CONTROLLER_PATH, transform(), true);
    BindUpdateWindow();
    BindComponentFromResource<HVAppMetrica::AppMetricaWrapper>(APP_METRICA_WRAPPER_PATH, transform(), true);
    // The outside services' ids, the platform game service's currency events among them; a root object,
    // which outlives every scene.
    BindComponentFromResource<ServiceSettings>(SERVICE_SETTINGS_PATH, nullptr, true);
    // In the other titles the type has no binding at all, so code they share must not require a
    // crew manager.
    if (GameData::IsGame(Game::BeastQuarrels))
        BindComponentOnNewObject<CrewManager>("CrewManager", transform(), true);
    BindComponentOnNewObject<AppearanceManager>("AppearanceManager", transform(), true);
    // The container hands out the address of the live object itself, so whoever resolves it and
    // whoever reads the static field work on the same data.
    c.BindInstance(&ProfileInfo::broadcastMessenger.live());
    c.BindInstance(&GameData::bonusForPurchaseOptions.live());
    c.BindSingle<HelpCall::HelpCallController>();
    // A single binding would otherwise wait for its first request; this has the controller made at
    // the start. It is a plain object and adds no child under the project context.
    c.NonLazy<HelpCall::HelpCallController>();
    BindComponentOnNewObject<FriendsManager>("FriendsManager", transform(), false);
}

// Every map card gets a matchmaker of its own.
void ProjectInstaller::BindMatchMakers() {
    engine::di::Container& c = container();
    // These bindings are keyed by the class that receives the matchmaker. Resolving IMatchMaker
    // directly finds nothing, and a new kind of card stays without a matchmaker until it gets a
    // line here.
    c.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::MatchMaker,
                                    RandomMapSelectorItem>();
    c.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::MatchMaker, MapSelector>();
    c.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::PlatoonMatchMaker,
                                    PlatoonMapSelectorItem>();
    c.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::PlatoonMatchMaker,
                                    PlatoonCreationMapSelectorItem>();
    c.BindTransientWhenInjectedInto<Matchmaking::IMatchMaker, Matchmaking::HelpCallMatchMaker,
                                    HelpCallMapSelector>();
}

// Components that take the update window accept its absence.
void ProjectInstaller::BindUpdateWindow() {
    const std::string path = UpdateWindowPath();
    // The template is looked up first because a title may have no such window. The error is then
    // logged, the type stays unbound and InstallBindings carries on with the remaining services.
    if (!engine::Resources::LoadTemplate(path)) {
        engine::Debug::LogError("<color=yellow>Not found \"" + path + "\" in Resources</color>");
        return;
    }
    BindComponentFromResource<DownloadNewerVersion>(path, transform(), true);
}

}  // namespace HV::DI
