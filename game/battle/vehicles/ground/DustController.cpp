/*
 * Turns hard pitching or rolling of the vehicle into pooled dust effects. The collision callback
 * replaces the stored contact points, and the frame update reads them together with the vehicle's
 * local angular velocity. isDusting latches after a burst and clears only once both axes are under
 * the threshold. The points outlive the burst, so a later episode without a new collision start
 * uses them again.
 */
#include "game/battle/vehicles/ground/DustController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/MapAmbience.h"

ENGINE_REGISTER_COMPONENT(DustController, "DustController");

void DustController::Awake() {
    vehicleController = GetComponent<VehicleController>();
}

void DustController::OnCollisionEnter(const engine::Collision& collision) {
    groundContacts.clear();
    for (const engine::ContactPoint& contact : collision.contacts)
        groundContacts.push_back(contact.point);
}

void DustController::Update() {
    const engine::GameObject* dust = MapParticles::GroundDust();
    const VehicleController* vehicle = vehicleController.get();
    // Leaving here keeps isDusting as it was, so an episode neither starts nor ends while a
    // precondition is missing.
    if (dust == nullptr || vehicle == nullptr || !vehicle->IsAvailable() || groundContacts.empty())
        return;
    const engine::Vector3 angular = vehicle->LocalAngularVelocity();
    if (std::abs(angular.x) < angularVelocityThreshold && std::abs(angular.z) < angularVelocityThreshold) {
        isDusting = false;
        return;
    }
    if (isDusting)
        return;
    // A collision may have fewer points than the vehicle has dust emitters.
    const std::size_t count =
        std::min(groundContacts.size(), static_cast<std::size_t>(std::max(maxParticleSystems, 0)));
    // The inner max stops a negative setting from becoming a huge unsigned count. With three
    // contacts and a limit of two, the first two points get dust.
    for (std::size_t i = 0; i < count; ++i)
        EffectPoolDispatcher::GetFromPool(dust, groundContacts[i], engine::Quaternion::identity());
    isDusting = true;
}

void DustController::Fields(engine::FieldVisitor& f) {
    f("maxParticleSystems", maxParticleSystems);
    f("angularVelocityThreshold", angularVelocityThreshold);
}
