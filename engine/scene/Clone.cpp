#include "engine/scene/Clone.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>

#include "engine/base/Debug.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectWorld.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

void CloneMap::Add(const Object* original, Object* copy) {
    pairs_.emplace_back(original, copy);
}

void CloneMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Object* CloneMap::Find(Object* object) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), object,
                               [](const auto& pair, const Object* key) { return pair.first < key; });
    return it != pairs_.end() && it->first == object ? it->second : object;
}

namespace {

struct ObjectValue {
    Object* object;
};
struct AssetValue {
    Asset* asset;
};
struct Node;
// The fields of a record (found by name) or the elements of a list (in order).
struct Group {
    bool list = false;
    std::vector<Node> nodes;
};
struct Node {
    const char* name;
    std::variant<bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3, Vector4, Quaternion,
                 Color, ObjectValue, AssetValue, Group>
        value;
};

// Hands every plain value to the visitor's one templated handler, Plain(name, value).
template <class Derived>
class PlainValues : public FieldVisitor {
public:
    void Value(const char* name, bool& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, int32_t& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, int64_t& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, float& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, double& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, std::string& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, Vector2& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, Vector3& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, Vector4& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, Quaternion& v) override { static_cast<Derived*>(this)->Plain(name, v); }
    void Value(const char* name, Color& v) override { static_cast<Derived*>(this)->Plain(name, v); }
};

// Reads a component's fields out, as they are.
class FieldRecorder final : public PlainValues<FieldRecorder> {
public:
    FieldRecorder() { stack_.push_back(&root_); }
    Group Take() { return std::move(root_); }

    bool Loading() const override { return false; }
    template <class T>
    void Plain(const char* name, T& v) {
        Put(name, v);
    }
    void Reference(const char* name, const ObjectBinding& binding) override {
        Put(name, ObjectValue{binding.current});
    }
    void AssetReference(const char* name, const AssetBinding& binding) override {
        Put(name, AssetValue{binding.current});
    }
    bool BeginArray(const char* name, size_t& size) override {
        Begin(name, true).nodes.reserve(size);
        return true;
    }
    void EndArray() override { stack_.pop_back(); }
    bool BeginRecord(const char* name) override {
        Begin(name, false);
        return true;
    }
    void EndRecord() override { stack_.pop_back(); }

private:
    template <class T>
    void Put(const char* name, const T& value) {
        stack_.back()->nodes.push_back(Node{name, value});
    }
    // Only the innermost group grows while it is open, so the outer ones stay where they are.
    Group& Begin(const char* name, bool list) {
        auto& nodes = stack_.back()->nodes;
        nodes.push_back(Node{name, Group{list, {}}});
        Group& group = std::get<Group>(nodes.back().value);
        stack_.push_back(&group);
        return group;
    }

    Group root_;
    std::vector<Group*> stack_;
};

// Fills a new component's fields from what a recorder read out of the original.
class FieldPlayer final : public PlainValues<FieldPlayer> {
public:
    FieldPlayer(Group fields, const CloneMap& map) : fields_(std::move(fields)), map_(map) {
        stack_.push_back({&fields_, 0});
    }

    bool Loading() const override { return true; }
    template <class T>
    void Plain(const char* name, T& v) {
        Take(name, v);
    }
    void Reference(const char* name, const ObjectBinding& binding) override {
        ObjectValue value{nullptr};
        if (Take(name, value))
            binding.assignDirect(map_.Find(value.object));
    }
    void AssetReference(const char* name, const AssetBinding& binding) override {
        AssetValue value{nullptr};
        if (Take(name, value))
            binding.assignDirect(value.asset);
    }
    bool BeginArray(const char* name, size_t& size) override {
        Group* group = Open(name, true);
        if (group)
            size = group->nodes.size();
        return group != nullptr;
    }
    void EndArray() override { stack_.pop_back(); }
    bool BeginRecord(const char* name) override { return Open(name, false) != nullptr; }
    void EndRecord() override { stack_.pop_back(); }

private:
    struct Frame {
        Group* group;
        size_t next;
    };

    static bool SameName(const char* a, const char* b) {
        return a == b || (a && b && std::strcmp(a, b) == 0);
    }

    // The node of a field: the next one when the fields come in the order they were read, else the one
    // of that name. List elements come in order.
    Node* Next(const char* name) {
        Frame& top = stack_.back();
        auto& nodes = top.group->nodes;
        if (top.group->list || (top.next < nodes.size() && SameName(nodes[top.next].name, name))) {
            return top.next < nodes.size() ? &nodes[top.next++] : nullptr;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (SameName(nodes[i].name, name)) {
                top.next = i + 1;
                return &nodes[i];
            }
        }
        return nullptr;
    }

    template <class T>
    bool Take(const char* name, T& out) {
        Node* node = Next(name);
        T* value = node ? std::get_if<T>(&node->value) : nullptr;
        if (!value)
            return false;
        out = std::move(*value);
        return true;
    }

    Group* Open(const char* name, bool list) {
        Node* node = Next(name);
        Group* group = node ? std::get_if<Group>(&node->value) : nullptr;
        if (!group || group->list != list)
            return nullptr;
        stack_.push_back({group, 0});
        return group;
    }

    Group fields_;
    const CloneMap& map_;
    std::vector<Frame> stack_;
};

}  // namespace

void CloneFields(const Component& original, Component& copy, const CloneMap& map) {
    FieldRecorder recorder;
    // Fields is one binding for both directions; a pass that is not loading only reads.
    const_cast<Component&>(original).Fields(recorder);
    FieldPlayer player(recorder.Take(), map);
    copy.Fields(player);
}

namespace {

struct PendingFields {
    const ComponentRegistry::Entry* entry;
    const Component* original;
    Component* copy;
};

}  // namespace

class ObjectClonerImpl {
public:
    // Makes the objects and components of the tree without waking anything; the fields come once
    // every copy exists, so that references in any direction find theirs. The copy is placed only once
    // it is whole, so a copy made under its own original does not copy itself.
    static std::unique_ptr<GameObject> CopyTree(const GameObject& from, Scene* scene, CloneMap& map,
                                                std::vector<PendingFields>& pending) {
        std::unique_ptr<GameObject> owned(new GameObject(from.name(), scene));
        GameObject* object = owned.get();
        object->activeSelf_ = from.activeSelf_;
        object->layer_ = from.layer_;
        object->tag_ = from.tag_;
        const Transform* fromTransform = from.transform();
        Transform* transform = object->transform();
        transform->SetLocalPosition(fromTransform->localPosition());
        transform->SetLocalRotation(fromTransform->localRotation());
        transform->SetLocalScale(fromTransform->localScale());
        map.Add(&from, object);
        map.Add(fromTransform, transform);

        for (const auto& component : from.Components()) {
            if (component.get() == fromTransform)
                continue;
            const Component& original = *component;
            const auto* entry = ComponentRegistry::Find(typeid(original));
            if (!entry) {
                Debug::LogError("Cannot copy a component of an unregistered type on '" +
                                fromTransform->Path() + "'.");
                map.Add(&original, nullptr);
                continue;
            }
            std::unique_ptr<Component> made = entry->create();
            if (auto* behaviour = ComponentCast<Behaviour>(made.get())) {
                behaviour->SetEnabled(static_cast<const Behaviour&>(original).enabled());
            }
            Component* copy = object->Attach(std::move(made), entry->scriptCallbacks, false);
            map.Add(&original, copy);
            pending.push_back({entry, &original, copy});
        }
        for (const auto& child : from.Children())
            object->AdoptChild(CopyTree(*child, scene, map, pending));
        return owned;
    }

    // Nothing in the copy wakes before Wake.
    static GameObject* Place(std::unique_ptr<GameObject> copy, Scene* scene, Transform* parent) {
        GameObject* root = copy.get();
        root->constructing_ = true;
        if (parent) {
            parent->gameObject()->AdoptChild(std::move(copy));
        } else {
            scene->AdoptRoot(std::move(copy));
        }
        return root;
    }

    static void Wake(GameObject* root) {
        root->constructing_ = false;
        root->UpdateActivity(root->ParentActive());
    }
};

GameObject* ObjectCloner::Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                                      const Quaternion* rotation) {
    Scene* scene = parent ? parent->gameObject()->scene() : ObjectWorld::Current().ActiveScene();
    CloneMap map;
    std::vector<PendingFields> pending;
    GameObject* root =
        ObjectClonerImpl::Place(ObjectClonerImpl::CopyTree(original, scene, map, pending), scene, parent);
    map.Seal();
    for (const PendingFields& fields : pending) {
        try {
            fields.entry->clone(*fields.original, *fields.copy, map);
        } catch (const std::exception& e) {
            Debug::LogError("Copy of '" + original.name() + "': component '" + fields.entry->name + "' on '" +
                            fields.original->transform()->Path() + "': " + e.what());
        }
    }
    root->SetName(root->name() + "(Clone)");
    if (position)
        root->transform()->SetPosition(*position);
    if (rotation)
        root->transform()->SetRotation(*rotation);
    ObjectClonerImpl::Wake(root);
    return root;
}

}  // namespace engine
