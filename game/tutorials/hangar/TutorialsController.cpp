/*
 * Picks the tutorial that is due from the profile's tutorial index and puts its steps into the
 * hangar, or takes a new player into the training battle. A profile load, the hangar's start or a
 * completed tutorial starts an Init run, which repeats ChooserPass for as long as a pass asks to
 * test again. A pass loads the holder template and leaves the choice to ChooseSteps; a finished
 * run hangs the groups under the controller and announces the tutorial. Purchase handlers mark
 * tutorials done outside these runs. Runs may overlap and share the profile's marks and
 * tutorialGroups, so a live group stops a second one.
 */
#include "game/tutorials/hangar/TutorialsController.h"

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/di/Context.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/object/Find.h"
#include "engine/object/Scene.h"
#include "engine/rooms/Value.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/ILogger.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/bundles/AssetBundleLoadOperation.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/tutorials/hangar/Tutorial.h"

ENGINE_REGISTER_COMPONENT(TutorialsController, "TutorialsController");

// Holds the bindings built by ExtraBindings(); they are reached through engine::Live, not through
// a static of this translation unit.
struct TutorialsController::State {
    GameManager::ExtraBindings extraBindings;
};

namespace {

constexpr core::InstanceSlot<TutorialsController> instance{};

using Untyped = Dispatcher::EventSubscribeHandler;
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
// All three lead to InitEventHandler. TutorialCompleted is among them so that finishing one
// tutorial starts the run that looks for the next.
constexpr EventId CHOOSER_EVENTS[] = {EventId::ProfileInfoLoadedFromServer, EventId::AfterHangarInit,
                                      EventId::TutorialCompleted};
constexpr int32_t AIR_TUTORIAL_CONSUMABLE = 9;

// One action for every entry into the training battle: the battle's container takes the random-battle
// matchmaker.
const GameManager::ExtraBindings& ExtraBindings() {
    // Built on the first call and kept, so both ways into the training battle, EnterBattleTutorial
    // and GoToFirstMap, pass the same action.
    GameManager::ExtraBindings& bindings = engine::Live<TutorialsController::State>().extraBindings;
    if (!bindings)
        bindings = [](engine::di::Container& container) {
            container.BindSingle<Matchmaking::IMatchMaker, Matchmaking::MatchMaker>();
        };
    return bindings;
}

// A tutorial with no entry in the profile's map counts as not done. The lookup uses find, so
// asking adds no entry.
bool Done(Tutorials tutorial) {
    const auto found = ProfileInfo::accomplishedTutorials->find(tutorial);
    return found != ProfileInfo::accomplishedTutorials->end() && found->second;
}

std::string NameOf(Tutorials tutorial) {
    return engine::EnumName(tutorial);
}

// The info is a local that ends with this call, so a handler has to copy the index out and not
// keep the pointer.
void SendTutorialEvent(EventId id, Tutorials tutorial) {
    EventInfo_I info(static_cast<int32_t>(tutorial));
    Dispatcher::Send(id, &info);
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

}  // namespace

TutorialsController* TutorialsController::Instance() {
    return instance;
}

// Takes the first started context of the active scene, passing over the project-wide one, which
// serves only as the fallback. HasInstance is asked before Instance, and the result is null when
// neither exists, so a caller must test it.
std::shared_ptr<engine::di::Container> TutorialsController::SceneDiContainer() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    for (engine::di::Context* context : engine::FindObjectsOfType<engine::di::Context>(true))
        if (context->started() && !dynamic_cast<engine::di::ProjectContext*>(context) &&
            context->gameObject()->scene() == active)
            return context->sharedContainer();
    if (engine::di::ProjectContext::HasInstance())
        return engine::di::ProjectContext::Instance().sharedContainer();
    return nullptr;
}

// The copy comes back switched off so that it can be completed before PlaceStepCopy activates it.
// Null means the prefab could not be instantiated.
engine::GameObject* TutorialsController::MakeStepCopy(engine::di::Container& container,
                                                      const engine::Template& prefab) {
    engine::GameObject* copy = engine::di::InstantiatePrefab(container, prefab, nullptr);
    if (copy)
        copy->SetActive(false);
    return copy;
}

// The parent is set before activation, so code that runs when the copy wakes already finds it in
// its final place. A null parent leaves it where it was made.
void TutorialsController::PlaceStepCopy(engine::GameObject& copy, engine::GameObject* parent) {
    if (parent)
        copy.transform()->SetParent(parent->transform(), true);
    copy.SetActive(true);
}

void TutorialsController::Fields(engine::FieldVisitor& f) {
    f("overrideTutorial", overrideTutorial);
    f("overridedTutorial", overridedTutorial);
}

void TutorialsController::Inject(engine::di::Container& container) {
    // The logger is optional: TryResolve may leave it empty, which is why each use tests it first.
    logger = container.TryResolve<HV::ILogger>("tutor");
}

// A refused second instance returns before subscribing, so events never reach it and only the
// holder of the slot starts runs.
void TutorialsController::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject,
                       "TutorialsController: a second instance destroys itself."))
        return;
    Subscribe(true);
}

// A refused second instance passes through here too, without having subscribed. The handlers are
// bound to this object, so removing them leaves those of the real instance in place.
void TutorialsController::OnDestroy() {
    Subscribe(false);
    instance.Release(this);
}

// Both branches must list the same events: one added only to the first would keep calling a
// destroyed controller. Handlers are bound afresh on every call, so unsubscribing relies on equal
// bindings matching. WentToBattle is missing from the first branch because ChooseSteps subscribes
// it later, at buyVehicle.
void TutorialsController::Subscribe(bool on) {
    const Untyped chooser = Untyped::Bind(this, &TutorialsController::InitEventHandler);
    const Untyped vehicleBought = Untyped::Bind(this, &TutorialsController::OnVehicleBought);
    if (on) {
        for (EventId id : CHOOSER_EVENTS)
            Dispatcher::Subscribe(id, chooser, PRIORITY);
        profileLoadSubscribed = true;
        Dispatcher::Subscribe<EventId::CamouflageBought, &TutorialsController::OnCamoBought>(this, PRIORITY);
        Dispatcher::Subscribe<EventId::ModuleBought, &TutorialsController::OnModuleBought>(this, PRIORITY);
        Dispatcher::Subscribe<EventId::ModuleReceived, &TutorialsController::OnModuleReceived>(this,
                                                                                               PRIORITY);
        Dispatcher::Subscribe(EventId::VehicleBought, vehicleBought, PRIORITY);
        Dispatcher::Subscribe<EventId::ConsumableBought, &TutorialsController::OnConsumableBought>(this,
                                                                                                   PRIORITY);
        Dispatcher::Subscribe<EventId::ProfileMoneyChange, &TutorialsController::OnMoneyChange>(this,
                                                                                                PRIORITY);
        Dispatcher::Subscribe<EventId::CrewUpgraded, &TutorialsController::OnCrewUpgraded>(this, PRIORITY);
        sceneChanged = engine::SceneManager::activeSceneChanged().Subscribe(
            engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(
                this, &TutorialsController::OnActiveSceneChanged));
        return;
    }
    for (EventId id : CHOOSER_EVENTS)
        Dispatcher::Unsubscribe(id, chooser);
    profileLoadSubscribed = false;
    Dispatcher::Unsubscribe<EventId::CamouflageBought, &TutorialsController::OnCamoBought>(this);
    Dispatcher::Unsubscribe<EventId::ModuleBought, &TutorialsController::OnModuleBought>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &TutorialsController::OnModuleReceived>(this);
    Dispatcher::Unsubscribe(EventId::VehicleBought, vehicleBought);
    // Only a run that reached buyVehicle has added this subscription, and buySuperWeapons drops it
    // again; the flag tells whether it is still held.
    if (wentToBattleSubscribed)
        Dispatcher::Unsubscribe(EventId::WentToBattle, vehicleBought);
    wentToBattleSubscribed = false;
    Dispatcher::Unsubscribe<EventId::ConsumableBought, &TutorialsController::OnConsumableBought>(this);
    Dispatcher::Unsubscribe<EventId::ProfileMoneyChange, &TutorialsController::OnMoneyChange>(this);
    Dispatcher::Unsubscribe<EventId::CrewUpgraded, &TutorialsController::OnCrewUpgraded>(this);
    sceneChanged.Disconnect();
}

void TutorialsController::InitEventHandler(EventId id, EventInfo*) {
    if (id == EventId::ProfileInfoLoadedFromServer) {
        // The override rewrites the loaded marks before anything reads them. With
        // overridedTutorial at goToBattle, index 2, entries 0 and 1 become done and 2 becomes not
        // done; later entries keep what the profile says.
        if (overrideTutorial) {
            for (int32_t below = 0; below < static_cast<int32_t>(overridedTutorial); ++below)
                ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(below)] = true;
            ProfileInfo::accomplishedTutorials[overridedTutorial] = false;
        }
        // Once the battle tutorial is done, a profile load starts no run; AfterHangarInit and
        // TutorialCompleted do that. The subscription is dropped as well, so later loads neither
        // come here nor apply the override again.
        if (Done(Tutorials::battleTutorial)) {
            if (logger)
                logger->Verbose(
                    "TutorialsController.InitEventHandler: battleTutorial is accomplished, returning");
            if (profileLoadSubscribed)
                Dispatcher::Unsubscribe(EventId::ProfileInfoLoadedFromServer,
                                        Untyped::Bind(this, &TutorialsController::InitEventHandler));
            profileLoadSubscribed = false;
            return;
        }
    }
    engine::Debug::Log(core::Format("{0}.{1}: Starting {2} coroutine on {3} event", std::string(ClassName),
                                    "InitEventHandler", "Init", engine::EnumName(id)));
    StartCoroutine(Init());
}

// A pass that finds the tutorial already done tests again with the next index, and one that waits for the
// camouflage steps to go away waits here: the chooser loops instead of nesting a fresh run per test.
engine::Routine TutorialsController::Init() {
    for (;;) {
        Pass outcome = Pass::End;
        Tutorials current{};
        co_yield ChooserPass(outcome, current);
        // Only Finish announces the tutorial; End leaves silently. TestAgain follows a mark or a
        // wait, so the next pass reads the index afresh. The instance test stops the loop if the
        // controller has gone in the meantime.
        if (outcome == Pass::Finish)
            FinishRun(current);
        if (outcome != Pass::TestAgain || !instance)
            co_return;
    }
}

// Overlapping runs each keep the index their pass read, whatever a later run reads meanwhile.
engine::Routine TutorialsController::ChooserPass(Pass& outcome, Tutorials& current) {
    // Both references point at locals of Init, which stay alive because Init is suspended while
    // the pass runs. End is the default, so every early return below closes the run without
    // FinishRun.
    outcome = Pass::End;
    closeLeaderboard();
    current = currentTutorial = static_cast<Tutorials>(ProfileInfo::TutorialIndex());
    if (logger)
        logger->Verbose("TutorialsController.Init scene: " + ActiveSceneName());
    engine::Debug::Log(
        core::Format("{0}.{1} {2}: {3}", std::string(ClassName), "Init", "currentTutorial", NameOf(current)));
    if (ProfileInfo::AllTutorialsCompleted()) {
        engine::Debug::Log(
            "TutorialsController.Init AllTutorialsCompleted: destroying TutorialsController and quitting.");
        Destroy(gameObject());
        co_return;
    }
    // Away from the hangar scene only the battle tutorial may go on, since the other steps belong
    // to the hangar.
    if (current != Tutorials::battleTutorial && !GameData::IsHangarScene())
        co_return;
    const std::string holderName = engine::EnumName(Tutorial::TutorPrefab::TutorialHolder);
    auto operation = AssetBundles::AssetBundleManager::LoadAssetAsync(
        HelpTools::GameBundle(Tutorial::BUNDLE_NAME), holderName, engine::AssetType::Of<engine::Template>());
    if (!operation) {
        engine::Debug::LogError("TutorialsController: can't create 'TutorialHolder' asset loading operation");
        co_return;
    }
    co_yield operation->Wait();
    // Tested before the holder is fetched: the training battle needs no steps, so a missing
    // template does not keep the player out of it.
    if (current == Tutorials::battleTutorial) {
        co_yield EnterBattleTutorial(outcome);
        co_return;
    }
    const engine::Template* holder = operation->template GetAsset<engine::Template>();
    if (!holder)
        co_return;
    if (current == Tutorials::buySuperWeapons && camouflageStepsExist()) {
        // Polled once a frame until the camouflage steps are gone.
        co_yield engine::WaitWhile([] { return camouflageStepsExist(); });
        // Other handlers may have marked tutorials during the wait, so the index read at the start
        // of this pass is not used for choosing steps.
        outcome = Pass::TestAgain;
        co_return;
    }
    outcome = ChooseSteps(current, *holder);
}

engine::Routine TutorialsController::EnterBattleTutorial(Pass& outcome) {
    // Finish is set first, so the early returns just below still announce the tutorial. Only the
    // branches that overwrite it end the run silently or test again.
    outcome = Pass::Finish;
    if (!HangarController::FirstEnter || !isFirstBattle)
        co_return;
    co_yield engine::WaitUntil([] { return ProfileInfo::EULA.live(); });
    // Runs that overlap all wait here; the first one through takes the player in.
    if (!isFirstBattle)
        co_return;
    if (GameData::IsGame(Game::SkyLancer)) {
        core::JsonNode record;
        std::string error;
        // The id in the record has to agree with AIR_TUTORIAL_CONSUMABLE, the key it is stored
        // under. insert_or_assign replaces an existing record, so the count becomes 1 and is not
        // added to.
        core::ParseJson(R"({"id": "9", "count": "1", "deathTime": "0"})", record, error);
        ProfileInfo::consumableInventory->insert_or_assign(AIR_TUTORIAL_CONSUMABLE,
                                                           ConsumableProfileData(record));
        // The loadout may not exist yet, so an empty list is made before the consumable is
        // appended.
        std::optional<std::vector<int32_t>>& loadout = ConsumablesInventoryPanel::inventoryList();
        if (!loadout)
            loadout.emplace();
        loadout->push_back(AIR_TUTORIAL_CONSUMABLE);
        EventInfo_U state(engine::rooms::Array{engine::rooms::Value(AIR_TUTORIAL_CONSUMABLE),
                                               engine::rooms::Value(false),
                                               engine::rooms::Value(int32_t{1})});
        Dispatcher::Send<EventId::ChangeConsumableInventoryState>(state);
    } else if (ProfileInfo::TutorialIndex() == 0 || ProfileInfo::TutorialIndex() == 1) {
        ProfileInfo::consumableInventory->clear();
        // An empty list is assigned, not nullopt: the loadout then exists and holds nothing.
        ConsumablesInventoryPanel::inventoryList() = std::vector<int32_t>();
    }
    if (!ProfileInfo::IsBattleTutorial()) {
        outcome = Pass::End;
        co_return;
    }
    // The car title has no training battle: no lesson sequence is made for a car, and no bot enters that
    // title's battles for a kill lesson, so a new player sent there could never leave it. The player starts
    // in the hangar instead, the battle tutorial counted as done.
    if (GameData::IsGame(Game::RumbleDash)) {
        engine::Debug::Log(
            "TutorialsController: the title has no training battle; a new player starts in the hangar.");
        // No completion is sent, because that event would start a second run through
        // InitEventHandler while TestAgain already carries this one on to the next tutorial.
        MarkDone(Tutorials::battleTutorial, false);
        ProfileInfo::SaveToServer();
        outcome = Pass::TestAgain;
        co_return;
    }
    // Cleared before entering, so overlapping runs that come out of the wait later stop at the
    // second isFirstBattle test and do not enter again.
    isFirstBattle = false;
    engine::Debug::Log("TutorialsController: a new player goes into the training battle.");
    GameManager::BattleEntering(GameData::GetTutorialMapId(), ExtraBindings());
}

// Returns End when there is nothing to add, TestAgain when the tutorial turned out to be done and
// was marked here, and Finish when the run should announce it.
TutorialsController::Pass TutorialsController::ChooseSteps(Tutorials current,
                                                           const engine::Template& holder) {
    switch (current) {
        case Tutorials::enterName:
            // A rejected nickname settles this tutorial just as an entered one does, so the player
            // is not held at it.
            if (ProfileInfo::nickEntered || ProfileInfo::nickRejected) {
                MarkDone(Tutorials::enterName, false);
                return Pass::TestAgain;
            }
            if (GroupExists(Tutorials::enterName))
                return Pass::End;
            MakeGroup(Tutorials::enterName, holder);
            return Pass::Finish;
        case Tutorials::goToBattle:
            // The index was read before the wait for the bundle, so the tutorial may have been
            // completed since; hence the mark is tested again.
            if (Done(Tutorials::goToBattle) || GroupExists(Tutorials::goToBattle))
                return Pass::End;
            MakeGroup(Tutorials::goToBattle, holder);
            return Pass::Finish;
        case Tutorials::vehicleUpgrade:
        case Tutorials::buyCamouflage:
        case Tutorials::crewUpgrade:
        case Tutorials::buyConsumable: {
            if (GroupExists(current))
                return Pass::End;
            // Picks the question that tells whether the player already has what the tutorial
            // teaches. The last arm stands for buyConsumable only because no other label reaches
            // it: a new label without its own arm would ask hasConsumable.
            const core::Hook<bool()>& had = current == Tutorials::vehicleUpgrade  ? hasUpgradedModule
                                            : current == Tutorials::buyCamouflage ? hasCamouflage
                                            : current == Tutorials::crewUpgrade   ? hasUpgradedCrew
                                                                                  : hasConsumable;
            if (had()) {
                MarkDone(current, true);
                return Pass::TestAgain;
            }
            MakeGroup(current, holder);
            return Pass::Finish;
        }
        // This tutorial gets no group. Going to battle completes it as a purchase would, through
        // the same handler. Unsubscribing first keeps a single subscription however many runs pass
        // here.
        case Tutorials::buyVehicle: {
            const Untyped handler = Untyped::Bind(this, &TutorialsController::OnVehicleBought);
            Dispatcher::Unsubscribe(EventId::WentToBattle, handler);
            Dispatcher::Subscribe(EventId::WentToBattle, handler, PRIORITY);
            wentToBattleSubscribed = true;
            return Pass::Finish;
        }
        case Tutorials::buySuperWeapons: {
            Dispatcher::Unsubscribe(EventId::WentToBattle,
                                    Untyped::Bind(this, &TutorialsController::OnVehicleBought));
            wentToBattleSubscribed = false;
            if (hasSuperWeaponBought()) {
                MarkDone(Tutorials::buySuperWeapons, true);
                return Pass::TestAgain;
            }
            // This step already stands in the scene and is not made from the holder. It is
            // remembered so that OnMoneyChange can switch it, and the run finishes even when none
            // is found.
            if (engine::GameObject* step = sceneSuperWeaponStep()) {
                superWeaponTutorial = step;
                step->SetActive(true);
            }
            return Pass::Finish;
        }
        case Tutorials::battleTutorial:
            return Pass::Finish;
    }
    // The tutorial is cast from a plain index, so a value without a case of its own ends here and
    // is announced like the rest.
    return Pass::Finish;
}

// An entry can outlive its group. The reference reads as empty once the object is destroyed, so
// such a tutorial counts as having no group and MakeGroup may overwrite the entry.
bool TutorialsController::GroupExists(Tutorials tutorial) const {
    const auto found = tutorialGroups.find(static_cast<int32_t>(tutorial));
    return found != tutorialGroups.end() && found->second;
}

void TutorialsController::MakeGroup(Tutorials tutorial, const engine::Template& holder) {
    engine::GameObject* group = engine::GameObject::Create(NameOf(tutorial));
    // Registered before the steps are made, so anything they set off already finds the group. It
    // gets its parent only in FinishRun.
    tutorialGroups[static_cast<int32_t>(tutorial)] = group;
    makeSteps(tutorial, holder, *group);
}

// The mark comes before the event, so a run started by TutorialCompleted already reads the next
// index. Nothing is saved to the server here; a caller that needs that does it itself.
void TutorialsController::MarkDone(Tutorials tutorial, bool sendCompleted) {
    ProfileInfo::accomplishedTutorials[tutorial] = true;
    if (sendCompleted)
        SendTutorialEvent(EventId::TutorialCompleted, tutorial);
}

// Groups are hung under the controller before the events go out, so handlers find them in place,
// and from then on they are destroyed along with it. Destroyed groups are skipped. The index sent
// is the one this run's pass read, not currentTutorial, which a later run may have changed.
void TutorialsController::FinishRun(Tutorials current) {
    for (const auto& [tutorial, group] : tutorialGroups)
        if (engine::GameObject* object = group.get())
            object->transform()->SetParent(transform(), false);
    Dispatcher::Send<EventId::TutorialsInitialized>();
    SendTutorialEvent(EventId::TutorialStarted, current);
}

engine::Routine TutorialsController::GoToFirstMap() {
    if (!ProfileInfo::IsBattleTutorial())
        co_return;
    if (HangarController* hangar = HangarController::Instance())
        hangar->EnterBattle(static_cast<MapId>(GameData::GetTutorialMapId()), ExtraBindings());
}

// The early return limits the save and the event to the first purchase. The event goes last
// because it starts a run, which must find the tutorial marked.
void TutorialsController::OnCamoBought(EventInfo_I&) {
    if (Done(Tutorials::buyCamouflage))
        return;
    ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage] = true;
    ProfileInfo::SaveToServer();
    SendTutorialEvent(EventId::TutorialCompleted, Tutorials::buyCamouflage);
}

// Only announces the completion; the mark and the save wait for ModuleReceived, so handlers of
// this event may still read the tutorial as not done.
void TutorialsController::OnModuleBought(EventInfo_I&) {
    if (!Done(Tutorials::vehicleUpgrade))
        SendTutorialEvent(EventId::TutorialCompleted, Tutorials::vehicleUpgrade);
}

void TutorialsController::OnModuleReceived(EventInfo_U&) {
    if (Done(Tutorials::vehicleUpgrade))
        return;
    ProfileInfo::accomplishedTutorials[Tutorials::vehicleUpgrade] = true;
    ProfileInfo::SaveToServer();
}

// Serves both VehicleBought and, from buyVehicle on, WentToBattle, and treats them alike. It sends
// no TutorialCompleted, so no run starts from here.
void TutorialsController::OnVehicleBought(EventId, EventInfo*) {
    if (Done(Tutorials::buyVehicle))
        return;
    ProfileInfo::accomplishedTutorials[Tutorials::buyVehicle] = true;
    ProfileInfo::SaveToServer();
}

void TutorialsController::OnCrewUpgraded(EventInfo_U&) {
    if (Done(Tutorials::crewUpgrade))
        return;
    ProfileInfo::accomplishedTutorials[Tutorials::crewUpgrade] = true;
    ProfileInfo::SaveToServer();
}

// While the super-weapon step exists it takes the purchase itself.
void TutorialsController::OnConsumableBought(EventInfo_I&) {
    // Any consumable raises this event, so the last test makes sure that a super weapon is what
    // the player now has.
    if (superWeaponStepExists() || Done(Tutorials::buySuperWeapons) || !hasSuperWeaponBought())
        return;
    ProfileInfo::accomplishedTutorials[Tutorials::buySuperWeapons] = true;
    ProfileInfo::SaveToServer();
}

// The step follows the balance both ways while its tutorial is current: it hides when the money no
// longer suffices and returns when it does. Until ChooseSteps has recorded a step there is nothing
// to switch.
void TutorialsController::OnMoneyChange(EventInfo_II&) {
    if (ProfileInfo::TutorialIndex() != static_cast<int32_t>(Tutorials::buySuperWeapons) ||
        !superWeaponStepExists())
        return;
    if (engine::GameObject* step = superWeaponTutorial.get())
        step->SetActive(enoughMoneyForSuperWeapon());
}

// Emptying the map along with the groups lets a run in the next scene build the same tutorial's
// group again.
void TutorialsController::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    for (const auto& [tutorial, group] : tutorialGroups)
        if (engine::GameObject* object = group.get())
            Destroy(object);
    tutorialGroups.clear();
}
