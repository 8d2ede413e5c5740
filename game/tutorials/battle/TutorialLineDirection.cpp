/*
 * Places a strip at a position, turns it towards a point and stretches it to reach there. Move and
 * SetDirection both lead to MoveDirection, which does the aiming; the isUseLastDirectionPoint flag
 * decides which of them triggers it.
 */
#include "game/tutorials/battle/TutorialLineDirection.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/effects/MeshController.h"

ENGINE_REGISTER_COMPONENT(TutorialLineDirection, "TutorialLineDirection");

void TutorialLineDirection::Awake() {
    if (meshController)
        meshController->SetWidth(width);
}

void TutorialLineDirection::Fields(engine::FieldVisitor& f) {
    f("selfT", selfT);
    f("meshController", meshController);
    f("width", width);
    f("isUseLastDirectionPoint", isUseLastDirectionPoint);
    f("lastDirectionPoint", lastDirectionPoint);
}

engine::Transform* TutorialLineDirection::Self() const {
    // Without an assigned transform the component moves its own object.
    return selfT ? selfT.get() : transform();
}

void TutorialLineDirection::Move(const engine::Vector3& pos) {
    // The position must be set before aiming, because MoveDirection measures from it.
    Self()->SetPosition(pos);
    if (isUseLastDirectionPoint)
        MoveDirection(lastDirectionPoint);
}

void TutorialLineDirection::MoveDirection(const engine::Vector3& point) {
    engine::Transform* self = Self();
    const engine::Vector3 toPoint = point - self->position();
    const float distance = toPoint.magnitude();
    // Length is set even for a zero distance, so the strip shrinks to nothing; from the origin to
    // (3, 0, 4) it is 5.
    if (meshController)
        meshController->SetLength(distance);
    // A zero direction has no rotation of its own: the line keeps the one it had.
    if (distance > engine::Vector3::kEpsilon)
        self->LookAt(point);
}

void TutorialLineDirection::SetDirection(const engine::Vector3& point, bool useLastDirectionPoint) {
    // A remembered point is just stored here, and the strip turns to it on the next Move.
    isUseLastDirectionPoint = useLastDirectionPoint;
    if (!isUseLastDirectionPoint)
        MoveDirection(point);
    else
        lastDirectionPoint = point;
}
