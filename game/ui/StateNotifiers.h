#pragma once

#include "engine/base/Event.h"
#include "engine/object/Script.h"

// Tells the owner of a page's or window's wrapper object that it was switched on (true) or off (false).
class StateActiveChangeNotifier : public engine::Script {
public:
    engine::Event<bool> OnActiveStateChanged;

    void OnEnable() override { OnActiveStateChanged.Invoke(true); }
    void OnDisable() override { OnActiveStateChanged.Invoke(false); }
};

// The same for battle-screen modules and panel buttons, with the sender.
class StateEventSender : public engine::Script {
public:
    engine::Event<StateEventSender*, bool> StateChanged;

    void OnEnable() override { StateChanged.Invoke(this, true); }
    void OnDisable() override { StateChanged.Invoke(this, false); }
};
