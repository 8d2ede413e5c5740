#pragma once

#include <optional>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class Collider;
class Transform;
}  // namespace engine

// A two-leaf gate of a map that slides open while something is in its trigger sphere.
class GateControl : public engine::Script {
public:
    static constexpr float TRIGGER_RADIUS = 2;
    static constexpr float TRIGGER_HEIGHT = 1;

    bool addTrigger = true;
    engine::Ref<engine::Transform> leftDoor;
    engine::Ref<engine::Transform> rightDoor;
    float travelDistance = 2.7F;
    float time = 1;
    // In the gate's space.
    engine::Vector3 direction = engine::Vector3(0, 1, 0);
    engine::Vector3 closedLeft;
    engine::Vector3 closedRight;
    engine::Vector3 openLeft;
    engine::Vector3 openRight;
    bool open = false;
    bool inTransition = false;
    engine::Ref<engine::AudioClip> soundfxOpen;
    engine::Ref<engine::AudioClip> soundfxClose;

    // A call while the leaves move is kept, the last one winning, and carried out once they stop, so a
    // gate left while opening closes after it opens.
    void Open();
    void Close();
    // Destroys everything below the gate at once.
    void RemoveChildren();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Move(bool opening);
    engine::Routine Moving(bool opening);

    std::optional<bool> wanted;
};

// The gate's sphere: whatever comes in opens the gate and whatever goes out closes it.
class GateTrigger : public engine::Script {
public:
    engine::Ref<GateControl> gate;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;
};
