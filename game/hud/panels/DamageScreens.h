#pragma once

#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class VehicleController;

// The screen tint of a hit on the own vehicle: fades in to a colour between a light and a full hit, and
// out the slower the more damage has gathered.
class DamageEffectScreen : public engine::Script {
public:
    engine::Ref<engine::ui::SlicedSprite> sprDamageEffectScreen;
    engine::Color startColor;
    engine::Color minEndColor;
    engine::Color maxEndColor;
    float fadingInSpeedRatio = 40;
    float minFadingOutSpeedRatio = 0.6F;
    float maxFadingOutSpeedRatio = 10;
    float damageProgressDecreasingSpeed = 0.1F;
    static constexpr float DISACTIVATION_TIME = 1.5F;

    bool IsFading() const { return isFading; }
    float DamageProgress() const { return damageProgress; }
    engine::Color EndColor() const { return endColor; }
    // The damage in units of the attacker's attack; an attacker without one counts each hit as a full one.
    static float DamageRatio(int damage, int normaliser);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTankDamageApplied(EventInfo_U& info);
    engine::Routine Fade();
    void Paint(float progress);

    bool isFading = false;
    float damageProgress = 0;
    float lastFadingTime = 0;
    engine::Color endColor;
};

// The base of the tints that fade from the end colour back to the start one after hits on the own vehicle:
// the sprite shows with a hit and hides once faded.
class DamageTintScreen : public engine::Script {
public:
    engine::Ref<engine::ui::SlicedSprite> sprDamageEffectScreen;
    engine::Color startColor;
    engine::Color endColor;

    bool IsFading() const { return isFading; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // A hit of `damage` on the own vehicle; false leaves the tint as it was.
    virtual bool Gather(int damage) = 0;
    // One frame of fading: the tint's strength from the start colour (0) to the end colour (1); none once
    // it has faded.
    virtual std::optional<float> FadeStep() = 0;

private:
    void OnTankDamageApplied(EventInfo_U& info);

    bool isFading = false;
};

// A tint that follows the damage gathered against a share of the own vehicle's maximum armour.
class DamageEffectScreenAlt : public DamageTintScreen {
public:
    float maxDamageToArmorRatio = 0.5F;
    float damageDecreasingSpeed = 100;

    float AccumulatedDamage() const { return accumulatedDamage; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    bool Gather(int damage) override;
    std::optional<float> FadeStep() override;

private:
    float maxAccumulatedDamage = 0;
    float accumulatedDamage = 0;
};

// A tint that every hit restarts at full strength and that fades over a fixed time.
class DamageEffectScreenAltFixed : public DamageTintScreen {
public:
    float duration = 2;

    float AccumulatedDamageRatio() const { return accumulatedDamageRatio; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool Gather(int damage) override;
    std::optional<float> FadeStep() override;

private:
    float accumulatedDamageRatio = 0;
};

// One arrow pointing where the last hit on the own vehicle came from, fading out.
class AttackDirectionIndicator : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> indicator;
    engine::Ref<engine::Transform> wrapper;
    float fadeOutSpeed = 1.5F;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTankDamageApplied(EventInfo_U& info);
    engine::Routine FadeOut();

    engine::Ref<VehicleController> attacker;
    engine::Color indicatorColor;
};

// One of the arrows with the damage number: held for `duration`, then faded out, following its attacker.
class AttackDirectionIndicatorMulti : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> sprIndicator;
    engine::Ref<engine::ui::Label> lblDamage;
    engine::Ref<engine::Transform> wrapper;
    float duration = 1.5F;
    float fadeOutDuration = 0.5F;

    void Indicate(VehicleController* attacker, int damage, std::optional<engine::Vector3> position);
    bool CheckAvailability(const VehicleController* attacker) const;
    VehicleController* Attacker() const;
    int Damage() const { return damage; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBeforeReconnecting(EventInfo_SimpleEvent& info);
    void SetValues();
    void SetAlpha(float value);
    engine::Routine FadeRoutine();

    int damage = 0;
    engine::Color indicatorColor;
    engine::Color labelColor;
    // Where the layout puts the number; a turn that brings the arrow's box onto it moves it out from there.
    engine::Vector3 labelPlace;
    engine::Ref<VehicleController> attacker;
    std::optional<engine::Vector3> customPosition;
};

// Hands each hit on the own vehicle to the arrow that shows its attacker, or else to the first free one.
class AttackDirectionIndicatorMultiManager : public engine::Script {
public:
    std::vector<engine::Ref<AttackDirectionIndicatorMulti>> indicators;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTankDamageApplied(EventInfo_U& info);
};
