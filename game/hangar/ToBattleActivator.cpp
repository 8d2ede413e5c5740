/*
 * Keeps the battle button in step with the installed crew: a vehicle's selection and a crew's
 * installation both lead to the same refresh, which ignores the event's payload and asks
 * ProfileInfo for the current crew.
 */
#include "game/hangar/ToBattleActivator.h"

#include <optional>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ToBattleActivator, "ToBattleActivator");

// Nothing is refreshed here, so the button keeps its state until the first event arrives.
void ToBattleActivator::Awake() {
    Dispatcher::Subscribe<EventId::VehicleSelected, &ToBattleActivator::OnVehicleSelected>(this);
    Dispatcher::Subscribe<EventId::CrewInstalled, &ToBattleActivator::OnCrewInstalled>(this);
}

void ToBattleActivator::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &ToBattleActivator::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::CrewInstalled, &ToBattleActivator::OnCrewInstalled>(this);
}

void ToBattleActivator::Refresh() {
    ActivatedUpDownButton* button = activatedUpDownButton.get();
    if (!button)
        return;
    const std::optional<int32_t> crew = ProfileInfo::InstalledCrewID();
    // No crew and crew 0 both deactivate: nullopt and 0 give false, 3 gives true.
    button->SetActivated(crew && *crew != 0);
}

void ToBattleActivator::OnVehicleSelected(EventInfo_I&) {
    Refresh();
}

void ToBattleActivator::OnCrewInstalled(EventInfo_I&) {
    Refresh();
}

void ToBattleActivator::Fields(engine::FieldVisitor& f) {
    f("activatedUpDownButton", activatedUpDownButton);
}
