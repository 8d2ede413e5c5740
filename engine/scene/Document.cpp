#include "engine/scene/Document.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace fields_detail {
Object* ComponentOn(GameObject* object, bool (*matches)(Object*)) {
    if (!object) return nullptr;
    for (const auto& c : object->Components()) {
        if (matches(c.get())) return c.get();
    }
    return nullptr;
}

bool LoadAsset(const std::string& path, Asset*& out, bool (*matches)(Asset*)) {
    out = Resources::LoadAny(path, matches);
    return out != nullptr;
}
}  // namespace fields_detail

namespace {

bool ReadFloats(const Json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

class JsonReader final : public FieldVisitor {
public:
    JsonReader(const Json& fields, DocumentBuild& build, std::string where)
        : build_(build), where_(std::move(where)) {
        stack_.push_back({&fields, 0});
    }

    bool Loading() const override { return true; }

    void Value(const char* name, bool& v) override {
        if (const Json* j = Next(name)) {
            if (j->is_boolean()) {
                v = j->get<bool>();
            } else {
                Fail(name, "true or false");
            }
        }
    }
    void Value(const char* name, int32_t& v) override {
        int64_t wide = v;
        if (ReadInteger(name, wide, INT32_MIN, INT32_MAX)) v = static_cast<int32_t>(wide);
    }
    void Value(const char* name, int64_t& v) override { ReadInteger(name, v, INT64_MIN, INT64_MAX); }
    void Value(const char* name, float& v) override {
        if (const Json* j = Next(name)) {
            if (j->is_number()) {
                v = j->get<float>();
            } else {
                Fail(name, "a number");
            }
        }
    }
    void Value(const char* name, double& v) override {
        if (const Json* j = Next(name)) {
            if (j->is_number()) {
                v = j->get<double>();
            } else {
                Fail(name, "a number");
            }
        }
    }
    void Value(const char* name, std::string& v) override {
        if (const Json* j = Next(name)) {
            if (j->is_string()) {
                v = j->get<std::string>();
            } else {
                Fail(name, "a text");
            }
        }
    }
    void Value(const char* name, Vector2& v) override { Floats(name, &v.x, 2, 2, "[x, y]"); }
    void Value(const char* name, Vector3& v) override { Floats(name, &v.x, 3, 3, "[x, y, z]"); }
    void Value(const char* name, Vector4& v) override { Floats(name, &v.x, 4, 4, "[x, y, z, w]"); }
    void Value(const char* name, Quaternion& v) override {
        const Json* j = Next(name);
        if (!j) return;
        float f[4];
        if (ReadFloats(*j, f, 4, 4)) {
            v = Quaternion(f[0], f[1], f[2], f[3]);
        } else if (ReadFloats(*j, f, 3, 3)) {
            v = Quaternion::Euler(f[0], f[1], f[2]);
        } else {
            Fail(name, "Euler angles [x, y, z] or [x, y, z, w]");
        }
    }
    void Value(const char* name, Color& v) override {
        const Json* j = Next(name);
        if (!j) return;
        float f[4] = {0, 0, 0, 1};
        if (ReadFloats(*j, f, 3, 4)) {
            v = Color(f[0], f[1], f[2], f[3]);
        } else {
            Fail(name, "[r, g, b] or [r, g, b, a]");
        }
    }
    void Reference(const char* name, const ObjectBinding& binding) override {
        const Json* j = Next(name);
        if (!j) return;
        if (j->is_string()) {
            build_.fixups.push_back({j->get<std::string>(), binding, where_ + ": field '" + Name(name) + "'"});
        } else if (j->is_object() && j->contains("object") && (*j)["object"].is_array() &&
                   (*j)["object"].size() == 2 && (*j)["object"][0].is_number_unsigned() &&
                   (*j)["object"][1].is_number_unsigned()) {
            ObjectId id{(*j)["object"][0].get<uint32_t>(), (*j)["object"][1].get<uint32_t>()};
            binding.assignDirect(ObjectTable::Find(id));
        } else {
            Fail(name, "an object path");
        }
    }
    void AssetReference(const char* name, const AssetBinding& binding) override {
        const Json* j = Next(name);
        if (!j) return;
        if (!j->is_string()) {
            Fail(name, "an asset path");
        } else if (!binding.assignFromPath(j->get<std::string>())) {
            Debug::LogError(where_ + ": field '" + Name(name) + "': asset '" + j->get<std::string>() +
                            "' not found.");
        }
    }
    bool BeginArray(const char* name, size_t& size) override {
        const Json* j = Next(name);
        if (!j) return false;
        if (!j->is_array()) {
            Fail(name, "a list");
            return false;
        }
        size = j->size();
        stack_.push_back({j, 0});
        return true;
    }
    void EndArray() override { stack_.pop_back(); }
    bool BeginRecord(const char* name) override {
        const Json* j = Next(name);
        if (!j) return false;
        if (!j->is_object()) {
            Fail(name, "a record");
            return false;
        }
        stack_.push_back({j, 0});
        return true;
    }
    void EndRecord() override { stack_.pop_back(); }

private:
    struct Frame {
        const Json* node;
        size_t index;
    };

    // The node for a field, or null when it is absent or null (the field keeps its default).
    const Json* Next(const char* name) {
        Frame& top = stack_.back();
        const Json* j = nullptr;
        if (name) {
            if (top.node->is_object()) {
                auto it = top.node->find(name);
                if (it != top.node->end()) j = &*it;
            }
        } else if (top.node->is_array() && top.index < top.node->size()) {
            j = &(*top.node)[top.index++];
        }
        return j && !j->is_null() ? j : nullptr;
    }

    bool ReadInteger(const char* name, int64_t& v, int64_t min, int64_t max) {
        const Json* j = Next(name);
        if (!j) return false;
        if (j->is_number_integer()) {
            if (j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
                Fail(name, "an integer in range");
                return false;
            }
            int64_t value = j->get<int64_t>();
            if (value < min || value > max) {
                Fail(name, "an integer in range");
                return false;
            }
            v = value;
            return true;
        }
        Fail(name, "an integer");
        return false;
    }

    void Floats(const char* name, float* out, size_t min, size_t max, const char* expected) {
        const Json* j = Next(name);
        if (!j) return;
        float tmp[4];
        if (ReadFloats(*j, tmp, min, max)) {
            std::copy(tmp, tmp + j->size(), out);
        } else {
            Fail(name, expected);
        }
    }

    std::string Name(const char* name) const { return name ? name : "[" + std::to_string(stack_.back().index - 1) + "]"; }

    void Fail(const char* name, const char* expected) {
        Debug::LogError(where_ + ": field '" + Name(name) + "' expects " + expected + ".");
    }

    DocumentBuild& build_;
    std::string where_;
    std::vector<Frame> stack_;
};

class JsonWriter final : public FieldVisitor {
public:
    explicit JsonWriter(const GameObject& subtree) : subtree_(subtree) { stack_.push_back(&out_); }
    Json Take() { return std::move(out_); }

    bool Loading() const override { return false; }
    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int32_t& v) override { Put(name, v); }
    void Value(const char* name, int64_t& v) override { Put(name, v); }
    void Value(const char* name, float& v) override { Put(name, v); }
    void Value(const char* name, double& v) override { Put(name, v); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vector2& v) override { Put(name, Json::array({v.x, v.y})); }
    void Value(const char* name, Vector3& v) override { Put(name, Json::array({v.x, v.y, v.z})); }
    void Value(const char* name, Vector4& v) override { Put(name, Json::array({v.x, v.y, v.z, v.w})); }
    void Value(const char* name, Quaternion& v) override { Put(name, Json::array({v.x, v.y, v.z, v.w})); }
    void Value(const char* name, Color& v) override { Put(name, Json::array({v.r, v.g, v.b, v.a})); }
    void Reference(const char* name, const ObjectBinding& binding) override {
        if (!binding.current) {
            Put(name, nullptr);
            return;
        }
        GameObject* target = dynamic_cast<GameObject*>(binding.current);
        if (!target) {
            if (auto* c = dynamic_cast<Component*>(binding.current)) target = c->gameObject();
        }
        if (target && target->transform()->IsChildOf(subtree_.transform())) {
            std::string path = target->transform()->Path();
            const std::string prefix = subtree_.transform()->Path();
            // Paths in a document start at its top-level object.
            Put(name, subtree_.name() + path.substr(prefix.size()));
        } else {
            ObjectId id = binding.current->Id();
            Put(name, Json{{"object", Json::array({id.index, id.generation})}});
        }
    }
    void AssetReference(const char* name, const AssetBinding& binding) override {
        if (binding.current) {
            Put(name, binding.current->source());
        } else {
            Put(name, nullptr);
        }
    }
    bool BeginArray(const char* name, size_t&) override {
        Json* array = Put(name, Json::array());
        stack_.push_back(array);
        return true;
    }
    void EndArray() override { stack_.pop_back(); }
    bool BeginRecord(const char* name) override {
        Json* record = Put(name, Json::object());
        stack_.push_back(record);
        return true;
    }
    void EndRecord() override { stack_.pop_back(); }

private:
    Json* Put(const char* name, Json value) {
        Json& top = *stack_.back();
        if (name) {
            top[name] = std::move(value);
            return &top[name];
        }
        top.push_back(std::move(value));
        return &top.back();
    }

    const GameObject& subtree_;
    Json out_ = Json::object();
    std::vector<Json*> stack_;
};

Json Serialize(const GameObject& object, const GameObject& subtree) {
    Json j = Json::object();
    j["name"] = object.name();
    j["active"] = object.activeSelf();
    j["layer"] = object.layer();
    j["tag"] = object.tag();
    Transform* t = object.transform();
    Vector3 p = t->localPosition();
    Quaternion q = t->localRotation();
    Vector3 s = t->localScale();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        if (c.get() == t) continue;
        const Component& component = *c;
        const auto* entry = ComponentRegistry::Find(typeid(component));
        if (!entry) {
            Debug::LogError("Cannot copy a component of an unregistered type on '" + t->Path() + "'.");
            continue;
        }
        Json cj = Json::object();
        cj["type"] = entry->name;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        JsonWriter writer(subtree);
        c->Fields(writer);
        cj["fields"] = writer.Take();
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : object.Children()) children.push_back(Serialize(*child, subtree));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

class DocumentBuilderImpl {
public:
    static GameObject* Build(const Json& j, Scene* scene, Transform* parent, bool top, DocumentBuild& build,
                             const std::string& parentPath) {
        if (!j.is_object()) {
            Debug::LogError("Document '" + build.documentName + "': an entry under '" + parentPath +
                            "' is not an object.");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = "Document '" + build.documentName + "': object '" + path + "'";

        std::unique_ptr<GameObject> owned(new GameObject(name, scene));
        GameObject* object = owned.get();
        object->constructing_ = top;
        if (parent) {
            parent->gameObject()->AdoptChild(std::move(owned));
        } else {
            scene->AdoptRoot(std::move(owned));
        }
        if (top) build.roots.push_back(object->Id());

        JsonReader header(j, build, where);
        bool active = true;
        header.Value("active", active);
        object->activeSelf_ = active;
        int32_t layer = 0;
        header.Value("layer", layer);
        object->layer_ = layer;
        header.Value("tag", object->tag_);
        Vector3 position = Vector3::zero(), scale = Vector3::one();
        Quaternion rotation = Quaternion::identity();
        header.Value("position", position);
        header.Value("rotation", rotation);
        header.Value("scale", scale);
        object->transform()->SetLocalPosition(position);
        object->transform()->SetLocalRotation(rotation);
        object->transform()->SetLocalScale(scale);

        if (auto it = j.find("components"); it != j.end() && it->is_array()) {
            for (const Json& cj : *it) AddComponent(cj, object, build, where);
        } else if (it != j.end()) {
            Debug::LogError(where + ": 'components' is not a list.");
        }
        if (auto it = j.find("children"); it != j.end() && it->is_array()) {
            for (const Json& child : *it) Build(child, scene, object->transform(), false, build, path);
        } else if (it != j.end()) {
            Debug::LogError(where + ": 'children' is not a list.");
        }
        return object;
    }

    static void AddComponent(const Json& cj, GameObject* object, DocumentBuild& build, const std::string& where) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Debug::LogError(where + ": a component entry has no type.");
            return;
        }
        const std::string type = cj["type"].get<std::string>();
        const auto* entry = ComponentRegistry::Find(type);
        if (!entry) {
            Debug::LogError(where + ": unknown component type '" + type + "'.");
            return;
        }
        std::unique_ptr<Component> component = entry->create();
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) {
                behaviour->SetEnabled(it->get<bool>());
            }
        }
        Component* raw = object->Attach(std::move(component), entry->scriptCallbacks, false);
        static const Json empty = Json::object();
        auto it = cj.find("fields");
        const Json& fields = it != cj.end() && it->is_object() ? *it : empty;
        JsonReader reader(fields, build, where + ": component '" + type + "'");
        try {
            raw->Fields(reader);
        } catch (const std::exception& e) {
            Debug::LogError(where + ": component '" + type + "': " + e.what());
        }
    }

    static void Finish(DocumentBuild& build) {
        for (auto& fixup : build.fixups) {
            GameObject* target = Resolve(build, fixup.path);
            if (!target) {
                Debug::LogError(fixup.where + ": no object at '" + fixup.path + "'.");
                continue;
            }
            fixup.binding.assignFromObject(target);
        }
        build.fixups.clear();
        for (ObjectId id : build.roots) {
            auto* root = static_cast<GameObject*>(ObjectTable::Find(id));
            if (!root) continue;
            root->constructing_ = false;
            root->UpdateActivity(root->ParentActive());
        }
    }

    static GameObject* Resolve(const DocumentBuild& build, const std::string& path) {
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (ObjectId id : build.roots) {
            auto* root = static_cast<GameObject*>(ObjectTable::Find(id));
            if (!root || root->name() != first) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    static GameObject* InstantiateJson(const Json& j, const std::string& documentName, Transform* parent,
                                       const Vector3* position, const Quaternion* rotation) {
        DocumentBuild build;
        build.documentName = documentName;
        Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
        GameObject* root = Build(j, scene, parent, true, build, "");
        if (!root) return nullptr;
        // Paths in the document name the original; the copy takes its new name afterwards.
        Finish(build, root, position, rotation);
        return root;
    }

    static void Finish(DocumentBuild& build, GameObject* root, const Vector3* position, const Quaternion* rotation) {
        for (auto& fixup : build.fixups) {
            GameObject* target = Resolve(build, fixup.path);
            if (target) {
                fixup.binding.assignFromObject(target);
            } else {
                Debug::LogError(fixup.where + ": no object at '" + fixup.path + "'.");
            }
        }
        build.fixups.clear();
        root->SetName(root->name() + "(Clone)");
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
        Finish(build);
    }
};

std::unique_ptr<DocumentBuild> DocumentBuilder::BeginScene(const std::string& documentName, const std::string& text,
                                                           Scene* scene) {
    auto build = std::make_unique<DocumentBuild>();
    build->documentName = documentName;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Debug::LogError("Document '" + documentName + "': malformed: " + e.what());
        return build;
    }
    const Json* objects = doc.is_object() && doc.contains("objects") ? &doc["objects"] : nullptr;
    if (!objects || !objects->is_array()) {
        Debug::LogError("Document '" + documentName + "': no 'objects' list.");
        return build;
    }
    for (const Json& j : *objects) DocumentBuilderImpl::Build(j, scene, nullptr, true, *build, "");
    return build;
}

void DocumentBuilder::Finish(DocumentBuild& build) { DocumentBuilderImpl::Finish(build); }

std::vector<GameObject*> DocumentBuilder::Roots(const DocumentBuild& build) {
    std::vector<GameObject*> out;
    for (ObjectId id : build.roots) {
        if (auto* o = static_cast<GameObject*>(ObjectTable::Find(id))) out.push_back(o);
    }
    return out;
}

GameObject* DocumentBuilder::Instantiate(const Template& original, Transform* parent) {
    return DocumentBuilderImpl::InstantiateJson(Json::parse(original.document()), original.name(), parent, nullptr,
                                                nullptr);
}

GameObject* DocumentBuilder::Instantiate(const GameObject& original, Transform* parent) {
    return DocumentBuilderImpl::InstantiateJson(Serialize(original, original), original.name(), parent, nullptr,
                                                nullptr);
}

GameObject* Instantiate(const Template* original, Transform* parent) {
    return original ? DocumentBuilder::Instantiate(*original, parent) : nullptr;
}

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    return DocumentBuilderImpl::InstantiateJson(Json::parse(original->document()), original->name(), parent,
                                                &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return original ? DocumentBuilder::Instantiate(*original, parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    return DocumentBuilderImpl::InstantiateJson(Serialize(*original, *original), original->name(), parent, &position,
                                                &rotation);
}

}  // namespace engine
