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

// One animated property: a float field, by its document name, of the components of the animated object, or
// one axis of the object's local position ("localPosition.x", ".y", ".z").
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

// Writes the clip's curves at `time` into the fields of the components of `on`'s object.
void SampleClip(const AnimationClip& clip, float time, const Component& on);

// Plays one clip at a time on game time, writing its curves into the fields of the object's components each
// frame. A clip that does not loop ends on its last value, and the next queued clip starts.
class Animation : public Script {
public:
    AnimationClip clip;
    // The other clips it can play by name.
    std::vector<AnimationClip> clips;

    // False, and nothing plays, for a clip without length. Forgets the queue.
    bool Play();
    // Leaves the fields at their last values and forgets the queue.
    void Stop();
    // Every clip it can play: a named `clip` first, then `clips`.
    std::vector<const AnimationClip*> States() const;
    // Plays the named clip once the one playing and those queued before it have ended: at once when nothing
    // plays. False for a name it lacks or a clip without length. A looping clip never ends.
    bool PlayQueued(const std::string& name);
    // The named clip at once, blending from the one playing over `fadeLength` seconds (nothing is drawn, so
    // the blend has no state of its own). False for a name it lacks or a clip without length.
    bool CrossFade(const std::string& name, float fadeLength);
    // The clip it can play under the name; null when it has none.
    const AnimationClip* GetClip(const std::string& name) const;
    // A copy of the clip under the name, playable from then on; a name it already has keeps its clip.
    void AddClip(const AnimationClip& added, const std::string& name);
    bool IsPlaying(const std::string& name) const { return playing_ && current_ && current_->name == name; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Where the playing clip stands; a clip started at a negative speed starts from its end.
    void SetTime(float time) { time_ = time; }
    // 1 plays forwards, -1 backwards to the clip's start.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // The clip playing, or the last one played; null before any.
    const AnimationClip* current() const { return current_; }

    void Update() override;
    void Fields(FieldVisitor& f) override {
        f("clip", clip);
        f("clips", clips);
    }

private:
    void Begin(const AnimationClip& played);
    void Sample();

    bool playing_ = false;
    float time_ = 0;
    float speed_ = 1;
    // Into `clip` or `clips`, which a document fills before anything plays.
    const AnimationClip* current_ = nullptr;
    std::vector<const AnimationClip*> queue_;
};

}  // namespace engine
