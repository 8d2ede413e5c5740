#pragma once

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class EventInfo_SimpleEvent;
class ProgressBar;

namespace engine {
class Camera;
}

namespace Drone {

class Drone;

// A drone's armour bar floating over it, coloured as friend or foe of the own vehicle.
class DroneIndicator : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<ProgressBar> armorProgressBar;
    engine::Color friendProgressbarFillerColor{0.3F, 0.85F, 0.35F, 1};
    engine::Color enemyProgressbarFillerColor{0.9F, 0.25F, 0.2F, 1};
    float minScaleRatio = 0.5F;
    float pixelsIndicatorUpToPer1000M = 5;

    // A copy of `prefab` under `parent`, showing `drone`.
    static DroneIndicator* Add(const engine::GameObject& prefab, engine::Transform& parent, Drone& drone);
    // The marker's scale for a viewport depth.
    static float ScaleFor(float viewportDepth, float minScaleRatio);

    void Init(Drone& drone, engine::Transform* parent);
    const Drone* ShownDrone() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Colour();
    void Subscribe(Drone& drone, bool on);
    void ArmorChanges(int armor, int maxArmor);
    void ActivityChanges(bool value);
    void DroneDestroy();
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);

    engine::Ref<engine::Camera> cachedCamera;
    engine::Ref<Drone> drone;
    bool destroyed = false;
    bool waitsForMainTank = false;
};

}  // namespace Drone
