#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// The car title's hand-brake button on the battle screen; the car reads it while it drives.
class HandBrakeButton : public engine::Script {
public:
    engine::Ref<engine::ui::UIItem> btnHandBrake;

    // The current button's item is held; false with no button on the screen.
    static bool IsPressed();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};
