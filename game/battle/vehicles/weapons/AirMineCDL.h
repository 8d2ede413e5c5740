#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class Animation;
struct AnimationClip;
}  // namespace engine

// The air mine's object: it plays every animation of the object in turn each time it comes on, and rights
// itself towards the world's up.
class AirMineCDL : public engine::Script {
public:
    // Radians per second the up axis turns towards the world's up.
    static constexpr float STABILIZATION_SPEED = 1.0F;
    // Degrees of tilt it leaves alone.
    static constexpr float TILT_TOLERANCE = 0.01F;

    // The clips of the animation's states as of the last enable.
    std::vector<const engine::AnimationClip*> clips;
    engine::Ref<engine::Animation> animation;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
