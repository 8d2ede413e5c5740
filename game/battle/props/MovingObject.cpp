/*
 * Moves an object along its direction and turns it towards a target rotation every frame. Start
 * sets up two repeating timers that, when wandering is on, draw a new direction and a new target
 * at random; Update only reads what they left. With wandering off the timers still run but change
 * nothing.
 */
#include "game/battle/props/MovingObject.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/math/Random.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(MovingObject, "MovingObject");

// A uniform height and a uniform angle spread the points evenly over the sphere. The ring is the
// circle's radius at that height: z 0.6 gives 0.8.
engine::Vector3 MovingObject::RandomOnUnitSphere() {
    const float z = static_cast<float>(MiscTools::random->NextDouble() * 2 - 1);
    const float angle = static_cast<float>(MiscTools::random->NextDouble()) * 2 * engine::Mathf::PI;
    const float ring = std::sqrt(1 - z * z);
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

void MovingObject::Start() {
    // Without this the object would turn towards the identity rotation until a target is drawn.
    targetRotation = transform()->localRotation();
    InvokeRepeating(
        "ChangeDirection", [this] { ChangeDirection(); }, 0, changeDirectionSeconds);
    InvokeRepeating(
        "ChangeRotation", [this] { ChangeRotation(); }, 0, changeRotationSeconds);
    engine::Debug::Log(core::Format("[MovingObject] {0} sets off at {1:F1} a second{2}.",
                                    gameObject()->name(), speed,
                                    randomDirectionEnabled ? ", wandering" : ""));
}

void MovingObject::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Translate(direction * speed * dt, true);
    // At 10 degrees a second, a frame of 0.02 s turns it by at most 0.2 degrees.
    transform()->SetLocalRotation(
        engine::Quaternion::RotateTowards(transform()->localRotation(), targetRotation, rotationSpeed * dt));
}

void MovingObject::ChangeDirection() {
    if (!randomDirectionEnabled)
        return;
    direction = RandomOnUnitSphere();
    if (!verticalDirectionEnabled) {
        direction.y = 0;
        // Dropping y shortens the vector, which would slow the object: (0.6, 0.8, 0) becomes (0.6,
        // 0, 0), then (1, 0, 0).
        direction.Normalize();
    }
}

void MovingObject::ChangeRotation() {
    if (randomDirectionEnabled)
        targetRotation = engine::Quaternion::LookRotation(RandomOnUnitSphere());
}

void MovingObject::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("direction", direction);
    f("randomDirectionEnabled", randomDirectionEnabled);
    f("verticalDirectionEnabled", verticalDirectionEnabled);
    f("rotationSpeed", rotationSpeed);
    f("changeDirectionSeconds", changeDirectionSeconds);
    f("changeRotationSeconds", changeRotationSeconds);
}
