#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// A whole-second countdown on the label of its own object, with an end event.
class Counter : public engine::Script {
public:
    // Raised when the count reaches its end.
    engine::Event<> OnStop;

    bool IsActive() const { return isActive; }
    int32_t CountAtStart() const { return countAtStart; }
    int32_t CurrentCount() const { return currentCount; }

    // Replaces a running count; the label's object shows only when asked to.
    void StartTimer(int32_t count, bool showCounter);
    // Stops without the end event.
    void StopTimer();
    // Ends a running count at once, with the end event; nothing while idle.
    void MoveToEnd();
    void Count();

    void Awake() override;

private:
    engine::Ref<engine::ui::Label> textMesh;
    bool isActive = false;
    int32_t countAtStart = 0;
    int32_t currentCount = 0;
};
