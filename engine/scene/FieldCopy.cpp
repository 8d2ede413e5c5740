/*
 * Copies a component's fields by running its own Fields listing twice: on the source with a
 * visitor that appends each value to a flat list, then on the target with a visitor that reports
 * Loading and takes the values back in order. Field names are ignored and position alone pairs a
 * value with its field, so both passes must make the same sequence of visits.
 */
#include "engine/scene/FieldCopy.h"

#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/object/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
namespace {

// A type of its own, so that Take can tell an array's length from a number field.
struct ArraySize {
    size_t size;
};
using FieldValue = std::variant<bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3, Vector4,
                                Quaternion, Color, Object*, Asset*, ArraySize>;

// Both visitors walk the same fields in the same order, so the values line up by position.
class Recorder final : public FieldVisitor {
public:
    std::vector<FieldValue> values;

    // False keeps FieldVisitor::operator() from resizing the source's vectors or writing its enums
    // back.
    bool Loading() const override { return false; }
    void Value(const char*, bool& v) override { values.emplace_back(v); }
    void Value(const char*, int32_t& v) override { values.emplace_back(v); }
    // Enums and the integer types without an overload of their own arrive here too, widened to
    // int64_t by operator().
    void Value(const char*, int64_t& v) override { values.emplace_back(v); }
    void Value(const char*, float& v) override { values.emplace_back(v); }
    void Value(const char*, double& v) override { values.emplace_back(v); }
    void Value(const char*, std::string& v) override { values.emplace_back(v); }
    void Value(const char*, Vector2& v) override { values.emplace_back(v); }
    void Value(const char*, Vector3& v) override { values.emplace_back(v); }
    void Value(const char*, Vector4& v) override { values.emplace_back(v); }
    void Value(const char*, Quaternion& v) override { values.emplace_back(v); }
    void Value(const char*, Color& v) override { values.emplace_back(v); }
    void Reference(const char*, const ObjectBinding& binding) override {
        values.emplace_back(binding.current);
    }
    void AssetReference(const char*, const AssetBinding& binding) override {
        values.emplace_back(binding.current);
    }
    bool BeginArray(const char*, size_t& size) override {
        // The length goes ahead of the elements: a vector of int32_t {7, 9} becomes ArraySize 2,
        // 7, 9. An empty vector still records its 0, which empties the target's.
        values.emplace_back(ArraySize{size});
        return true;
    }
    void EndArray() override {}
    // Records leave no entry of their own; their fields follow inline, and Applier takes none for
    // them either.
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
};

class Applier final : public FieldVisitor {
public:
    explicit Applier(std::vector<FieldValue> values) : values_(std::move(values)) {}

    bool Loading() const override { return true; }
    void Value(const char*, bool& v) override { Take(v); }
    void Value(const char*, int32_t& v) override { Take(v); }
    void Value(const char*, int64_t& v) override { Take(v); }
    void Value(const char*, float& v) override { Take(v); }
    void Value(const char*, double& v) override { Take(v); }
    void Value(const char*, std::string& v) override { Take(v); }
    void Value(const char*, Vector2& v) override { Take(v); }
    void Value(const char*, Vector3& v) override { Take(v); }
    void Value(const char*, Vector4& v) override { Take(v); }
    void Value(const char*, Quaternion& v) override { Take(v); }
    void Value(const char*, Color& v) override { Take(v); }
    void Reference(const char*, const ObjectBinding& binding) override {
        Object* object = nullptr;
        Take(object);
        // A recorded null is assigned as well, clearing whatever the target referred to before.
        if (binding.assignDirect)
            binding.assignDirect(object);
    }
    void AssetReference(const char*, const AssetBinding& binding) override {
        Asset* asset = nullptr;
        Take(asset);
        if (binding.assignDirect)
            binding.assignDirect(asset);
    }
    bool BeginArray(const char*, size_t& size) override {
        ArraySize recorded{0};
        Take(recorded);
        // Comes in as the target's own length; operator() resizes the vector to the value set here
        // before visiting its elements.
        size = recorded.size;
        return true;
    }
    void EndArray() override {}
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}

private:
    template <class T>
    void Take(T& out) {
        if (next_ < values_.size()) {
            // An entry of another type yields null here, and the field keeps the value it had.
            if (const T* value = std::get_if<T>(&values_[next_]))
                out = *value;
        }
        // Advances even when nothing was taken, so one mismatch doesn't shift the fields after it.
        ++next_;
    }

    std::vector<FieldValue> values_;
    size_t next_ = 0;
};

}  // namespace

bool CopyFields(Component& from, Component& to) {
    // Compares the dynamic types, so a component and one derived from it count as different.
    if (typeid(from) != typeid(to))
        return false;
    Recorder recorder;
    from.Fields(recorder);
    Applier applier(std::move(recorder.values));
    to.Fields(applier);
    return true;
}

}  // namespace engine
