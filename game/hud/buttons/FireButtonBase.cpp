#include "game/hud/buttons/FireButtonBase.h"

#include "engine/input/InputMapping.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

void FireButtonBase::Awake() {
    // Asking for the controller sets the facade up, without which no input update runs.
    Halvo::Input::TouchController();
    if (engine::ui::UIItem* item = fireButton.get()) {
        item->onUp().Add(engine::MakeDelegate(this, &FireButtonBase::FireButton_Up));
        item->onDown().Add(engine::MakeDelegate(this, &FireButtonBase::FireButton_Down));
    }
    Dispatcher::Subscribe<EventId::WeaponReloaded, &FireButtonBase::OnReloaded>(this, EVENT_PRIORITY);
}

void FireButtonBase::OnEnable() {
    engine::Ref<FireButtonBase> self(this);
    inputSourceUpdate = engine::InputMapping::AddInputSourceUpdate([self] {
        if (FireButtonBase* button = self.get())
            button->OnInputSourceUpdate();
    });
}

void FireButtonBase::OnDisable() {
    inputSourceUpdate.Disconnect();
    // A button hidden while held would otherwise leave its element held, and the gun firing.
    WritePressed(false);
}

void FireButtonBase::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::WeaponReloaded, &FireButtonBase::OnReloaded>(this);
    inputSourceUpdate.Disconnect();
}

bool FireButtonBase::IsPressed() const {
    const engine::ui::UIItem* item = fireButton.get();
    return item && item->isPressed();
}

void FireButtonBase::OnInputSourceUpdate() {
    WritePressed(IsPressed());
}

// The controller is asked for at each write: the input mapping may have been set up anew since.
void FireButtonBase::WritePressed(bool pressed) const {
    if (engine::CustomController* touch = Halvo::Input::TouchController())
        touch->SetButtonValue(static_cast<int>(shellType), pressed);
}

void FireButtonBase::SimulateReloading() {
    isReloading = true;
}

void FireButtonBase::SimulateClick() {
    FireButton_Down();
}

void FireButtonBase::OnReloaded(EventInfo_I& info) {
    if (info.int1 == static_cast<int>(shellType))
        isReloading = false;
}

void FireButtonBase::Fields(engine::FieldVisitor& f) {
    f("fireButton", fireButton);
    f("sprFireButton", sprFireButton);
    f("shellType", shellType);
}
