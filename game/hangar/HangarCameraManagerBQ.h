#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

// The animal title's hangar camera: each shop page looks at the podium from its own point, and the main
// menu brings the camera back to where the scene put it.
class HangarCameraManagerBQ : public engine::Script {
public:
    enum class Events : int32_t {
        OnEntryCrewShop = 0,
        OnOpenStatPageOfVehShop = 1,
        OnOpenCamoPageOfVehShop = 2,
        OnOpenFlagPageOfVehShop = 3,
        OnBackToMainMenu = 4,
    };

    engine::Ref<engine::Transform> hangarCamera;
    // One per shop-page event, in the events' order; a missing point leaves the camera where it is.
    std::vector<engine::Ref<engine::Transform>> lookPoints;

    void OnCameraAction(Events action);
    Events LastAction() const { return lastAction; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    Events lastAction = Events::OnBackToMainMenu;
};
