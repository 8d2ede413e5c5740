/*
 * Turns two dispatcher events into changes on the ship models shown on the podium. A selected
 * decoration is applied to each of them, and leaving one of the listed workshop pages puts the
 * installed decorations back. The component keeps no state of its own, and the models are searched
 * for anew at each event.
 */
#include "game/appearance/decorations/DecorationPreview.h"

#include <string>

#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/appearance/drawing/DecorationsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(DecorationPreview, "DecorationPreview");

namespace {

constexpr const char* workshopPages[] = {"BodykitShop", "HullNumberShop", "FlagShop"};

// The decorations of the podium's shown ship models.
template <class Action>
void ForPodiumModels(Action action) {
    // Skips models that are inactive in the scene or have no hangar vehicle.
    for (DecorationsControllerBase* decorations : engine::FindObjectsOfType<DecorationsControllerBase>())
        if (decorations->gameObject()->activeInHierarchy() && decorations->GetHangarVehicle())
            action(*decorations);
}

}  // namespace

void DecorationPreview::OnDecorationSelected(EventInfo_IB& info) {
    ForPodiumModels([&info](DecorationsControllerBase& decorations) {
        // The event's flag is true for a preview, and Apply receives it negated.
        decorations.Apply(DecorationsData::DecorationsTarget::Tank, info.int1, !info.bool1);
    });
}

void DecorationPreview::OnPageChanged(EventInfo_U& info) {
    // The first value is the page being left. An event without values is guarded against before
    // the index is used.
    const std::string left = info.objects.empty() ? std::string() : info[0].AsString();
    for (const char* page : workshopPages)
        if (left == page) {
            ForPodiumModels([](DecorationsControllerBase& decorations) { decorations.UpdateByInstalled(); });
            return;
        }
}

void DecorationPreview::Awake() {
    Dispatcher::Subscribe<EventId::DecorationSelected, &DecorationPreview::OnDecorationSelected>(
        this, Dispatcher::NORMAL_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &DecorationPreview::OnPageChanged>(
        this, Dispatcher::NORMAL_PRIORITY);
}

// Both subscriptions hold this pointer, so each one made in Awake has to be undone before the
// component is gone.
void DecorationPreview::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PageChanged, &DecorationPreview::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::DecorationSelected, &DecorationPreview::OnDecorationSelected>(this);
}
