#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/buttons/FireButtonBase.h"

class HelicopterController;

// The helicopter title's flare button: it counts down the flare's reload and, while a missile homes on the
// helicopter, blinks with a warning that asks for flares, or tells of the threat while none is ready.
class FlareButtonRQL : public FireButtonBase {
public:
    static constexpr float BLINKING_FREQUENCY = 0.1F;
    static constexpr const char* USE_PROTECTION_KEY = "lblUseProtection";
    static constexpr const char* MISSILE_THREAT_KEY = "lblMissileThreat";

    engine::Ref<engine::ui::Label> lblTimer;
    engine::Ref<engine::ui::Sprite> sprFlareIcon;
    engine::Ref<engine::ui::Sprite> sprBg;
    // Shown only in the alert half of a blink.
    engine::Ref<engine::GameObject> additionalElementsWrapper;
    engine::Ref<engine::ui::Label> lblWarningText;
    engine::Color normalColor = engine::Color::white();
    engine::Color inactiveColor = engine::Color::white();
    engine::Color alertColor = engine::Color::white();
    engine::Color pushedColor = engine::Color::white();
    bool flareLaunchRequired = false;

    HelicopterController* MyVehicle() const;
    // Ends the alert look.
    void StopAlarm();
    void OnMissileThreat(EventInfo_B& info);
    void OnFlareReloaded(EventInfo_I& info);
    void OnFlareLaunched(EventInfo_SimpleEvent& info);
    void OnHelicopterKilled(EventInfo_IIV& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override;
    void FireButton_Up() override;

private:
    void SetColor(engine::Color color);
    void ShowWarning(bool shown);
    void SetWarningText();
    void Restart();
    engine::Routine Blink();

    engine::Coroutine blinkingRoutine;
    engine::Ref<HelicopterController> myVehicle;
};
