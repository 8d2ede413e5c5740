/*
 * Turns presses on the button's item into zoom requests and keeps its look in step with the battle
 * camera. A press only sends ChangeZoomState; the look changes later, when ZoomStateChanged
 * arrives and the camera's state is read. Awake claims the single instance slot and makes the
 * subscriptions, and OnDestroy undoes both.
 */
#include "game/controls/input/ZoomButton.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ZoomButton, "ZoomButton");

namespace {

constexpr core::InstanceSlot<ZoomButton> instance{};

constexpr int EVENT_PRIORITY = 3;

}  // namespace

ZoomButton* ZoomButton::Instance() {
    return instance;
}

void ZoomButton::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "ZoomButton: a second instance destroys itself."))
        return;
    Dispatcher::Subscribe<EventId::ZoomStateChanged, &ZoomButton::OnZoomStateChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &ZoomButton::OnTankKilled>(this, EVENT_PRIORITY);
    // The item must be assigned before Awake runs, since the press is hooked up only here.
    if (engine::ui::UIItem* item = sprZoom.get())
        item->onDown() += engine::MakeDelegate(this, &ZoomButton::ChangeZoomState);
}

void ZoomButton::Start() {
    UpdateButton();
}

void ZoomButton::OnDestroy() {
    // A refused second instance never subscribed, and it must not empty the slot that the first
    // one holds.
    if (instance != this)
        return;
    instance.Reset();
    Dispatcher::Unsubscribe<EventId::ZoomStateChanged, &ZoomButton::OnZoomStateChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &ZoomButton::OnTankKilled>(this);
    if (engine::ui::UIItem* item = sprZoom.get())
        item->onDown() -= engine::MakeDelegate(this, &ZoomButton::ChangeZoomState);
}

void ZoomButton::ChangeZoomState() {
    if (BattleControlsLinks::statTableOnScreen())
        return;
    Dispatcher::Send<EventId::ChangeZoomState>();
}

void ZoomButton::OnZoomStateChanged(EventInfo_B&) {
    // The state is asked of the camera links and the event's payload is ignored, so the look
    // matches the camera even if the two differ.
    if (ActivatedUpDownButton* look = activationScript.get())
        look->SetActivated(BattleControlsLinks::isCameraZoomed());
    UpdateButton();
}

void ZoomButton::OnTankKilled(EventInfo_III& info) {
    // Other players' deaths arrive here too; only the own player's id refreshes the button.
    if (info.int1 == BattleControlsLinks::myPlayerId())
        UpdateButton();
}

void ZoomButton::Fields(engine::FieldVisitor& f) {
    f("sprZoom", sprZoom);
    f("activationScript", activationScript);
}
