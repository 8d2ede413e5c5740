#pragma once

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class FlightController;
class ProgressBar;

// The flying titles' turn-around button: not ready, with its reload bar filling, from the manoeuvre's
// start until the ability is ready again; ready, it holds the "Turn Around" element while pressed.
class TurnBackButton : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;
    static constexpr const char* ELEMENT = "Turn Around";

    bool isActive = true;
    engine::Ref<engine::ui::UIItem> turnBackButton;
    engine::Ref<engine::ui::Sprite> sprIcon;
    engine::Color sprIconUpColor = engine::Color::white();
    engine::Color sprIconDownColor = engine::Color::white();
    engine::Ref<ProgressBar> bar;
    engine::Ref<FlightController> flightController;

    void SetBarPercentage();
    void TurnBackButton_Down();
    void TurnBackButton_Up();
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnTurnBack(EventInfo_B& info);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnInputSourceUpdate();

    bool hasTouchController = false;
    engine::Connection inputSourceUpdate;
};
