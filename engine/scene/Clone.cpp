#include "engine/scene/Clone.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>

#include "engine/base/ClientState.h"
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
// A record (its fields found by name) or a list (its elements in order): its fields follow its node in
// the one array of the component's fields, up to `end`, the place after the last of them and theirs.
struct Group {
    bool list = false;
    size_t end = 0;
};
struct Node {
    const char* name;
    std::variant<bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3, Vector4, Quaternion,
                 Color, ObjectValue, AssetValue, Group>
        value;
};

// A group open while the copy's fields are filled: its fields lie in [begin, end), `next` is the place of
// the one after the last taken.
struct OpenGroup {
    size_t begin;
    size_t end;
    size_t next;
    bool list;
};

// Where one component's fields pass from the original to the copy, kept by each client from copy to copy
// (thousands in a battle) so that its arrays keep their room.
struct FieldsInTransit {
    std::vector<Node> nodes;
    // The places of the groups open while recording.
    std::vector<size_t> recording;
    std::vector<OpenGroup> playing;
    bool busy = false;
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
    explicit FieldRecorder(FieldsInTransit& fields) : nodes_(fields.nodes), open_(fields.recording) {}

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
    bool BeginArray(const char* name, size_t&) override {
        Begin(name, true);
        return true;
    }
    void EndArray() override { End(); }
    bool BeginRecord(const char* name) override {
        Begin(name, false);
        return true;
    }
    void EndRecord() override { End(); }

private:
    template <class T>
    void Put(const char* name, const T& value) {
        nodes_.push_back(Node{name, value});
    }
    void Begin(const char* name, bool list) {
        open_.push_back(nodes_.size());
        nodes_.push_back(Node{name, Group{list, 0}});
    }
    void End() {
        std::get<Group>(nodes_[open_.back()].value).end = nodes_.size();
        open_.pop_back();
    }

    std::vector<Node>& nodes_;
    std::vector<size_t>& open_;
};

// Fills a new component's fields from what a recorder read out of the original.
class FieldPlayer final : public PlainValues<FieldPlayer> {
public:
    FieldPlayer(FieldsInTransit& fields, const CloneMap& map)
        : nodes_(fields.nodes), open_(fields.playing), map_(map) {
        open_.push_back({0, nodes_.size(), 0, false});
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
        if (!Open(name, true))
            return false;
        const OpenGroup& group = open_.back();
        size = 0;
        for (size_t i = group.begin; i < group.end; i = After(i))
            ++size;
        return true;
    }
    void EndArray() override { open_.pop_back(); }
    bool BeginRecord(const char* name) override { return Open(name, false); }
    void EndRecord() override { open_.pop_back(); }

private:
    static bool SameName(const char* a, const char* b) {
        return a == b || (a && b && std::strcmp(a, b) == 0);
    }

    // The place of the field after the one at `i`, past all of a group's own.
    size_t After(size_t i) const {
        const Group* group = std::get_if<Group>(&nodes_[i].value);
        return group ? group->end : i + 1;
    }

    // The node of a field: the next one when the fields come in the order they were read, else the one
    // of that name. List elements come in order.
    Node* Next(const char* name) {
        OpenGroup& top = open_.back();
        if (top.list || (top.next < top.end && SameName(nodes_[top.next].name, name))) {
            if (top.next >= top.end)
                return nullptr;
            Node* node = &nodes_[top.next];
            top.next = After(top.next);
            return node;
        }
        for (size_t i = top.begin; i < top.end; i = After(i)) {
            if (SameName(nodes_[i].name, name)) {
                top.next = After(i);
                return &nodes_[i];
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

    bool Open(const char* name, bool list) {
        Node* node = Next(name);
        const Group* group = node ? std::get_if<Group>(&node->value) : nullptr;
        if (!group || group->list != list)
            return false;
        const size_t begin = static_cast<size_t>(node - nodes_.data()) + 1;
        open_.push_back({begin, group->end, begin, list});
        return true;
    }

    std::vector<Node>& nodes_;
    std::vector<OpenGroup>& open_;
    const CloneMap& map_;
};

}  // namespace

void CloneFields(const Component& original, Component& copy, const CloneMap& map) {
    // A copy made while another's fields are played takes arrays of its own.
    FieldsInTransit& kept = Live<FieldsInTransit>();
    FieldsInTransit own;
    FieldsInTransit& fields = kept.busy ? own : kept;
    struct Release {
        FieldsInTransit& fields;
        ~Release() {
            fields.nodes.clear();
            fields.recording.clear();
            fields.playing.clear();
            fields.busy = false;
        }
    } release{fields};
    fields.busy = true;
    // Fields is one binding for both directions; a pass that is not loading only reads.
    FieldRecorder recorder(fields);
    const_cast<Component&>(original).Fields(recorder);
    FieldPlayer player(fields, map);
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

        // The copy's lists are laid out once at the original's sizes rather than grown a step at a time.
        object->components_.reserve(from.components_.size());
        object->children_.reserve(from.children_.size());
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
