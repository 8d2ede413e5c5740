/*
 * Turns the rotors listed in the editor by the helicopter's current acceleration progress each
 * time the helicopter calls Receive.
 */
#include "game/battle/vehicles/air/HelicopterAnimationController.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/air/MovingParts.h"

ENGINE_REGISTER_COMPONENT(HelicopterAnimationController, "HelicopterAnimationController");

void HelicopterAnimationController::Awake() {
    helicopterController = GetComponent<HelicopterController>();
}

void HelicopterAnimationController::Receive() {
    const HelicopterController* helicopter = helicopterController.get();
    // Without a helicopter beside it the component does nothing.
    if (helicopter == nullptr)
        return;
    // Read once, so all rotors get the same value in one step.
    const float progress = helicopter->AccelerationProgress();
    for (const engine::Ref<Rotor>& rotor : rotors)
        if (Rotor* spun = rotor.get())
            spun->Rotate(progress);
}

void HelicopterAnimationController::Fields(engine::FieldVisitor& f) {
    f("rotors", rotors);
}
