#pragma once

#include "engine/routine/Routine.h"
#include "game/core/bus/VehicleEffect.h"

class VehicleController;

// A vehicle's fighting values, kept in its battle record (0 and no effect before it has one): their write
// rules, their names for effects and battle items, the owner's publication of its hit points and its
// regeneration routine. A vehicle kind extends it where its values differ.
class VehicleHealth {
public:
    explicit VehicleHealth(VehicleController& vehicle) : vehicle(vehicle) {}
    virtual ~VehicleHealth() = default;
    VehicleHealth(const VehicleHealth&) = delete;
    VehicleHealth& operator=(const VehicleHealth&) = delete;

    int Armor() const;
    // Raises the vehicle's ArmorChanges, then stores the value within 0 to MaxArmor; publishes nothing.
    void SetArmor(int value);
    // Publishes the hit points on the owner: a bot's room property, the local player's property "hl".
    void PublishArmor();
    int MaxArmor() const;
    // Stores the absolute value; hit points above it are cut to it without ArmorChanges.
    void SetMaxArmor(int value);
    int Attack() const;
    void SetAttack(int value);
    int RocketAttack() const;
    void SetRocketAttack(int value);
    float MaxSpeedPure() const;
    void SetMaxSpeedPure(float value);
    float ROF() const;
    void SetROF(float value);
    float FlareROF() const;
    void SetFlareROF(float value);
    int Regeneration() const;
    // On the owner's copy also restarts the regeneration routine.
    void SetRegeneration(int value);
    int Shield() const;
    void SetShield(int value);
    float TakenDamageRatio() const;
    void SetTakenDamageRatio(float value);
    virtual float MaxSpeed() const;
    float SpeedRatio() const;
    float OdometerRatio() const;
    int ExperienceBonus() const;
    bool DoubleExperience() const;
    float GetParameterForCalc(VehicleEffect::ParameterType type) const;
    // Integer parameters take the value rounded half to even.
    void SetParameter(VehicleEffect::ParameterType type, float value);
    // Stops a running regeneration and starts it again while there is one and the vehicle is active.
    void RestartRegeneration();

protected:
    VehicleController& vehicle;

private:
    engine::Routine Regenerate();

    engine::Coroutine regeneration;
};
