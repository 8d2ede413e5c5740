/*
 * Holds the state that the trigger callbacks and the per-frame update share, with the flags
 * carrying a descent or a rise from one frame to the next.
 */
#pragma once

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class Collider;
class Template;
class Transform;
}  // namespace engine

// A part of a map (a barrier, a buoy) that sinks while physical bodies touch it and rises once they are gone.
class DescendingObject : public engine::Script {
public:
    static constexpr float ARRIVAL_DISTANCE = 0.00001F;

    // Share of the part's height that it sinks.
    float hidingRatio = 0.7F;
    float hidingSpeed = 3;
    engine::Ref<engine::Transform> moveablePart;
    engine::Ref<engine::Template> particleEffectPrefab;
    engine::Ref<engine::Transform> particleEffectPoint;
    // Set from the first step down until the part arrives.
    bool isHidingStarted = false;
    // Set on arrival at the bottom and kept through an undisturbed rise until the part is back at
    // the start.
    bool isHidden = false;
    bool isEffectPlayed = false;
    int collisionsCount = 0;
    engine::Vector3 startPosition;
    engine::Vector3 destination;
    engine::Bounds bounds;

    bool IsNeedHiding() const { return collisionsCount > 0 || (isHidingStarted && !isHidden); }
    bool IsNeedShowing() const { return collisionsCount < 1 && isHidden; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool Counts(const engine::Collider& other) const;
    void Hide();
    void Show();
};
