/*
 * Forwards the start and end of a physics collision to the virtual CollisionAction as true and
 * false, but only while selfReaction is set.
 */
#include "game/battle/props/CollisionBase.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(CollisionBase, "CollisionBase");

void CollisionBase::OnCollisionEnter(const engine::Collision&) {
    if (selfReaction)
        CollisionAction(true);
}

void CollisionBase::OnCollisionExit(const engine::Collision&) {
    if (selfReaction)
        CollisionAction(false);
}

void CollisionBase::Fields(engine::FieldVisitor& f) {
    f("selfReaction", selfReaction);
}
