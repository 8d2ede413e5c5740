#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"

namespace engine {

// One layer of an animator and the clip of the state it plays.
struct AnimatorLayer {
    std::string name;
    AnimationClip clip;

    void Fields(FieldVisitor& f) {
        f("name", name);
        f("clip", clip);
    }
};

// Plays the clip of every layer on game time while enabled, from its start each time it is enabled, writing
// its curves into the fields of the object's components. A clip that does not loop holds its last value.
class Animator : public Script {
public:
    std::vector<AnimatorLayer> layers;

    // The clip playing on the layer; null for a layer it lacks or a clip without length.
    const AnimationClip* GetCurrentClip(int layerIndex) const;
    // Seconds into the layer's clip; 0 for a layer it lacks.
    float GetLayerTime(int layerIndex) const;

    // Moves every layer on by that many seconds and writes the clips there, as a frame does.
    void Advance(float seconds);
    // A named switch the states read; false for one never set.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A named number the states read; 0 for one never set.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& f) override { f("layers", layers); }

private:
    void Sample();

    // One per layer, grown to `layers` when enabled.
    std::vector<float> times_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
