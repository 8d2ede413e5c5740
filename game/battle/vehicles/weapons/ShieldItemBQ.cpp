/*
 * Matches the shield's visible child to its user's state in LateUpdate, after the frame's updates
 * have changed it. A user out of play ends the shield, and an invisible enemy hides it; timing and
 * removal come from ShieldItem.
 */
#include "game/battle/vehicles/weapons/ShieldItemBQ.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"

ENGINE_REGISTER_COMPONENT(ShieldItemBQ, "ShieldItemBQ");

void ShieldItemBQ::LateUpdate() {
    const VehicleController* user = owner.get();
    engine::GameObject* shown = childGO.get();
    if (user == nullptr || shown == nullptr)
        return;
    if (!user->IsAvailable()) {
        // Hiding the child first keeps later frames from asking for the end again.
        if (shown->activeSelf()) {
            shown->SetActive(false);
            Disappearing();
        }
        return;
    }
    // The local player's and friends' shields are left as they are, whatever hides their users.
    if (user->IsMain() || user->IsMainsFriend())
        return;
    const auto* animal = dynamic_cast<const TankControllerBQ*>(user);
    // A user that isn't an animal vehicle has no invisibility, so its shield counts as visible.
    const bool visible = animal == nullptr || !animal->InvisibilityEffect();
    if (shown->activeSelf() != visible)
        shown->SetActive(visible);
}

void ShieldItemBQ::Fields(engine::FieldVisitor& f) {
    ShieldItem::Fields(f);
    f("childGO", childGO);
}
