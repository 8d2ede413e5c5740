#pragma once

#include <functional>
#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

class VehicleController;

// What aiming asks of the battle interface, the battle camera, the vehicle markers and the input facade,
// which connect themselves here when they are built. Per client; each member states its absent answer.
struct AimingHooks {
    // Absent: no gunsight is shown.
    std::function<void(engine::Vector3 point, float distance)> showGunSightForWorld;
    // Absent: there is no gunsight to hide.
    std::function<void()> hideGunSight;
    // Absent: no vehicle carries an aim mark.
    std::function<void(VehicleController& vehicle, bool marked)> setMarked;
    // Absent: the camera is never zoomed.
    std::function<bool()> isCameraZoomed;
    // Absent: 0, so a zoomed turret with a target turns at the slowest zoomed rate.
    std::function<float()> turretIndicationZoomSqrDist;
    // The battle camera's line of sight while it follows the local player's vehicle. Absent: none, and the
    // local vehicle aims along the line from its camera point to its look point, where the camera would be.
    std::function<std::optional<engine::Ray>()> cameraRay;
    // The player's turret turn for this frame in degrees. Absent: 0, no turret input.
    std::function<float(const VehicleController& vehicle)> turretAxisControl;

    // The current client's hooks.
    static AimingHooks& Current();
};
