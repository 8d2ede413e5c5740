/*
 * Turns a press of the button, or the held key, into a levelling of the own ship, and lights the
 * icon. The ship and the icon's resting alpha are picked up when the own vehicle appears, so a
 * press before that finds no ship to level. The press and the key end in the same handler; the
 * release handler puts the resting alpha back.
 */
#include "game/hud/buttons/Stabilizer.h"

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(Stabilizer, "Stabilizer");

void Stabilizer::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Stabilizer::OnMainTankAppeared>(this, EVENT_PRIORITY);
    BindButton(true);
}

void Stabilizer::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Stabilizer::OnMainTankAppeared>(this);
    BindButton(false);
}

// The handlers are removed before they are added, so binding twice still leaves one of each.
// Without a touchable item on the object nothing is bound, and the key remains the way to level
// the ship.
void Stabilizer::BindButton(bool on) {
    engine::ui::UIItem* item = GetComponent<engine::ui::UIItem>();
    if (item == nullptr)
        return;
    auto down = engine::MakeDelegate(this, &Stabilizer::OnStabilizerBtnDown);
    auto up = engine::MakeDelegate(this, &Stabilizer::OnStabilizerBtnUp);
    item->onDown().Remove(down);
    item->onUp().Remove(up);
    if (on) {
        item->onDown().Add(down);
        item->onUp().Add(up);
    }
}

void Stabilizer::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    if (const engine::ui::Sprite* sprite = sprStabilize.get())
        initialSprStabilizeAlpha = sprite->alpha();
    // The cast gives null when the own vehicle is not a spaceship; a press then only lights the
    // icon.
    myShip = dynamic_cast<SpaceshipController*>(BattleController::MyVehicle());
}

// The coroutine is started on the ship, not on the button, so it belongs to the ship and letting
// the button go doesn't stop it.
void Stabilizer::OnStabilizerBtnDown() {
    // The ship's levelling ends at once while another one runs.
    if (SpaceshipController* ship = myShip.get())
        ship->StartCoroutine(ship->Stabilization());
    if (engine::ui::Sprite* sprite = sprStabilize.get())
        sprite->SetAlpha(1);
}

void Stabilizer::OnStabilizerBtnUp() {
    if (engine::ui::Sprite* sprite = sprStabilize.get())
        sprite->SetAlpha(initialSprStabilizeAlpha);
}

// While the axis is positive this calls the press handler on every physics step, so the handler
// has to bear being repeated.
void Stabilizer::FixedUpdate() {
    const VehicleControls* input = VehicleController::controls();
    if (input != nullptr && input->GetAxis(AXIS) > 0)
        OnStabilizerBtnDown();
}

void Stabilizer::Fields(engine::FieldVisitor& f) {
    f("sprStabilize", sprStabilize);
    f("initialSprStabilizeAlpha", initialSprStabilizeAlpha);
}
