#pragma once

#include <map>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/hangar/HangarCameraManagerBQ.h"

class VehicleStorage;

// The animal title's hangar camera: it remembers the pose the scene gave it, to come back to.
class HangarCameraBQ : public engine::Script {
public:
    void SaveInitialPosition();
    engine::Vector3 PositionInitial() const { return positionInitial; }
    engine::Quaternion RotationInitial() const { return rotationInitial; }

private:
    engine::Vector3 positionInitial;
    engine::Quaternion rotationInitial;
};

// A point the camera looks from, found under the podium by its page's name.
struct CamLookTransformBQ {
    static constexpr char CAM_LOOK_POINTS_PATH[] = "CamLookPoints";

    CamLookTransformBQ() = default;
    CamLookTransformBQ(engine::Transform* parent, std::string_view name);

    engine::Ref<engine::Transform> lookTransform;
};

// Glides the hangar camera to a page's look point, or back to its start pose, at `cameraSpeed` units (and
// degrees) a second; a new target replaces the one it was heading for.
class HangarCameraControllerBQ : public engine::Script {
public:
    using Events = HangarCameraManagerBQ::Events;

    engine::Ref<HangarCameraManagerBQ> hangarCameraManagerBQ;
    engine::Ref<HangarCameraBQ> hangarCameraBQ;
    float cameraSpeed = 5;
    float approximationTolerance = 0.01F;
    // The podium the look points hang under: the scene's vehicle storage, found at start when unset.
    engine::Ref<VehicleStorage> vehicleStorageBQ;

    void MoveCameraToLookPoint(Events action);
    void MoveCameraToInitialPosition();
    bool IsMoving() const { return isNeedToMoveCam; }
    const std::map<Events, CamLookTransformBQ>& CamLookTransforms() const { return camLookTransforms; }

    void Start() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void MoveAndRotateCam(engine::Vector3 position, engine::Quaternion rotation);
    // True once the camera stands at the target.
    bool MoveStep();
    bool RotateStep();

    std::map<Events, CamLookTransformBQ> camLookTransforms;
    bool isNeedToMoveCam = false;
    bool isNeedToRotateCam = false;
    engine::Vector3 positionTo;
    engine::Quaternion rotationTo;
};
