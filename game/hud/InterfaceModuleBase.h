#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/fwd.h"

class StateEventSender;

// The base of every HUD module: the module's object stays active all battle, so it keeps hearing events,
// and it shows or hides its wrapper object, on the events its scene lists among others.
class InterfaceModuleBase : public engine::Script {
public:
    engine::Ref<StateEventSender> wrapper;
    bool initialState = false;
    bool setInitialStateOnAwake = true;
    bool setInitialStateOnStart = false;
    std::vector<EventId> eventsToHide;
    std::vector<EventId> eventsToShow;

    // Does nothing without a wrapper.
    virtual void SetActive(bool en);
    virtual bool IsActive() const;
    void Show(EventId id, EventInfo* info);
    void Hide(EventId id, EventInfo* info);
    void Toggle();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void AfterStateChange() {}
    virtual void OnWrapperStateChanged(StateEventSender* /*sender*/, bool /*en*/) {}

private:
    void WrapperStateChanged(StateEventSender* sender, bool en);
};
