/*
 * Sets up the warplane on top of its flight base, finds the transforms used for shots and the
 * indicator, and ties the turn-back ability's reload to appearing and dying. The constructor
 * installs a spawn part that wraps the base spawn with the aircraft's own steps. The two event
 * handlers update the turn-back record first and then pass the event on to the base.
 */
#include "game/battle/vehicles/air/AircraftController.h"

#include <cmath>
#include <memory>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/AircraftAnimationController.h"
#include "game/battle/vehicles/air/FlightParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(AircraftController, "AircraftController");

class AircraftController::Spawn : public FlightSpawn {
public:
    explicit Spawn(AircraftController& aircraft) : FlightSpawn(aircraft), aircraft(aircraft) {}

    void ApplyAvailability() override {
        // The base does its part first; the lock is restarted only if the aircraft is out of play
        // afterwards.
        FlightSpawn::ApplyAvailability();
        if (!aircraft.IsAvailable())
            aircraft.RestartGuidance();
    }

protected:
    engine::Routine Routine() override {
        aircraft.SubscribeGuidance(true);
        co_yield FlightSpawn::Routine();
        // The aircraft may have gone while the base routine was running, so this is checked before
        // it is touched again.
        if (aircraft.IsDestroyed() || aircraft.gameObject() == nullptr)
            co_return;
        const float aimDistance = aircraft.MaxAimDistance();
        // Squared, a reach of 500 becomes 250000 and can be compared with squared distances
        // without a square root.
        aircraft.sqrMaxAimDistance = aimDistance * aimDistance;
        // The cosine shrinks as the angle grows: a limit of 60 degrees gives 0.5, and directions
        // inside the cone have a larger cosine.
        aircraft.minAimAngleCos = std::cos(aircraft.MaxShootAngle() * engine::Mathf::Deg2Rad);
    }

private:
    AircraftController& aircraft;
};

AircraftController::AircraftController() {
    // The part keeps a plain reference to this aircraft, so it must not be used after the aircraft
    // is gone.
    UsePart(std::make_unique<Spawn>(*this));
}

engine::Transform* AircraftController::ShotPoint() const {
    // Without an editor-set point, the aircraft's own transform stands in.
    return shotPointSL ? shotPointSL.get() : transform();
}

engine::Transform* AircraftController::CannonEnd() const {
    // An end under the turret wins over one directly under the aircraft. The field is mutable so
    // that this const getter can keep what it found.
    if (!cannonEnd) {
        engine::Transform* found = transform()->Find("Turret/CannonEnd");
        cannonEnd = found != nullptr ? found : transform()->Find("CannonEnd");
    }
    return cannonEnd.get();
}

engine::Transform* AircraftController::IndicatorPoint() const {
    if (!indicatorPoint)
        indicatorPoint = transform()->Find("IndicatorPoint");
    return indicatorPoint.get();
}

int AircraftController::QualityLevel() const {
    return IsMine() ? engine::QualitySettings::GetQualityLevel() : 1;
}

bool AircraftController::IsTurningBack() const {
    // No separate flag exists: the manoeuvre is under way whenever its record is neither waiting
    // nor reloading.
    return !turnBackData.IsWaiting() && !turnBackData.IsReloading();
}

// A death outside the manoeuvre leaves the record as it is, while the base is told of every event,
// whether or not the condition holds.
void AircraftController::OnTankKilledForMain(EventInfo_III& info) {
    // Only a death this client or the aircraft's owner tells of puts the ability into its reload.
    if (data && info.int1 == data->playerId && IsTurningBack() && MayTellItsDeath(Dispatcher::Sender()))
        turnBackData.Reload(engine::Time::time());
    FlightController::OnTankKilledForMain(info);
}

void AircraftController::OnMainTankAppeared(EventInfo_SimpleEvent& info) {
    // The ability is first ready one reload after the aircraft comes into play.
    turnBackData.Reload(engine::Time::time());
    FlightController::OnMainTankAppeared(info);
}

void AircraftController::Fields(engine::FieldVisitor& f) {
    // The base's fields are visited before these; run-time state such as the lock progress is not
    // listed here.
    FlightController::Fields(f);
    f("rocketLaunchPoints", rocketLaunchPoints);
    f("animationController", animationController);
    f("maxInclineAngle", maxInclineAngle);
    f("inclineSmooth", inclineSmooth);
    f("verticalTorqueAcceleration", verticalTorqueAcceleration);
    f("horizontalTorqueAcceleration", horizontalTorqueAcceleration);
    f("torqueBrake", torqueBrake);
    f("stabilizationDelay", stabilizationDelay);
    f("minUnstabilizedAngle", minUnstabilizedAngle);
    f("shotPointSL", shotPointSL);
}
