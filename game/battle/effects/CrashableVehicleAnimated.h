#pragma once

#include "engine/anim/fwd.h"
#include "engine/base/Object.h"
#include "game/battle/effects/CrashableVehicleBase.h"

// A wreck that plays its fall from the kill: the space ship's and the aircraft's. The own vehicle's death
// presentation is over when the fall ends, and the wreck goes back hidden; any vehicle's appearance of the
// local player ends every fall.
class CrashableVehicleAnimated : public CrashableVehicleBase {
public:
    // Plays the wreck's fall.
    engine::Ref<engine::Animation> animation;

    bool IsCrashStarted() const { return isCrashStarted; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnTankKilled(EventInfo_III& info) override;
    void OnMainTankAppeared(EventInfo_SimpleEvent& info) override;
    // The fall is over.
    void EndCrash();
    void PlayFall();
    void StopFall();

    bool isCrashStarted = false;
};
