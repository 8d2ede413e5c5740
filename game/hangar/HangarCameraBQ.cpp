/*
 * Glides the hangar camera between its start pose and the look points found under the vehicle
 * storage. Start saves the pose and collects the points, so it must run before a move is asked
 * for. Each request sets a target and takes the first step at once, and LateUpdate takes the rest.
 * Position and rotation have separate flags and may finish on different frames.
 */
#include "game/hangar/HangarCameraBQ.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/hangar/VehicleStorage.h"

ENGINE_REGISTER_COMPONENT(HangarCameraBQ, "HangarCameraBQ");
ENGINE_REGISTER_COMPONENT(HangarCameraControllerBQ, "HangarCameraControllerBQ");

void HangarCameraBQ::SaveInitialPosition() {
    positionInitial = transform()->position();
    rotationInitial = transform()->rotation();
}

// The path reads, for example, "CamLookPoints/OnOpenStatPageOfVehShop". Without a parent the
// reference stays empty, and a move to that point is ignored.
CamLookTransformBQ::CamLookTransformBQ(engine::Transform* parent, std::string_view name) {
    if (parent)
        lookTransform = parent->Find(std::string(CAM_LOOK_POINTS_PATH) + "/" + std::string(name));
}

void HangarCameraControllerBQ::Start() {
    if (HangarCameraManagerBQ* manager = hangarCameraManagerBQ.get())
        manager->SendCameraController(this);
    // A storage that is already set wins over the search.
    if (!vehicleStorageBQ)
        vehicleStorageBQ = engine::FindObjectOfType<VehicleStorage>();
    if (HangarCameraBQ* camera = hangarCameraBQ.get())
        camera->SaveInitialPosition();
    engine::Transform* storage = vehicleStorageBQ ? vehicleStorageBQ->transform() : nullptr;
    // The enumerator's name is also the scene object's name, so renaming either one alone loses
    // the look point.
    for (const Events page : {Events::OnOpenStatPageOfVehShop, Events::OnOpenCamoPageOfVehShop,
                              Events::OnOpenFlagPageOfVehShop, Events::OnEntryCrewShop})
        camLookTransforms[page] = CamLookTransformBQ(storage, engine::EnumName(page));
}

// A page without a look point leaves the camera and any glide under way as they are. The pose is
// copied now, so a point that moves later isn't followed.
void HangarCameraControllerBQ::MoveCameraToLookPoint(Events action) {
    const auto found = camLookTransforms.find(action);
    if (found == camLookTransforms.end() || !found->second.lookTransform)
        return;
    const engine::Transform& look = *found->second.lookTransform;
    MoveAndRotateCam(look.position(), look.rotation());
}

void HangarCameraControllerBQ::MoveCameraToInitialPosition() {
    if (const HangarCameraBQ* camera = hangarCameraBQ.get())
        MoveAndRotateCam(camera->PositionInitial(), camera->RotationInitial());
}

// Replaces the target of a glide under way. The flags come from the first step, so a camera
// already in place needs no further frames.
void HangarCameraControllerBQ::MoveAndRotateCam(engine::Vector3 position, engine::Quaternion rotation) {
    if (!hangarCameraBQ)
        return;
    positionTo = position;
    rotationTo = rotation;
    isNeedToMoveCam = !MoveStep();
    // The turn goes on frame by frame like the move, so a camera never stops looking askew.
    isNeedToRotateCam = !RotateStep();
}

bool HangarCameraControllerBQ::MoveStep() {
    engine::Transform* camera = hangarCameraBQ->transform();
    // The squared distance is compared, so a tolerance of 0.01 snaps the camera from less than 0.1
    // units away. A step that lands on the target still returns false, and the next one ends the
    // move.
    if ((camera->position() - positionTo).sqrMagnitude() < approximationTolerance) {
        camera->SetPosition(positionTo);
        return true;
    }
    camera->SetPosition(engine::Vector3::MoveTowards(camera->position(), positionTo,
                                                     cameraSpeed * engine::Time::deltaTime()));
    return false;
}

bool HangarCameraControllerBQ::RotateStep() {
    engine::Transform* camera = hangarCameraBQ->transform();
    // Here the tolerance is in degrees. At the default speed of 5 a turn of 90 degrees takes about
    // 18 seconds, often longer than the move, and IsMoving doesn't report it.
    if (engine::Quaternion::Angle(camera->rotation(), rotationTo) < approximationTolerance) {
        camera->SetRotation(rotationTo);
        return true;
    }
    camera->SetRotation(engine::Quaternion::RotateTowards(camera->rotation(), rotationTo,
                                                          cameraSpeed * engine::Time::deltaTime()));
    return false;
}

// The steps use the camera without a check of their own, so it is checked here first.
void HangarCameraControllerBQ::LateUpdate() {
    if (!hangarCameraBQ)
        return;
    if (isNeedToMoveCam && MoveStep())
        isNeedToMoveCam = false;
    if (isNeedToRotateCam && RotateStep())
        isNeedToRotateCam = false;
}

void HangarCameraControllerBQ::Fields(engine::FieldVisitor& f) {
    f("hangarCameraManagerBQ", hangarCameraManagerBQ);
    f("hangarCameraBQ", hangarCameraBQ);
    f("cameraSpeed", cameraSpeed);
    f("approximationTolerance", approximationTolerance);
}
