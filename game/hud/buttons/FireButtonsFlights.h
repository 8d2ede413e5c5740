#pragma once

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/FireButtonBase.h"

class AutoShootingSwitcherHL;
class EventInfo_U;
class HelicopterController;
class ProgressBar;
class Weapon;

// The guided-missile fire buttons of the flying titles: they draw nothing on press or release and blink
// while a launch is wanted.

// The warplane title's: blinks while the own aircraft's missile is aimed.
class FireButtonCDL : public FireButtonBase {
public:
    static constexpr float BLINKING_FREQUENCY = 0.4F;

    engine::Color normalColor = engine::Color::white();
    engine::Color inactiveColor = engine::Color::white();

    void SetColor(engine::Color color);
    void OnSACLOSAimed(EventInfo_IB& info);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void FireButton_Down() override {}
    void FireButton_Up() override {}
    // A stop of a running blink, before a new one may start.
    virtual void OnBlinkStopped() {}
    virtual engine::Routine Blink();

    engine::Coroutine blinkingRoutine;
};

// The WWII-aircraft title's: a bar that fills while the missile reloads, and a blink with the guidance
// sound once an aimed missile is ready.
class FireButtonSL : public FireButtonCDL {
public:
    engine::Ref<ProgressBar> bar;

    BattleConsumableButton::ButtonState State() const { return state; }
    void SimulateReloading() override;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnBlinkStopped() override;
    engine::Routine Blink() override;

private:
    BattleConsumableButton::ButtonState state = BattleConsumableButton::ButtonState::Active;
};

// The helicopter title's: one press drives the gun and the missile; the missile's reload counts down and
// the missile icon blinks fast while a launch is wanted.
class FireButtonRQL : public FireButtonBase {
public:
    static constexpr float BLINKING_FREQUENCY = 0.1F;

    engine::Ref<engine::ui::Label> lblTimer;
    engine::Ref<engine::ui::Sprite> sprMachineGunIcon;
    engine::Ref<engine::ui::Sprite> sprMissileIcon;
    engine::Ref<engine::ui::Sprite> sprBg;
    engine::Color normalColor = engine::Color::white();
    engine::Color inactiveColor = engine::Color::white();
    engine::Color alertColor = engine::Color::white();
    bool launchRequired = false;

    // The own vehicle's guided missile; none outside a battle or for a vehicle without one.
    static Weapon* MissileWeapon();
    // The seconds left shown on a timer: the nearest whole number, halves to the even one.
    static int TimerSeconds(float seconds);

    void OnSACLOSLaunchRequired(EventInfo_B& info);
    void OnSecondaryWeaponUsed(EventInfo_IIIV& info);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnInputSourceUpdate() override;
    void FireButton_Down() override {}
    void FireButton_Up() override {}

private:
    void ShowGun();
    engine::Routine Blink();

    engine::Coroutine blinkingRoutine;
};

// The gunship title's: as the helicopter title's, for a gun that may shoot by itself. The press drives the
// gun only; the missile sprite (the super weapon's icon when one was taken) shows while a launch is wanted or
// the gun shoots by itself.
class FireButtonAutoShootingRQL : public FireButtonBase {
public:
    static constexpr float BLINKING_FREQUENCY = 0.1F;

    engine::Ref<engine::ui::Label> lblTimer;
    engine::Ref<engine::ui::Sprite> sprMissile;
    engine::Ref<engine::ui::Sprite> sprMachineGun;
    engine::Ref<engine::ui::Sprite> sprBg;
    engine::Color normalColor = engine::Color::white();
    engine::Color inactiveColor = engine::Color::white();
    engine::Color alertColor = engine::Color::white();
    engine::Ref<AutoShootingSwitcherHL> autoShooting;
    bool launchRequired = false;

    HelicopterController* MyVehicle() const;
    // The switch changed.
    void SetAutoShooting();
    void OnSACLOSLaunchRequired(EventInfo_B& info);
    void OnSecondaryWeaponUsed(EventInfo_U& info);
    void OnConsumableUsed(EventInfo_II& info);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnInputSourceUpdate() override;
    void FireButton_Down() override {}
    void FireButton_Up() override {}

private:
    // With automatic shooting on, only the missile shows, in the inactive colour.
    void ShowAndColour(bool missile, bool machineGun);
    void PaintShown(engine::Color color);
    void StopAndShowGun();
    engine::Routine Blink();

    engine::Coroutine blinkingRoutine;
    engine::Ref<HelicopterController> myVehicle;
};

// The gunship title's switch of automatic shooting; the flag is the profile's, for the running program.
class AutoShootingSwitcherHL : public engine::Script {
public:
    engine::Ref<engine::ui::ToggleButton> autoShootingToggle;
    engine::Event<> OnAutoShootingSwitched;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnToggleSwitched(engine::ui::ToggleButton* toggle);
};
