/*
 * Rotates a HUD sprite with the turret and fades the indicator in when the turret strays too far
 * from the hull's heading, then out once it has been back long enough. Awake sets this up, or
 * during the tutorial hides the module and leaves `subscribed` false, which keeps Update idle and
 * tells OnDestroy there is nothing to unsubscribe. Separately, enabling the wrapper connects an
 * input feed that passes the item's pressed state to the touch controller as a button, and
 * disabling it disconnects the feed.
 */
#include "game/hud/gunsights/Module_TurretRotationIndicator.h"

#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/InterfaceElement.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(Module_TurretRotationIndicator, "Module_TurretRotationIndicator");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr const char* CENTER_TURRET = "Center Turret";
constexpr const char* TURRET_BUTTON_ACTIVE = "TurretButtonActive";

}  // namespace

Module_TurretRotationIndicator::Module_TurretRotationIndicator() = default;
Module_TurretRotationIndicator::~Module_TurretRotationIndicator() = default;

// Each real change restarts the counter, so Wait measures from zero.
void Module_TurretRotationIndicator::SetState(AlphaState value) {
    if (value == state)
        return;
    state = value;
    counter = 0;
}

void Module_TurretRotationIndicator::Awake() {
    if (!ProfileInfo::IsBattleTutorialCompleted()) {
        SetActive(false);
        return;
    }
    // Set only on this path, so OnDestroy removes handlers only where they were added.
    subscribed = true;
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Module_TurretRotationIndicator::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility,
                          &Module_TurretRotationIndicator::OnStatTableChangeVisibility>(this, EVENT_PRIORITY);
    if (StateEventSender* sender = wrapper.get())
        sender->StateChanged.Add(
            engine::MakeDelegate(this, &Module_TurretRotationIndicator::OnWrapperStateChanged));
    if (ActivationScript* helper = conditionHelper.get()) {
        helper->SetState(BattleGUI::IsTargetPlatformForShowingJoysticks() ? 1 : 0);
        updateDeadZones();
    }
    // Asking for the controller sets the facade up, without which no input update runs.
    Halvo::Input::TouchController();
    // Otherwise the module keeps whatever active state it already has.
    if (setInitialStateOnAwake)
        SetActive(initialState);
    SetState(AlphaState::Idle);
    for (engine::GameObject* object : gameObjectsToChangeAlpha)
        if (object)
            elementsToChangeAlpha.push_back(MiscTools::GetGameObjectInterfaceElement(object));
    // Has to follow the loop, which fills the collection it writes to.
    HelpTools::SetAlphaToAllInterfaceElementsInCollection(elementsToChangeAlpha, idleAlpha);
}

void Module_TurretRotationIndicator::OnDestroy() {
    InterfaceModuleBase::OnDestroy();
    // Runs ahead of the `subscribed` test and does nothing if no feed is connected.
    RemoveInputFeed();
    if (!subscribed)
        return;
    if (StateEventSender* sender = wrapper.get())
        sender->StateChanged.Remove(
            engine::MakeDelegate(this, &Module_TurretRotationIndicator::OnWrapperStateChanged));
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Module_TurretRotationIndicator::OnMainTankAppeared>(
        this);
    Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility,
                            &Module_TurretRotationIndicator::OnStatTableChangeVisibility>(this);
}

void Module_TurretRotationIndicator::Update() {
    // During the tutorial the indicator stays hidden and still for the whole battle.
    if (!subscribed)
        return;
    VehicleController* mine = BattleController::MyVehicle();
    const engine::Transform* turret = mine ? mine->Turret() : nullptr;
    const engine::Transform* body = mine ? mine->Body() : nullptr;
    if (!turret || !body)
        return;
    // The turret's yaw about its local y axis becomes a turn about z, the axis that points out of
    // the screen.
    if (engine::ui::Sprite* sprite = sprTurret.get())
        sprite->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, turret->localEulerAngles().y));
    // The angle is unsigned, 0 to 180 degrees, so a turn to the left counts the same as one to the
    // right.
    angle = engine::Vector3::Angle(turret->forward(), body->forward());
    isAngleMoreThenPermissibleDeviation = angle > permissibleDeviation;
    // Rise and Fall set this again when they step the alpha, so the elements are rewritten only on
    // frames that changed it.
    needToUpdateAlpha = false;
    StepFade(engine::Time::deltaTime(), isAngleMoreThenPermissibleDeviation);
    if (needToUpdateAlpha)
        HelpTools::SetAlphaToAllInterfaceElementsInCollection(elementsToChangeAlpha, curAlpha);
}

// Not clamped here: with speed 2 and a 0.1 s frame alpha gains 0.2 and may pass 1. StepFade sets
// curAlpha to 1 before it starts waiting.
void Module_TurretRotationIndicator::Rise(float dt) {
    curAlpha += dt * speedOfRisingAlfa;
    needToUpdateAlpha = true;
}

void Module_TurretRotationIndicator::Fall(float dt) {
    curAlpha -= dt * speedOfFallingAlfa;
    needToUpdateAlpha = true;
}

// One step of the cycle Idle, Rise, Wait, Fall and back to Idle. A transition into Rise or Fall
// takes its first alpha step in the same frame.
void Module_TurretRotationIndicator::StepFade(float dt, bool turned) {
    switch (state) {
        case AlphaState::Idle:
            if (turned) {
                SetState(AlphaState::Rise);
                Rise(dt);
            }
            break;
        case AlphaState::Rise:
            // A rise that has begun runs to full even if the turret swings back meanwhile.
            if (curAlpha < 1) {
                Rise(dt);
                break;
            }
            curAlpha = 1;
            SetState(AlphaState::Wait);
            if (turned)
                counter = 0;
            else
                counter += dt;
            break;
        case AlphaState::Wait:
            // The counter adds up only time spent aligned, since a turned frame resets it: with a
            // wait of 2 s, 1.5 s aligned and then a turn starts over at 0. Expiry is tested first,
            // so a turn in that very frame is picked up by Fall in the next.
            if (counter >= waitingTime) {
                SetState(AlphaState::Fall);
                Fall(dt);
            } else if (turned) {
                counter = 0;
            } else {
                counter += dt;
            }
            break;
        case AlphaState::Fall:
            // Turning again reverses the fade from the current alpha rather than from 0.
            if (turned) {
                SetState(AlphaState::Rise);
                Rise(dt);
            } else if (curAlpha > 0) {
                Fall(dt);
            } else {
                curAlpha = 0;
                SetState(AlphaState::Idle);
            }
            break;
    }
}

void Module_TurretRotationIndicator::OnWrapperStateChanged(StateEventSender*, bool en) {
    // The preference, on by default, only decides whether a feed is added. Removal ignores it, so
    // a feed can't outlast the wrapper if the setting changes in between.
    if (en && engine::PlayerPrefs::GetInt(TURRET_BUTTON_ACTIVE, 1) != 0)
        AddInputFeed();
    else if (!en)
        RemoveInputFeed();
}

void Module_TurretRotationIndicator::AddInputFeed() {
    // Keeps a repeated enable from connecting a second feed.
    if (inputSourceUpdate.Connected())
        return;
    // The callback holds a reference that it checks on each run instead of a bare `this`, as it
    // may be called when the module is gone.
    engine::Ref<Module_TurretRotationIndicator> self(this);
    inputSourceUpdate = engine::InputMapping::AddInputSourceUpdate([self] {
        if (Module_TurretRotationIndicator* module = self.get()) {
            const engine::ui::UIItem* item = module->uiitem.get();
            // A missing item counts as not pressed. The value is written on every input update,
            // releases included.
            module->WriteCenterTurret(item && item->isPressed());
        }
    });
}

void Module_TurretRotationIndicator::RemoveInputFeed() {
    if (!inputSourceUpdate.Connected())
        return;
    // Disconnected before the release is written, so the feed can't set the button again
    // afterwards.
    inputSourceUpdate.Disconnect();
    // A feed removed while the indicator is held would leave the turret centring for good.
    WriteCenterTurret(false);
}

void Module_TurretRotationIndicator::WriteCenterTurret(bool pressed) const {
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(CENTER_TURRET, pressed);
}

// Needs no tutorial check, because Awake subscribes only when the tutorial is completed.
void Module_TurretRotationIndicator::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    SetActive(true);
}

void Module_TurretRotationIndicator::OnStatTableChangeVisibility(EventInfo_B& info) {
    SetActive(!info.bool1);
}

// The fade's running values, such as state, counter and curAlpha, are not visited here.
void Module_TurretRotationIndicator::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("sprTurret", sprTurret);
    f("uiitem", uiitem);
    f("conditionHelper", conditionHelper);
    f("gameObjectsToChangeAlpha", gameObjectsToChangeAlpha);
    f("speedOfRisingAlfa", speedOfRisingAlfa);
    f("speedOfFallingAlfa", speedOfFallingAlfa);
    f("waitingTime", waitingTime);
    f("idleAlpha", idleAlpha);
    f("permissibleDeviation", permissibleDeviation);
}
