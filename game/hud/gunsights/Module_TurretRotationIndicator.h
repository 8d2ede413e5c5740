#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/hud/InterfaceModuleBase.h"

class ActivationScript;
class InterfaceElementBase;

// Shows where the player's turret points on the hull, fading in while it is turned away and out a while
// after it is back; held, it centres the turret through the touch controller's "Center Turret". Only for
// players past the battle tutorial.
class Module_TurretRotationIndicator : public InterfaceModuleBase {
public:
    enum class AlphaState : int32_t { Idle = 0, Wait = 1, Rise = 2, Fall = 3 };

    // The swipe area takes the indicator's area into account again. Absent: no joystick manager exists.
    static inline core::Hook<void()> updateDeadZones{"Module_TurretRotationIndicator::updateDeadZones"};

    engine::Ref<engine::ui::Sprite> sprTurret;
    engine::Ref<engine::ui::UIItem> uiitem;
    engine::Ref<ActivationScript> conditionHelper;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToChangeAlpha;
    float speedOfRisingAlfa = 3;
    float speedOfFallingAlfa = 1;
    float waitingTime = 2;
    float idleAlpha = 0;
    float permissibleDeviation = 4;

    Module_TurretRotationIndicator();
    ~Module_TurretRotationIndicator() override;

    AlphaState State() const { return state; }
    // A different state restarts the wait.
    void SetState(AlphaState value);
    float CurAlpha() const { return curAlpha; }
    float Angle() const { return angle; }
    bool FeedsInput() const { return inputSourceUpdate.Connected(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnWrapperStateChanged(StateEventSender* sender, bool en) override;

private:
    void StepFade(float dt, bool turned);
    void Rise(float dt);
    void Fall(float dt);
    void AddInputFeed();
    void RemoveInputFeed();
    void WriteCenterTurret(bool pressed) const;
    void OnMainTankAppeared(EventInfo_SimpleEvent&);
    void OnStatTableChangeVisibility(EventInfo_B& info);

    AlphaState state = AlphaState::Idle;
    float curAlpha = 0;
    float counter = 0;
    bool needToUpdateAlpha = false;
    float angle = 0;
    bool isAngleMoreThenPermissibleDeviation = false;
    bool subscribed = false;
    std::vector<std::unique_ptr<InterfaceElementBase>> elementsToChangeAlpha;
    engine::Connection inputSourceUpdate;
};
