/*
 * Holds the camera at a constant offset from the followed vehicle and shifts both the camera and
 * the point it looks at by the same lead, so the view slides over the ground without turning. The
 * motion step works out the lead and stores the camera place, and the move step then applies both,
 * so the lead must be settled before the move.
 */
#include "game/cameras/GroundCameraBQ.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"

ENGINE_REGISTER_COMPONENT(GroundCameraBQ, "GroundCameraBQ");

void GroundCameraBQ::SetRatioTurretOffset(float value) {
    // The cast gives null when the current rig is of another kind or there is none, and the call
    // then does nothing.
    if (auto* rig = dynamic_cast<GroundCameraBQ*>(GroundCamInstance()))
        rig->ratioTurretOffset = value;
}

// The lead fades back to nothing while the stick rests or the auto-aim turns the turret.
void GroundCameraBQ::CamRegularMotion() {
    VehicleController* inView = vehicleInView.get();
    if (inView == nullptr)
        return;
    if (inView == myVehicle.get()) {
        auto* animal = dynamic_cast<TankControllerBQ*>(inView);
        const engine::Vector2 stick = animal != nullptr ? animal->TurretAxis() : engine::Vector2();
        engine::Vector3 lead;
        if (animal != nullptr && animal->TargetAutoAim() == nullptr &&
            stick.magnitude() >= MIN_STICK_FOR_LEAD) {
            // The offset reversed and flattened is the screen's up direction on the ground. An
            // offset of (0, 20, -10) gives forward (0, 0, 1), and its cross product with down
            // gives side (1, 0, 0), the screen's right.
            engine::Vector3 forward = -camDeltaDefault;
            forward.y = 0;
            forward = forward.normalized();
            const engine::Vector3 side =
                engine::Vector3::Cross(forward, engine::Vector3::down()).normalized();
            lead = (forward * stick.y + side * stick.x) * (inView->MaxAimDistance() * ratioTurretOffset);
        }
        // Closes a share of the remaining gap each frame: at speed 1 and a frame of 0.02 s, a
        // fiftieth of it.
        turretDirectionOffset =
            engine::Vector3::Lerp(turretDirectionOffset, lead, speedTurretOffset * engine::Time::deltaTime());
    } else {
        // Dropped at once rather than faded, so that a lead built up on the own vehicle does not
        // shift the view of another one.
        turretDirectionOffset = engine::Vector3::zero();
    }
    camPos = inView->transform()->position() + camDeltaDefault + turretDirectionOffset;
    NormalMove();
}

void GroundCameraBQ::NormalMove() {
    const VehicleController* inView = vehicleInView.get();
    if (inView == nullptr)
        return;
    transform()->SetPosition(camPos);
    transform()->LookAt(inView->transform()->position() + turretDirectionOffset);
}

void GroundCameraBQ::SwitchToMyVehicle(EventInfo_SimpleEvent&) {
    VehicleController* mine = myVehicle.get();
    if (mine == nullptr)
        return;
    currentState = regularState.get();
    killer.Reset();
    vehicleInView = mine;
    // Moves the rig within this call instead of at the next update; the motion reads the vehicle
    // in view, so that is set first.
    CamRegularMotion();
}

void GroundCameraBQ::SwitchToKiller() {
    // With no killer the vehicle in view becomes null, and the motion returns at once and leaves
    // the rig where it is.
    vehicleInView = killer;
    CamRegularMotion();
}

void GroundCameraBQ::Fields(engine::FieldVisitor& f) {
    GroundCamera::Fields(f);
    f("camDeltaDefault", camDeltaDefault);
    f("speedTurretOffset", speedTurretOffset);
    f("ratioTurretOffset", ratioTurretOffset);
}
