#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class SpaceshipController;

// The space-ship title's stabiliser button: a press, or the "Stabilization" key held, levels the own ship's
// roll (one levelling at a time) and lights the button up until it is let go.
class Stabilizer : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;
    static constexpr const char* AXIS = "Stabilization";

    engine::Ref<engine::ui::Sprite> sprStabilize;
    float initialSprStabilizeAlpha = 0;
    engine::Ref<SpaceshipController> myShip;

    void OnStabilizerBtnDown();
    void OnStabilizerBtnUp();
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The button is the touchable item on the stabiliser's own object.
    void BindButton(bool on);
};
