/*
 * Moves the visible parts of an aircraft and leaves its flight alone. Start gathers the propellers
 * and ailerons and stores the body's rest position; Receive depends on that stored state each time
 * it runs. The shake is added to the rest position, not to the body's present one, so offsets
 * never build up.
 */
#include "game/battle/vehicles/air/AircraftAnimationController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/air/MovingParts.h"
#include "game/core/math/Random.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(AircraftAnimationController, "AircraftAnimationController");

namespace {

// Speeds of smaller magnitude than this leave the propellers where they are.
constexpr float STILL = 0.000001F;

// A cosmetic draw: the shake never touches what the battle decides.
engine::Vector3 RandomUnitVector() {
    core::Random& random = MiscTools::presentationRandom.live();
    // An even height plus an even angle around the axis spreads directions evenly over the sphere,
    // where two even angles would crowd the poles. With z = 0.6 the ring is 0.8, and 0.36 + 0.64
    // gives length 1.
    const float z = static_cast<float>(random.NextDouble() * 2 - 1);
    const float angle = static_cast<float>(random.NextDouble()) * 2 * engine::Mathf::PI;
    const float ring = std::sqrt(1 - z * z);
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

void AircraftAnimationController::Start() {
    aircraftController = GetComponent<AircraftController>();
    // Emptied first, so that running Start again does not list a part twice.
    ailerons.clear();
    for (Aileron* aileron : GetComponentsInChildren<Aileron>(true))
        ailerons.emplace_back(aileron);
    propellers.clear();
    for (Propeller* propeller : GetComponentsInChildren<Propeller>(true))
        propellers.emplace_back(propeller);
    if (AircraftController* aircraft = aircraftController.get())
        if (const engine::Transform* body = aircraft->Body())
            initialBodyLocalPosition = body->localPosition();
}

void AircraftAnimationController::Receive() {
    AircraftController* aircraft = aircraftController.get();
    if (aircraft == nullptr)
        return;
    engine::Transform* body = aircraft->Body();
    // Out of play the body goes back to rest, or the last shake offset would stay on it.
    if (!aircraft->IsAvailable()) {
        if (body != nullptr)
            body->SetLocalPosition(initialBodyLocalPosition);
        return;
    }
    const bool main = aircraft->IsMain();
    const float speed = main ? aircraft->TargetSpeed() : aircraft->CurrentSpeed();
    // The magnitude is tested, so a negative speed turns the propellers too, with its sign passed
    // on.
    if (std::fabs(speed) >= STILL)
        for (const engine::Ref<Propeller>& propeller : propellers)
            if (Propeller* turning = propeller.get())
                turning->Rotate(speed);
    if (!main)
        return;
    requiredVerticalTurnValue = aircraft->YAxisControl();
    // Each call closes an eighth of the remaining gap: from 0 towards 1 it gives 0.125, then about
    // 0.234. The smoothing therefore depends on how often Receive is called.
    currentVerticalTurnValue =
        engine::Mathf::Lerp(currentVerticalTurnValue, requiredVerticalTurnValue, STEERING_SMOOTHNESS_RATIO);
    requiredHorizontalTurnValue = aircraft->XAxisControl();
    currentHorizontalTurnValue = engine::Mathf::Lerp(currentHorizontalTurnValue, requiredHorizontalTurnValue,
                                                     STEERING_SMOOTHNESS_RATIO);
    for (const engine::Ref<Aileron>& aileron : ailerons) {
        if (Aileron* surface = aileron.get()) {
            surface->Turn(Aileron::Steering::Horizontal, currentHorizontalTurnValue);
            surface->Turn(Aileron::Steering::Vertical, currentVerticalTurnValue);
        }
    }
    // At a current speed of 80 the offset is 0.01 long; at zero speed the body sits at rest.
    if (body != nullptr)
        body->SetLocalPosition(initialBodyLocalPosition +
                               RandomUnitVector() * (aircraft->CurrentSpeed() * SHAKING_RATIO));
}
