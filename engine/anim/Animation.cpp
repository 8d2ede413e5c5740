/*
 * Plays keyframed clips by moving a clock on game time and writing each curve's value into the
 * object. Play, PlayQueued and CrossFade start a clip through Begin, which sets the clock and
 * samples at once; Update then moves the clock, deals with the clip's end and samples again. The
 * current and queued clips are raw pointers into `clip` and `clips`, so code that replaces or
 * grows `clips` during play must re-aim them, as AddClip does. Sampling reaches float fields by
 * name through the components' own Fields methods, and treats the axes of the local position
 * apart.
 */
#include "engine/anim/Animation.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::Animation, "Animation");

namespace engine {

namespace {

// Sets one float field by name and leaves everything else as it is.
class FloatFieldWriter final : public FieldVisitor {
public:
    // Keeps a reference to the name, so the string must outlive the writer; in SampleClip the
    // curve owns it.
    FloatFieldWriter(const std::string& name, float value) : name_(name), value_(value) {}

    bool Loading() const override { return true; }
    void Value(const char* name, float& v) override {
        if (name != nullptr && name_ == name)
            v = value_;
    }
    void Value(const char*, bool&) override {}
    void Value(const char*, int32_t&) override {}
    void Value(const char*, int64_t&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vector2&) override {}
    void Value(const char*, Vector3&) override {}
    void Value(const char*, Vector4&) override {}
    void Value(const char*, Quaternion&) override {}
    void Value(const char*, Color&) override {}
    void Reference(const char*, const ObjectBinding&) override {}
    void AssetReference(const char*, const AssetBinding&) override {}
    bool BeginArray(const char*, size_t&) override { return false; }
    void EndArray() override {}
    bool BeginRecord(const char*) override { return false; }
    void EndRecord() override {}

private:
    const std::string& name_;
    float value_;
};

}  // namespace

// Scans the keys from the front, so they must be in ascending time. Without keys the value is 0.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // The first key at or after `t` ends the segment. With keys (0, 0) and (0.5, 1), t = 0.25
        // gives 0 + 1 * 0.25 / 0.5 = 0.5. Two keys at the same time make a step: the earlier one
        // holds at that exact time, the later one just after it.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

bool Animation::Play() {
    queue_.clear();
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!(clip.length > 0))
        return false;
    Begin(clip);
    return true;
}

void Animation::Stop() {
    playing_ = false;
    queue_.clear();
}

// The pointers stay good only until `clips` is changed. Lookups by name walk this order, so `clip`
// wins over an entry of `clips` with the same name.
std::vector<const AnimationClip*> Animation::States() const {
    std::vector<const AnimationClip*> states;
    if (!clip.name.empty())
        states.push_back(&clip);
    for (const AnimationClip& other : clips)
        states.push_back(&other);
    return states;
}

bool Animation::PlayQueued(const std::string& name) {
    for (const AnimationClip* state : States()) {
        if (state->name != name)
            continue;
        // The first clip with the name decides; a later one with the same name is not tried.
        if (!(state->length > 0))
            return false;
        if (playing_)
            queue_.push_back(state);
        else
            Begin(*state);
        return true;
    }
    return false;
}

bool Animation::CrossFade(const std::string& name, float /*fadeLength*/) {
    // Looked up before the queue is cleared, so a refused call leaves the playing clip and the
    // queue as they were.
    const AnimationClip* state = GetClip(name);
    if (!state || !(state->length > 0))
        return false;
    queue_.clear();
    Begin(*state);
    return true;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const AnimationClip* state : States())
        if (state->name == name)
            return state;
    return nullptr;
}

void Animation::AddClip(const AnimationClip& added, const std::string& name) {
    if (GetClip(name))
        return;
    // The playing and queued clips may live in `clips`, which the addition may move.
    const auto indexOf = [this](const AnimationClip* state) -> std::ptrdiff_t {
        for (size_t i = 0; i < clips.size(); ++i)
            if (&clips[i] == state)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    // Positions are taken before the push_back, since the old addresses match nothing once the
    // list has moved. Null and `&clip` give -1 and are left alone: `clip` is a member and does not
    // move.
    const std::ptrdiff_t currentIndex = indexOf(current_);
    std::vector<std::ptrdiff_t> queuedIndices;
    for (const AnimationClip* queued : queue_)
        queuedIndices.push_back(indexOf(queued));
    clips.push_back(added);
    // Only the stored copy is renamed; the caller's clip keeps its own name.
    clips.back().name = name;
    if (currentIndex >= 0)
        current_ = &clips[static_cast<size_t>(currentIndex)];
    for (size_t i = 0; i < queue_.size(); ++i)
        if (queuedIndices[i] >= 0)
            queue_[i] = &clips[static_cast<size_t>(queuedIndices[i])];
}

// Keeps the address of `played`, so it must be a clip that lives in this component, not a
// temporary.
void Animation::Begin(const AnimationClip& played) {
    current_ = &played;
    playing_ = true;
    time_ = speed_ < 0 ? played.length : 0;
    // Samples now, so the fields show the first value without waiting for the next Update.
    Sample();
}

void Animation::Update() {
    if (!playing_)
        return;
    time_ += Time::deltaTime() * speed_;
    if (speed_ < 0 && time_ <= 0) {
        // fmod keeps the sign of the time, so adding the length wraps it back in: at length 1,
        // -0.25 becomes 0.75.
        time_ = current_->loop ? std::fmod(time_, current_->length) + current_->length : 0;
        Sample();
        if (!current_->loop)
            playing_ = false;
        return;
    }
    if (time_ >= current_->length) {
        if (current_->loop) {
            // fmod also copes with a frame longer than the clip: 2.25 at length 1 gives 0.25.
            time_ = std::fmod(time_, current_->length);
        } else {
            time_ = current_->length;
            // A frame seldom lands on the end exactly, so the clock is set to the length and
            // sampled there; otherwise the last value might not be written.
            Sample();
            if (queue_.empty()) {
                playing_ = false;
                return;
            }
            const AnimationClip* next = queue_.front();
            queue_.erase(queue_.begin());
            // The next clip starts afresh, and time beyond the old clip's end is not carried over.
            // Begin has sampled already, hence the return.
            Begin(*next);
            return;
        }
    }
    Sample();
}

void Animation::Sample() {
    // Needs `current_` set; Begin sets it together with `playing_`, which Update checks first.
    SampleClip(*current_, time_, *this);
}

void SampleClip(const AnimationClip& clip, float time, const Component& on) {
    static constexpr std::string_view positionPrefix = "localPosition.";
    for (const AnimationCurve& curve : clip.curves) {
        // Exactly one character may follow the prefix; a longer name is looked for among the float
        // fields instead.
        if (curve.property.starts_with(positionPrefix) && curve.property.size() == positionPrefix.size() + 1) {
            Transform* transform = on.transform();
            // Reads the position anew for each curve, so the other axes keep their values,
            // including those written by earlier curves of this clip.
            Vector3 position = transform->localPosition();
            const float value = curve.Evaluate(time);
            switch (curve.property.back()) {
            case 'x': position.x = value; break;
            case 'y': position.y = value; break;
            case 'z': position.z = value; break;
            // Goes on to the next curve of the outer loop, so an unknown axis moves nothing.
            default: continue;
            }
            transform->SetLocalPosition(position);
            continue;
        }
        FloatFieldWriter writer(curve.property, curve.Evaluate(time));
        // The name is offered to each component in turn: if two have a float field with that name
        // both are written, and if none has, nothing happens.
        for (Component* component : on.GetComponents<Component>())
            component->Fields(writer);
    }
}

}  // namespace engine
