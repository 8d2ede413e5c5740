#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"

namespace engine {

// Binds a component's editor-set fields, in both directions: loading fills them (from a scene or
// template document, or from the original when a copy is made), the other direction reads them out.
// A component lists its fields once:
//     void Fields(FieldVisitor& f) override { f("labelTitle", labelTitle); f("speed", speed); }
class FieldVisitor {
public:
    struct ObjectBinding {
        Object* current = nullptr;
        // The object at a document path: picks what the field wants from it (the object or
        // one of its components) and stores it.
        std::function<void(GameObject*)> assignFromObject;
        std::function<void(Object*)> assignDirect;
    };
    struct AssetBinding {
        Asset* current = nullptr;
        // Loads the asset named by a document and stores it.
        std::function<bool(const std::string& path)> assignFromPath;
        // Stores an asset of the field's type (a copy takes the original's).
        std::function<void(Asset*)> assignDirect;
    };

    virtual ~FieldVisitor() = default;
    virtual bool Loading() const = 0;

    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int32_t& v) = 0;
    virtual void Value(const char* name, int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Vector4& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Reference(const char* name, const ObjectBinding& binding) = 0;
    virtual void AssetReference(const char* name, const AssetBinding& binding) = 0;
    // Loading: sets `size` from the document and returns false when the field is absent.
    // Elements are then visited with a null name.
    virtual bool BeginArray(const char* name, size_t& size) = 0;
    virtual void EndArray() = 0;
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;

    template <class T>
    void operator()(const char* name, T& value);
};

namespace fields_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept Record = requires(T& t, FieldVisitor& f) {
    t.Fields(f);
};

Object* ComponentOn(GameObject* object, bool (*matches)(Object*));
// `templateOrText`: whether a field of that type can hold a template or a text of the resources.
bool LoadAsset(const std::string& path, Asset*& out, bool (*matches)(Asset*), bool templateOrText);
template <class U>
inline constexpr bool HoldsTemplateOrText =
    std::is_same_v<U, Asset> || std::is_same_v<U, Template> || std::is_same_v<U, TextAsset>;
}  // namespace fields_detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    using namespace fields_detail;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                  std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        int64_t v = static_cast<int64_t>(value);
        Value(name, v);
        if (Loading())
            value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        if constexpr (std::is_base_of_v<Asset, U>) {
            AssetBinding binding;
            binding.current = value.get();
            binding.assignFromPath = [&value](const std::string& path) {
                Asset* asset = nullptr;
                bool ok = LoadAsset(
                    path, asset, [](Asset* a) { return dynamic_cast<U*>(a) != nullptr; },
                    HoldsTemplateOrText<U>);
                if (ok)
                    value = Ref<U>(static_cast<U*>(asset));
                return ok;
            };
            binding.assignDirect = [&value](Asset* a) { value = Ref<U>(dynamic_cast<U*>(a)); };
            AssetReference(name, binding);
        } else {
            ObjectBinding binding;
            binding.current = value.get();
            binding.assignFromObject = [&value](GameObject* object) {
                if constexpr (std::is_same_v<U, GameObject>) {
                    value = Ref<U>(object);
                } else {
                    value = Ref<U>(dynamic_cast<U*>(
                        ComponentOn(object, [](Object* o) { return dynamic_cast<U*>(o) != nullptr; })));
                }
            };
            binding.assignDirect = [&value](Object* o) { value = Ref<U>(dynamic_cast<U*>(o)); };
            Reference(name, binding);
        }
    } else if constexpr (IsVector<T>::value) {
        size_t size = value.size();
        if (!BeginArray(name, size))
            return;
        if (Loading())
            value.resize(size);
        for (auto& element : value)
            (*this)(nullptr, element);
        EndArray();
    } else if constexpr (Record<T>) {
        if (!BeginRecord(name))
            return;
        value.Fields(*this);
        EndRecord();
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by documents");
    }
}

}  // namespace engine
