#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/fwd.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine
namespace HV {
class ILogger;
}

// The hangar's tutorials for the whole run: made once with the project context, it survives every scene
// change. On profile and hangar events its chooser sends a new player into the training battle or makes the
// steps of the current tutorial under a group object; its handlers mark a tutorial done when the player
// makes the purchase it teaches, and it destroys itself once every tutorial of the title is done.
class TutorialsController : public engine::Script, public engine::di::Injectable {
public:
    // This client's share of the statics below.
    struct State;

    static constexpr std::string_view ClassName = "TutorialsController";
    static constexpr int SUBSCRIBE_PRIORITY = 3;

    // Closes the hangar's leaderboard panel; absent: there is none to close.
    static inline core::Hook<void()> closeLeaderboard{"TutorialsController::closeLeaderboard"};
    // Where the steps of the tutorials connect. Absent, a group is made without steps.
    static inline core::Hook<void(Tutorials tutorial, const engine::Template& holder,
                                  engine::GameObject& group)>
        makeSteps{"TutorialsController::makeSteps"};
    // Whether an owned ship already has an upgraded module; absent: no.
    static inline core::Hook<bool()> hasUpgradedModule{"TutorialsController::hasUpgradedModule"};
    // Whether the player already owns a camouflage (a booster in the animal title); absent: no.
    static inline core::Hook<bool()> hasCamouflage{"TutorialsController::hasCamouflage"};
    // Whether the player already bought a super weapon; absent: no.
    static inline core::Hook<bool()> hasSuperWeaponBought{"TutorialsController::hasSuperWeaponBought"};
    // Whether the camouflage purchase step or the step after it still lives; absent: no.
    static inline core::Hook<bool()> camouflageStepsExist{"TutorialsController::camouflageStepsExist"};
    // The hangar scene's super-weapon step from the scene's container; absent: none.
    static inline core::Hook<engine::GameObject*()> sceneSuperWeaponStep{
        "TutorialsController::sceneSuperWeaponStep"};
    // Whether a super-weapon step exists; absent: no.
    static inline core::Hook<bool()> superWeaponStepExists{"TutorialsController::superWeaponStepExists"};
    // Whether the player can pay for the super weapon the step offers; absent: no.
    static inline core::Hook<bool()> enoughMoneyForSuperWeapon{
        "TutorialsController::enoughMoneyForSuperWeapon"};
    // Whether the crew upgrade and the consumable the later steps teach are already had; absent: no.
    static inline core::Hook<bool()> hasUpgradedCrew{"TutorialsController::hasUpgradedCrew"};
    static inline core::Hook<bool()> hasConsumable{"TutorialsController::hasConsumable"};

    // None before the controller is made and after it destroyed itself.
    static TutorialsController* Instance();
    // The container of the active scene's context; the project's when the scene has none.
    static std::shared_ptr<engine::di::Container> SceneDiContainer();

    // A copy of the template made through the active scene's container, with a step T added and injected
    // before it wakes, under `parent` (keeping its world position). None when the scene has no container.
    template <class T>
    static T* InstantiateTutorial(const engine::Template& prefab, engine::GameObject* parent,
                                  const std::string& name = {});

    // Starts a chooser run; the first profile load after the battle tutorial is done stops listening to
    // profile loads.
    void InitEventHandler(EventId id, EventInfo* info);
    // The chooser: its first step runs inside the call that starts it.
    engine::Routine Init();
    engine::Routine GoToFirstMap();

    void OnCamoBought(EventInfo_I& info);
    void OnModuleBought(EventInfo_I& info);
    void OnModuleReceived(EventInfo_U& info);
    void OnVehicleBought(EventId id, EventInfo* info);
    void OnCrewUpgraded(EventInfo_U& info);
    void OnConsumableBought(EventInfo_I& info);
    void OnMoneyChange(EventInfo_II& info);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    Tutorials CurrentTutorial() const { return currentTutorial; }
    bool IsFirstBattle() const { return isFirstBattle; }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    bool overrideTutorial = false;
    Tutorials overridedTutorial{};
    // The group of each tutorial with steps in the current scene, by the Tutorials value; emptied at every
    // scene change.
    std::map<int32_t, engine::Ref<engine::GameObject>> tutorialGroups;
    engine::Ref<engine::GameObject> superWeaponTutorial;

private:
    // What one pass of the chooser decided.
    enum class Pass { End, Finish, TestAgain };

    engine::Routine ChooserPass(Pass& outcome, Tutorials& current);
    engine::Routine EnterBattleTutorial(Pass& outcome);
    Pass ChooseSteps(Tutorials current, const engine::Template& holder);
    bool GroupExists(Tutorials tutorial) const;
    void MakeGroup(Tutorials tutorial, const engine::Template& holder);
    void MarkDone(Tutorials tutorial, bool sendCompleted);
    void FinishRun(Tutorials current);
    // The copy stays inactive until its step is added and injected, so the step wakes with its fields set.
    static engine::GameObject* MakeStepCopy(engine::di::Container& container, const engine::Template& prefab);
    static void PlaceStepCopy(engine::GameObject& copy, engine::GameObject* parent);
    void Subscribe(bool on);

    Tutorials currentTutorial{};
    bool isFirstBattle = true;
    bool profileLoadSubscribed = false;
    bool wentToBattleSubscribed = false;
    const HV::ILogger* logger = nullptr;
    engine::Connection sceneChanged;
};

template <class T>
T* TutorialsController::InstantiateTutorial(const engine::Template& prefab, engine::GameObject* parent,
                                            const std::string&) {
    std::shared_ptr<engine::di::Container> container = SceneDiContainer();
    engine::GameObject* copy = container ? MakeStepCopy(*container, prefab) : nullptr;
    if (!copy)
        return nullptr;
    T* step = copy->AddComponent<T>();
    container->Inject(*step);
    PlaceStepCopy(*copy, parent);
    return step;
}
