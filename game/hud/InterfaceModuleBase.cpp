/*
 * Switches a wrapper object on and off for a HUD module. Every change made here goes through
 * SetActive, which sets the wrapper and then calls the AfterStateChange hook, while the wrapper's
 * own notifier reports to OnWrapperStateChanged. Awake sets the first state and subscribes to the
 * listed events; OnDestroy undoes the subscriptions.
 */
#include "game/hud/InterfaceModuleBase.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(InterfaceModuleBase, "InterfaceModuleBase");

namespace {

constexpr int EVENT_PRIORITY = 3;

// Looks for the id at `index` among the earlier entries. In {A, B, A} the last A is found at
// position 0 and skipped, so one event does not call the handler twice.
bool ListedBefore(const std::vector<EventId>& ids, size_t index) {
    return std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(index), ids[index]) !=
           ids.begin() + static_cast<std::ptrdiff_t>(index);
}

}  // namespace

void InterfaceModuleBase::SetActive(bool en) {
    StateEventSender* sender = wrapper.get();
    if (!sender)
        return;
    sender->gameObject()->SetActive(en);
    // Runs even if the wrapper already had this state, so overrides must bear repeated calls.
    AfterStateChange();
}

bool InterfaceModuleBase::IsActive() const {
    const StateEventSender* sender = wrapper.get();
    return sender && sender->gameObject()->activeSelf();
}

void InterfaceModuleBase::Show(EventId, EventInfo*) {
    SetActive(true);
}

void InterfaceModuleBase::Hide(EventId, EventInfo*) {
    SetActive(false);
}

void InterfaceModuleBase::Toggle() {
    SetActive(!IsActive());
}

void InterfaceModuleBase::WrapperStateChanged(StateEventSender* sender, bool en) {
    OnWrapperStateChanged(sender, en);
}

void InterfaceModuleBase::Awake() {
    // Set before the notifier is joined below, so this first change does not reach
    // WrapperStateChanged.
    if (setInitialStateOnAwake)
        SetActive(initialState);
    if (StateEventSender* sender = wrapper.get())
        sender->StateChanged.Add(engine::MakeDelegate(this, &InterfaceModuleBase::WrapperStateChanged));
    for (size_t i = 0; i < eventsToShow.size(); ++i)
        if (!ListedBefore(eventsToShow, i))
            Dispatcher::Subscribe(eventsToShow[i], engine::MakeDelegate(this, &InterfaceModuleBase::Show),
                                  EVENT_PRIORITY);
    // Subscribed after the show events at the same priority, so an id in both lists shows the
    // wrapper first and leaves it hidden.
    for (size_t i = 0; i < eventsToHide.size(); ++i)
        if (!ListedBefore(eventsToHide, i))
            Dispatcher::Subscribe(eventsToHide[i], engine::MakeDelegate(this, &InterfaceModuleBase::Hide),
                                  EVENT_PRIORITY);
}

void InterfaceModuleBase::Start() {
    if (setInitialStateOnStart)
        SetActive(initialState);
}

void InterfaceModuleBase::OnDestroy() {
    if (StateEventSender* sender = wrapper.get())
        sender->StateChanged.Remove(engine::MakeDelegate(this, &InterfaceModuleBase::WrapperStateChanged));
    // Goes through duplicates too; the repeated removal finds nothing left to remove.
    for (EventId id : eventsToShow)
        Dispatcher::Unsubscribe(id, engine::MakeDelegate(this, &InterfaceModuleBase::Show));
    for (EventId id : eventsToHide)
        Dispatcher::Unsubscribe(id, engine::MakeDelegate(this, &InterfaceModuleBase::Hide));
}

void InterfaceModuleBase::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("initialState", initialState);
    f("setInitialStateOnAwake", setInitialStateOnAwake);
    f("setInitialStateOnStart", setInitialStateOnStart);
    f("eventsToHide", eventsToHide);
    f("eventsToShow", eventsToShow);
}
