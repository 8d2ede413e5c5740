#pragma once

#include "engine/base/Object.h"
#include "game/battle/vehicles/weapons/Shell.h"

class VariablesCollectionData;

// The animal title's shell: a larger collision ball set off from its centre, the speed and range of the
// catalogue's shell record, and a burst where its range ends. An immortal victim is reported but shown no
// damage here.
class ShellBQ : public Shell {
public:
    // Template-set: the ball's offset (world axes) and radius.
    engine::Ref<VariablesCollectionData> variablesCD;

    void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType) override;
    void PlayExplosionSound(engine::Vector3 position, bool hitsVehicle) override;
    void PlayEffect(bool hitsVehicle, engine::Vector3 position, engine::Quaternion rotation,
                    VehicleController* victim) override;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    bool ShowsLocalDamage(const VehicleController& victim) const override;

private:
    void LogHit() const;
};
