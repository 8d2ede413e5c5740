#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Animator;
class Template;
}  // namespace engine

namespace Drone {

class Drone;

// A part of a drone template that plays the drone's fall when it is killed: it leaves the drone, which goes
// away at once, plays its animator's clip where the drone was, then shows the drone's explosion and ends.
class DroneCrashAnimation : public engine::Script {
public:
    static constexpr const char* EXPLODE_CALL = "Explode";

    engine::Ref<engine::Animator> animator;

    bool IsCrashing() const { return crashing; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void KillDrone(const engine::Template* explosion);
    void Explode();
    void DestroyDrone();
    void Subscribe(bool on);

    engine::Ref<Drone> drone;
    engine::Ref<const engine::Template> explosionEffect;
    std::string droneName;
    bool crashing = false;
};

}  // namespace Drone
