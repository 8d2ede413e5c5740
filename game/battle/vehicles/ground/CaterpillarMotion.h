#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "game/core/bus/EventInfo.h"

class VehicleController;

// Scrolls the track textures and turns the road wheels of a tracked vehicle from its motion: both tracks at
// the forward speed, one of them (both, in opposite directions, when standing) faster with the turn.
class CaterpillarMotion : public engine::Script {
public:
    // Below this forward speed the vehicle counts as standing.
    static constexpr float STANDING_SPEED = 0.4F;
    static constexpr float TURN_EPSILON = 0.000001F;
    static constexpr int EVENT_PRIORITY = 3;

    struct TrackSpeeds {
        float left = 0;
        float right = 0;
    };
    // The speed of each track for a forward speed and a turn speed about up (positive turns right).
    static TrackSpeeds TracksFor(float speed, float angularSpeed, float turningGain);

    // Editor-set: the tracks (and those of the lower detail level) and the parents of each side's road
    // wheels.
    engine::Ref<engine::GameObject> caterpillarLeft;
    engine::Ref<engine::GameObject> caterpillarRight;
    engine::Ref<engine::GameObject> caterpillarLeftLOD;
    engine::Ref<engine::GameObject> caterpillarRightLOD;
    engine::Ref<engine::GameObject> wheelsLeft;
    engine::Ref<engine::GameObject> wheelsRight;
    // The track texture runs along its x axis instead of its y axis.
    bool perpendicular = false;
    float trackSpinSpeed = 0.4F;
    float turningGain = 4;
    float wheelSpinSpeed = 80;

    engine::Ref<VehicleController> vehicleController;
    engine::Ref<engine::Material> caterpillarLeftMaterial;
    engine::Ref<engine::Material> caterpillarRightMaterial;
    engine::Ref<engine::Material> caterpillarLeftMaterialLOD;
    engine::Ref<engine::Material> caterpillarRightMaterialLOD;
    std::vector<engine::Ref<engine::Transform>> wheelTransformsLeft;
    std::vector<engine::Ref<engine::Transform>> wheelTransformsRight;

    // Moves the material's main texture along the track by `offset` × trackSpinSpeed × the frame time.
    void TracksControl(engine::Material* material, float offset) const;
    // Turns each wheel about its own x axis by wheelSpinSpeed × `offset` × the frame time degrees.
    void WheelsControl(const std::vector<engine::Ref<engine::Transform>>& wheels, float offset) const;
    // A quality change can give the tracks other materials.
    void OnQualitySettingsChanged(EventInfo_SimpleEvent& info);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void TakeMaterials();
};
