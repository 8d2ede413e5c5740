#pragma once

#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/scene/Fields.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;

    void Fields(FieldVisitor& f) {
        f("time", time);
        f("value", value);
    }
};

// One animated property: a float field, by its document name, of the components of the animated object.
struct AnimationCurve {
    std::string property;
    // By ascending time; linear between keys, held before the first and after the last.
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
    void Fields(FieldVisitor& f) {
        f("property", property);
        f("keys", keys);
    }
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    void Fields(FieldVisitor& f) {
        f("name", name);
        f("length", length);
        f("loop", loop);
        f("curves", curves);
    }
};

// Plays one clip on game time, writing its curves into the fields of the object's components each frame.
// A clip that does not loop ends on its last value.
class Animation : public Script {
public:
    AnimationClip clip;

    // False, and nothing plays, for a clip without length.
    bool Play();
    // Leaves the fields at their last values.
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void Update() override;
    void Fields(FieldVisitor& f) override { f("clip", clip); }

private:
    void Sample();

    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine
