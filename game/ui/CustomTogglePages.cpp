#include "game/ui/CustomTogglePages.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/GUIPager.h"

namespace HV::BeastQuarrels {

ENGINE_REGISTER_COMPONENT(CustomTogglePages, "HV.BeastQuarrels.CustomTogglePages");

namespace {
void SetOn(const engine::Ref<engine::ui::ToggleButton>& toggle, bool on) {
    if (engine::ui::ToggleButton* button = toggle.get())
        button->SetIsOn(on);
}
}  // namespace

void CustomTogglePages::Fields(engine::FieldVisitor& f) {
    f("toggleCrewShopBtn", toggleCrewShopBtn);
    f("toggleVehShopBtn", toggleVehShopBtn);
    f("toggleAmmoShopBtn", toggleAmmoShopBtn);
}

void CustomTogglePages::OnEnable() {
    Dispatcher::Subscribe<EventId::PageChanged, &CustomTogglePages::OnPageChanged>(this);
}

void CustomTogglePages::OnDisable() {
    Dispatcher::Unsubscribe<EventId::PageChanged, &CustomTogglePages::OnPageChanged>(this);
}

void CustomTogglePages::OnPageChanged(EventInfo_U&) {
    const std::string page = GUIPager::ActivePageName();
    if (page == CrewShopPage) {
        SetOn(toggleCrewShopBtn, true);
    } else if (page == VehicleShopWindow) {
        SetOn(toggleVehShopBtn, true);
    } else if (page == ConsumablesPage) {
        SetOn(toggleAmmoShopBtn, true);
    } else {
        SetOn(toggleCrewShopBtn, false);
        SetOn(toggleVehShopBtn, false);
        SetOn(toggleAmmoShopBtn, false);
    }
}

}  // namespace HV::BeastQuarrels
