#include "engine/anim/Animation.h"

#include <cmath>
#include <cstring>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::Animation, "Animation");

namespace engine {

namespace {

// Sets one float field by name and leaves everything else as it is.
class FloatFieldWriter final : public FieldVisitor {
public:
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

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

bool Animation::Play() {
    if (!(clip.length > 0))
        return false;
    playing_ = true;
    time_ = 0;
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = false;
}

void Animation::Update() {
    if (!playing_)
        return;
    time_ += Time::deltaTime();
    if (time_ >= clip.length) {
        if (clip.loop) {
            time_ = std::fmod(time_, clip.length);
        } else {
            time_ = clip.length;
            playing_ = false;
        }
    }
    Sample();
}

void Animation::Sample() {
    for (const AnimationCurve& curve : clip.curves) {
        FloatFieldWriter writer(curve.property, curve.Evaluate(time_));
        for (Component* component : GetComponents<Component>())
            component->Fields(writer);
    }
}

}  // namespace engine
