/*
 * Switches the turn-around button between not ready and ready on bus events, keeps its reload bar
 * current and passes the press on to the touch controller. The Down and Up methods set isActive,
 * which decides whether Update refreshes the bar or the input callback writes the element. The
 * event subscriptions span Awake to OnDestroy, the input callback only OnEnable to OnDisable.
 */
#include "game/hud/buttons/TurnBackButton.h"

#include "engine/input/InputMapping.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(TurnBackButton, "TurnBackButton");

void TurnBackButton::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &TurnBackButton::OnMainTankAppeared>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TurnBack, &TurnBackButton::OnTurnBack>(this, EVENT_PRIORITY);
}

void TurnBackButton::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &TurnBackButton::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::TurnBack, &TurnBackButton::OnTurnBack>(this);
    inputSourceUpdate.Disconnect();
}

void TurnBackButton::OnEnable() {
    // The callback keeps a Ref and asks it at each call, so it does nothing once the Ref no longer
    // yields a button.
    engine::Ref<TurnBackButton> self(this);
    inputSourceUpdate = engine::InputMapping::AddInputSourceUpdate([self] {
        if (TurnBackButton* button = self.get())
            button->OnInputSourceUpdate();
    });
}

void TurnBackButton::OnDisable() {
    inputSourceUpdate.Disconnect();
}

void TurnBackButton::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    hasTouchController = Halvo::Input::TouchController() != nullptr;
    // The cast gives null for a vehicle that does not fly, and SetBarPercentage then leaves the
    // bar as it is.
    flightController = dynamic_cast<FlightController*>(BattleController::MyVehicle());
    // A new vehicle's ability reloads first.
    TurnBackButton_Down();
}

void TurnBackButton::OnTurnBack(EventInfo_B& info) {
    // True marks the manoeuvre's start, false the ability being ready again.
    if (info.bool1)
        TurnBackButton_Down();
    else
        TurnBackButton_Up();
}

void TurnBackButton::SetBarPercentage() {
    ProgressBar* reload = bar.get();
    const FlightController* vehicle = flightController.get();
    if (reload != nullptr && vehicle != nullptr)
        reload->SetPercentage(vehicle->turnBackData.PercentageReload(engine::Time::time()));
}

void TurnBackButton::TurnBackButton_Down() {
    isActive = false;
    if (engine::ui::Sprite* icon = sprIcon.get())
        icon->SetColor(sprIconDownColor);
    // Set before the bar is shown, so it does not appear with an old percentage.
    SetBarPercentage();
    if (ProgressBar* reload = bar.get())
        reload->gameObject()->SetActive(true);
}

void TurnBackButton::TurnBackButton_Up() {
    isActive = true;
    if (engine::ui::Sprite* icon = sprIcon.get())
        icon->SetColor(sprIconUpColor);
    SetBarPercentage();
    if (ProgressBar* reload = bar.get())
        reload->gameObject()->SetActive(false);
}

void TurnBackButton::Update() {
    if (!isActive)
        SetBarPercentage();
}

void TurnBackButton::OnInputSourceUpdate() {
    if (!hasTouchController || !isActive)
        return;
    const engine::ui::UIItem* item = turnBackButton.get();
    // The flag dates from the vehicle's appearance, so the controller is fetched and checked anew.
    // False is written too, which is how letting go releases the element.
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(ELEMENT, item != nullptr && item->isPressed());
}

// The vehicle and the touch flag are not listed, as OnMainTankAppeared fills them in at run time.
void TurnBackButton::Fields(engine::FieldVisitor& f) {
    f("isActive", isActive);
    f("turnBackButton", turnBackButton);
    f("sprIcon", sprIcon);
    f("sprIconUpColor", sprIconUpColor);
    f("sprIconDownColor", sprIconDownColor);
    f("bar", bar);
}
