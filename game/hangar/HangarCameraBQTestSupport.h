#pragma once

#include <string>

#include "engine/base/EnumNames.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/hangar/HangarCameraBQ.h"
#include "game/hangar/VehicleStorage.h"

namespace hangar_camera_bq_testing {

using Events = HangarCameraManagerBQ::Events;

// The animal title's hangar camera as its scene holds it: the camera at (0, 5, -10), its controller and the
// manager, and under the podium a look point for each shop page at LookPointOf(page), but for `missing`.
// The controller finds the podium itself when `findPodium`.
struct CameraRig {
    HangarCameraManagerBQ* manager = nullptr;
    HangarCameraControllerBQ* controller = nullptr;
    engine::Transform* camera = nullptr;

    static constexpr engine::Vector3 START{0, 5, -10};
    static engine::Vector3 LookPointOf(Events page) { return {static_cast<float>(page), 1, -3}; }

    // A speed of 0 keeps the scene's.
    explicit CameraRig(float cameraSpeed = 1000, Events missing = Events::OnBackToMainMenu,
                       bool findPodium = false) {
        auto* podium = engine::GameObject::Create("VehicleStorageBQ");
        auto* points =
            engine::GameObject::Create(CamLookTransformBQ::CAM_LOOK_POINTS_PATH, podium->transform());
        for (const Events page : {Events::OnEntryCrewShop, Events::OnOpenStatPageOfVehShop,
                                  Events::OnOpenCamoPageOfVehShop, Events::OnOpenFlagPageOfVehShop}) {
            if (page == missing)
                continue;
            auto* point =
                engine::GameObject::Create(std::string(engine::EnumName(page)), points->transform());
            point->transform()->SetPosition(LookPointOf(page));
        }

        auto* holder = engine::GameObject::Create("HangarCameras");
        holder->SetActive(false);
        auto* lens = engine::GameObject::Create("Camera", holder->transform());
        lens->transform()->SetPosition(START);
        camera = lens->transform();
        manager = holder->AddComponent<HangarCameraManagerBQ>();
        controller = holder->AddComponent<HangarCameraControllerBQ>();
        controller->hangarCameraManagerBQ = manager;
        controller->hangarCameraBQ = lens->AddComponent<HangarCameraBQ>();
        if (findPodium) {
            podium->AddComponent<VehicleStorage>();
        } else {
            // Held inactive, it lays out no vehicles beside the scene's own storage.
            podium->SetActive(false);
            controller->vehicleStorageBQ = podium->AddComponent<VehicleStorage>();
        }
        if (cameraSpeed > 0)
            controller->cameraSpeed = cameraSpeed;
        holder->SetActive(true);
    }
};

}  // namespace hangar_camera_bq_testing
