/*
 * Builds object trees from JSON documents and fills the fields of components and data assets. A
 * JsonReader answers each field that a Fields method asks for; references to objects are set aside
 * as fixups in the DocumentBuild, because their targets may not be built yet. A scene goes through
 * BeginScene and then Finish, which resolves the fixups before it wakes the roots. A template is
 * built once into a sleeping prototype, and ObjectCloner makes the copies. Bad input is logged
 * with its place and skipped while the rest is still read.
 */
#include "engine/scene/Document.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/ParsedDocuments.h"
#include "engine/assets/Resources.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/scene/Clone.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace fields_detail {
// The first match in the object's own order is taken when it holds several; null when there is no
// object or no match.
Object* ComponentOn(GameObject* object, bool (*matches)(Object*)) {
    if (!object) return nullptr;
    for (const auto& c : object->Components()) {
        if (matches(c.get())) return c.get();
    }
    return nullptr;
}

// Returns whether an asset that `matches` accepts was found; `out` is null whenever the answer is
// false. Fields that can take a template or a text try Resources before the data assets, other
// fields try the data assets first.
bool LoadAsset(const std::string& path, Asset*& out, bool (*matches)(Asset*), bool templateOrText) {
    // A data asset already loaded (kept as DataAssets::Load keeps it) is found without looking again for a
    // template or a text of its path, whose files are not there.
    if (auto* data = static_cast<Asset*>(Engine::Current().FindAsset("resources-data:" + path));
        data && matches(data)) {
        out = data;
        return true;
    }
    if (!templateOrText) {
        // Such a field takes neither a template nor a text, and none lies beside a data asset: their five
        // files are looked for only where no data asset is, as a look that finds one keeps it.
        if (Asset* data = DataAssets::Load(path)) {
            // A data asset of another type ends the search: the field stays unfilled and nothing
            // else is tried.
            out = matches(data) ? data : nullptr;
            return out != nullptr;
        }
        // The result is dropped, as the field cannot hold it. The call matters for what it keeps
        // in the cache when it finds a file.
        Resources::LoadAny(path, matches);
        out = nullptr;
        return false;
    }
    out = Resources::LoadAny(path, matches);
    if (!out) {
        Asset* data = DataAssets::Load(path);
        out = data && matches(data) ? data : nullptr;
    }
    return out != nullptr;
}
}  // namespace fields_detail

namespace {

// Numbers are written while the list is checked, so a failed read may leave some behind: [1, 2,
// "x"] stores two and returns false. Callers therefore pass a scratch array and use it only on
// success.
bool ReadFloats(const Json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Where a reader's fields lie, for its messages: an object's fields in a document, a component's on it, or a
// place named whole. Written out only for a message or a reference, as most reads have neither.
class Place {
public:
    // A place keeps pointers, not copies, so the strings must outlive it and any reader that holds
    // it.
    explicit Place(const std::string& whole) : whole_(&whole) {}
    Place(const std::string& document, const std::string& path, const std::string* component = nullptr)
        : document_(&document), path_(&path), component_(component) {}

    std::string Text() const {
        if (whole_)
            return *whole_;
        return Text(*document_, *path_, component_);
    }
    // Gives, for example, "Document 'Harbour': object 'Dock/Crane': component 'Winch'".
    static std::string Text(const std::string& document, const std::string& path,
                            const std::string* component) {
        std::string text = "Document '" + document + "': object '" + path + "'";
        if (component)
            text += ": component '" + *component + "'";
        return text;
    }

    // A whole place is the build's own name (a data asset's): a fixup keeps an object's path and component.
    void Keep(DocumentBuild::Fixup& fixup) const {
        fixup.inObject = whole_ == nullptr;
        // Copied, because the path belongs to a Build call that has returned by the time the fixup
        // is resolved.
        if (path_)
            fixup.object = *path_;
        fixup.component = component_;
    }

private:
    const std::string* whole_ = nullptr;
    const std::string* document_ = nullptr;
    const std::string* path_ = nullptr;
    const std::string* component_ = nullptr;
};

// Each field takes its node through one call of Next, which also moves the position in the current
// list or record. A value that is absent, null or of the wrong kind leaves the field as it was.
// The reader points into the parsed document, which must stay alive as long as it does.
class JsonReader final : public FieldVisitor {
public:
    JsonReader(const Json& fields, DocumentBuild& build, Place where)
        : build_(build), where_(where), base_{&fields, 0} {}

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
        // Read in 64 bits first, so that 2147483648 is reported as out of range and not wrapped to
        // a negative number.
        int64_t wide = v;
        if (ReadInteger(name, wide, INT32_MIN, INT32_MAX)) v = static_cast<int32_t>(wide);
    }
    void Value(const char* name, int64_t& v) override { ReadInteger(name, v, INT64_MIN, INT64_MAX); }
    void Value(const char* name, float& v) override {
        if (const Json* j = Next(name)) {
            // Integers count as numbers here, so 8 is as good as 8.0.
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
    // The numbers are stored from `x` onwards, so the members of these vector types must be
    // consecutive floats.
    void Value(const char* name, Vector2& v) override { Floats(name, &v.x, 2, 2, "[x, y]"); }
    void Value(const char* name, Vector3& v) override { Floats(name, &v.x, 3, 3, "[x, y, z]"); }
    void Value(const char* name, Vector4& v) override { Floats(name, &v.x, 4, 4, "[x, y, z, w]"); }
    void Value(const char* name, Quaternion& v) override {
        const Json* j = Next(name);
        if (!j) return;
        float f[4];
        // The length decides: four numbers are the quaternion's own components, three such as [0,
        // 90, 0] are Euler angles. Next was called once above, so both attempts look at the same
        // node.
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
        // With three numbers the last slot keeps its 1, so [1, 0, 0] is an opaque red.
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
            // Nothing is assigned yet: the object named may stand further down in the document.
            // ResolveReferences does it when the tree is complete.
            DocumentBuild::Fixup& fixup = build_.fixups.emplace_back();
            fixup.path = j->get<std::string>();
            fixup.binding = binding;
            where_.Keep(fixup);
            // Taken now, since a list entry's "[2]" comes from a position that moves on with the
            // next element.
            fixup.field = Name(name);
        } else {
            Fail(name, "an object path");
        }
    }
    // An asset does not depend on the tree being built, so it is loaded at once. Loading a data
    // asset runs another reader with its own build, which leaves the fixups of this one alone.
    void AssetReference(const char* name, const AssetBinding& binding) override {
        const Json* j = Next(name);
        if (!j) return;
        if (!j->is_string()) {
            Fail(name, "an asset path");
        } else if (!binding.assignFromPath(j->get<std::string>())) {
            Debug::LogError(where_.Text() + ": field '" + Name(name) + "': asset '" + j->get<std::string>() +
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
        // Null entries are counted as well, so the size is the number of elements that will be
        // asked for.
        size = j->size();
        nested_.push_back({j, 0});
        return true;
    }
    // Belongs to a BeginArray that returned true. After a false one nothing was pushed, and this
    // would remove the frame of an enclosing list or record.
    void EndArray() override { nested_.pop_back(); }
    bool BeginRecord(const char* name) override {
        const Json* j = Next(name);
        if (!j) return false;
        if (!j->is_object()) {
            Fail(name, "a record");
            return false;
        }
        nested_.push_back({j, 0});
        return true;
    }
    void EndRecord() override { nested_.pop_back(); }

private:
    struct Frame {
        const Json* node;
        // An array's next element; in an object, where the search for the next field starts.
        size_t index;
    };

    // The node for a field, or null when it is absent or null (the field keeps its default).
    const Json* Next(const char* name) {
        Frame& top = Top();
        const Json* j = nullptr;
        if (name) {
            if (top.node->is_object()) {
                // Fields are mostly asked for in the order the document holds them: the search starts after
                // the member last found and goes round once. An object's keys are unique, so it finds what a
                // search from the start finds.
                const auto& object = top.node->get_ref<const Json::object_t&>();
                const auto* members = object.data();
                const std::string_view key(name);
                const size_t count = object.size();
                // `k` limits the search to one round while `i` wraps. With members a, b, c and a
                // start at 1, it looks at b, c and then a; a start equal to the count wraps at
                // once.
                for (size_t k = 0, i = top.index; k < count; ++k, ++i) {
                    if (i == count)
                        i = 0;
                    if (members[i].first == key) {
                        j = &members[i].second;
                        // Moved only on a hit, so asking for an absent field does not disturb the
                        // order for those after it.
                        top.index = i + 1;
                        break;
                    }
                }
            }
        } else if (top.node->is_array() && top.index < top.node->size()) {
            // A list is read without names, one element for each call. The position moves even
            // past a null: in [5, null, 7] the second call finds nothing and the third still gets
            // 7.
            j = &(*top.node)[top.index++];
        }
        // An explicit null counts as absent and is not reported.
        return j && !j->is_null() ? j : nullptr;
    }

    // Takes JSON integers only: 3.0 is refused, not rounded. `v` is written last, after every
    // check has passed.
    bool ReadInteger(const char* name, int64_t& v, int64_t min, int64_t max) {
        const Json* j = Next(name);
        if (!j) return false;
        if (j->is_number_integer()) {
            // A larger unsigned number, such as 9223372036854775808, would turn negative in the
            // conversion below and could then pass the range check.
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
        // Read aside first, so that a list with a bad element leaves the field untouched. `max`
        // must not exceed the four places here.
        float tmp[4];
        if (ReadFloats(*j, tmp, min, max)) {
            std::copy(tmp, tmp + j->size(), out);
        } else {
            Fail(name, expected);
        }
    }

    // For a list element this has to follow the call of Next, which has already stepped past it:
    // after the first element the index is 1 and the name is "[0]".
    std::string Name(const char* name) const { return name ? name : "[" + std::to_string(Top().index - 1) + "]"; }

    void Fail(const char* name, const char* expected) {
        Debug::LogError(where_.Text() + ": field '" + Name(name) + "' expects " + expected + ".");
    }

    // Opening a list or record may move the frames in memory, so the reference must not be held
    // across a Begin call.
    Frame& Top() { return nested_.empty() ? base_ : nested_.back(); }
    const Frame& Top() const { return nested_.empty() ? base_ : nested_.back(); }

    DocumentBuild& build_;
    Place where_;
    // Most readers never open a list or a record: their one frame needs no block of the heap.
    Frame base_;
    std::vector<Frame> nested_;
};

// Rebuilds the place from what the fixup kept, as the reader that met the reference is gone. For a
// data asset the build's name already is the whole place.
std::string Where(const DocumentBuild& build, const DocumentBuild::Fixup& fixup) {
    const std::string place =
        fixup.inObject ? Place::Text(build.documentName, fixup.object, fixup.component) : build.documentName;
    return place + ": field '" + fixup.field + "'";
}

}  // namespace

// Works on the inner state of GameObject directly, so that a tree can be put together completely
// before any of it wakes.
class DocumentBuilderImpl {
public:
    // Under `parent`, else a root of `scene`, else (for a prototype) handed to `detached`.
    static GameObject* Build(const Json& j, Scene* scene, Transform* parent, bool top, DocumentBuild& build,
                             const std::string& parentPath, std::unique_ptr<GameObject>* detached = nullptr) {
        // Only this entry is dropped; its siblings and its parent are still built.
        if (!j.is_object()) {
            Debug::LogError("Document '" + build.documentName + "': an entry under '" + parentPath +
                            "' is not an object.");
            return nullptr;
        }
        std::string name = "GameObject";
        // A name that is missing or not a text falls back to "GameObject" without a message.
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const Place where(build.documentName, path);

        std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
        // Taken before the ownership moves to the parent, to `detached` or to the scene; the
        // object itself stays where it is.
        GameObject* object = owned.get();
        // Set before anything is attached. Finish clears it when the references are in place;
        // children carry no mark of their own.
        object->constructing_ = top;
        if (parent) {
            parent->gameObject()->AdoptChild(std::move(owned));
        } else if (detached) {
            *detached = std::move(owned);
        } else {
            scene->AdoptRoot(std::move(owned));
        }
        // Ids are kept instead of pointers, so a root destroyed before Finish is noticed and not
        // touched.
        if (top) build.roots.push_back(object->Id());

        // Reads the object's own entry, so its messages name the object and no component.
        JsonReader header(j, build, where);
        bool active = true;
        header.Value("active", active);
        // Only recorded here; what it means for the tree is worked out in Finish.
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

        // The object's lists are laid out once at their full size rather than grown a step at a time.
        if (auto it = j.find("components"); it != j.end() && it->is_array()) {
            object->components_.reserve(1 + it->size());
            for (const Json& cj : *it)
                AddComponent(cj, object, build, path);
        } else if (it != j.end()) {
            Debug::LogError(where.Text() + ": 'components' is not a list.");
        }
        if (auto it = j.find("children"); it != j.end() && it->is_array()) {
            object->children_.reserve(it->size());
            // Depth first, after this object's own components. Children are not top objects, so
            // they are not listed as roots, and their paths grow from this one, as in
            // "Dock/Crane".
            for (const Json& child : *it) Build(child, scene, object->transform(), false, build, path);
        } else if (it != j.end()) {
            Debug::LogError(where.Text() + ": 'children' is not a list.");
        }
        return object;
    }

    static void AddComponent(const Json& cj, GameObject* object, DocumentBuild& build,
                             const std::string& path) {
        const Place where(build.documentName, path);
        // `find` gives the end for an entry that is no object, so one check covers that case and a
        // missing type.
        const auto typeAt = cj.is_object() ? cj.find("type") : cj.end();
        if (typeAt == cj.end() || !typeAt->is_string()) {
            Debug::LogError(where.Text() + ": a component entry has no type.");
            return;
        }
        const std::string& typeName = typeAt->get_ref<const std::string&>();
        const auto* entry = ComponentRegistry::Find(typeName);
        if (!entry) {
            Debug::LogError(where.Text() + ": unknown component type '" + typeName + "'.");
            return;
        }
        // The registry's name, equal to the document's, outlives the build for the fixups' places.
        const std::string& type = entry->name;
        std::unique_ptr<Component> component = entry->create();
        if (auto* behaviour = ComponentCast<Behaviour>(component.get())) {
            // Set before the component is attached, so it arrives with its final state. Components
            // that are not behaviours ignore the entry, and a value that is not a boolean is
            // passed over silently.
            if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) {
                behaviour->SetEnabled(it->get<bool>());
            }
        }
        // The object owns the component from here on, so the fields are filled through the
        // returned pointer.
        Component* raw = object->Attach(std::move(component), entry->scriptCallbacks, false);
        // Stands in when "fields" is missing or not a record: Fields still runs and finds every
        // value absent. It is static because the reader keeps a pointer to it.
        static const Json empty = Json::object();
        auto it = cj.find("fields");
        const Json& fields = it != cj.end() && it->is_object() ? *it : empty;
        JsonReader reader(fields, build, Place(build.documentName, path, &type));
        // One component that throws does not stop the document: it stays attached with the fields
        // read so far, and the build goes on.
        try {
            raw->Fields(reader);
        } catch (const std::exception& e) {
            Debug::LogError(Place(build.documentName, path, &type).Text() + ": " + e.what());
        }
    }

    static void Finish(DocumentBuild& build) {
        // Comes before the first root wakes, so that an Awake can follow references into any part
        // of the document, including roots that wake later.
        ResolveReferences(build);
        for (ObjectId id : build.roots) {
            // Looked up afresh each time, as the waking of one root may have destroyed another.
            auto* root = static_cast<GameObject*>(ObjectTable::Find(id));
            if (!root) continue;
            root->constructing_ = false;
            root->UpdateActivity(root->ParentActive());
        }
    }

    static void ResolveReferences(DocumentBuild& build) {
        for (auto& fixup : build.fixups) {
            GameObject* target = Resolve(build, fixup.path);
            if (!target) {
                // The binding is not called for a path without a target, and the remaining fixups
                // are still handled.
                Debug::LogError(Where(build, fixup) + ": no object at '" + fixup.path + "'.");
                continue;
            }
            fixup.binding.assignFromObject(target);
        }
        // Emptied so that a second call cannot assign them again.
        build.fixups.clear();
    }

    // Searches the roots of this build and nothing else, so a path cannot reach an object outside
    // its document.
    static GameObject* Resolve(const DocumentBuild& build, const std::string& path) {
        const auto slash = path.find('/');
        // "Dock/Crane/Hook" starts at the root "Dock" and looks for "Crane/Hook" below it. Without
        // a slash the whole path is the root's name.
        const std::string_view first = std::string_view(path).substr(0, slash);
        for (ObjectId id : build.roots) {
            auto* root = static_cast<GameObject*>(ObjectTable::Find(id));
            if (!root || root->name() != first) continue;
            if (slash == std::string::npos) return root;
            // When the rest is not found under this root, the search goes on, as a later root may
            // bear the same name.
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    // The template's tree, built on first use; it keeps its references and never wakes.
    static const GameObject* Prototype(const Template& original) {
        if (const GameObject* prototype = original.prototype()) return prototype;
        const ParsedDocuments::Tree j = ParsedDocuments::Of(original.document());
        if (!j) {
            Debug::LogError("Template '" + original.name() +
                            "': malformed document: " + ParsedDocuments::ErrorOf(original.document()));
            // Nothing is stored on failure, so the next use tries again and reports again.
            return nullptr;
        }
        DocumentBuild build;
        build.documentName = original.name();
        std::unique_ptr<GameObject> root;
        // Without scene or parent the root is handed to `root`. It is marked as under construction
        // like a scene's roots, and since only ResolveReferences follows, not Finish, the mark
        // stays and the tree sleeps on.
        Build(*j, nullptr, nullptr, true, build, "", &root);
        if (!root) return nullptr;
        ResolveReferences(build);
        original.SetPrototype(std::move(root));
        return original.prototype();
    }
};

// The objects stand in the scene but do not wake until Finish is called with the result. The
// result is not null: a malformed document gives a build without roots, for which Finish has
// nothing to do.
std::unique_ptr<DocumentBuild> DocumentBuilder::BeginScene(const std::string& documentName, const std::string& text,
                                                           Scene* scene) {
    auto build = std::make_unique<DocumentBuild>();
    build->documentName = documentName;
    const ParsedDocuments::Tree doc = ParsedDocuments::Of(text);
    if (!doc) {
        Debug::LogError("Document '" + documentName + "': malformed: " + ParsedDocuments::ErrorOf(text));
        return build;
    }
    const auto found = doc->is_object() ? doc->find("objects") : doc->end();
    const Json* objects = doc->is_object() && found != doc->end() ? &*found : nullptr;
    if (!objects || !objects->is_array()) {
        Debug::LogError("Document '" + documentName + "': no 'objects' list.");
        return build;
    }
    for (const Json& j : *objects) DocumentBuilderImpl::Build(j, scene, nullptr, true, *build, "");
    return build;
}

void DocumentBuilder::Finish(DocumentBuild& build) { DocumentBuilderImpl::Finish(build); }

// In document order, without the roots that have been destroyed since.
std::vector<GameObject*> DocumentBuilder::Roots(const DocumentBuild& build) {
    std::vector<GameObject*> out;
    for (ObjectId id : build.roots) {
        if (auto* o = static_cast<GameObject*>(ObjectTable::Find(id))) out.push_back(o);
    }
    return out;
}

GameObject* DocumentBuilder::Instantiate(const Template& original, Transform* parent) {
    const GameObject* prototype = DocumentBuilderImpl::Prototype(original);
    // Null for position and rotation leaves the root at the pose it has in the template. The
    // answer is null when the prototype cannot be built.
    return prototype ? ObjectCloner::Instantiate(*prototype, parent, nullptr, nullptr) : nullptr;
}

GameObject* DocumentBuilder::Instantiate(const GameObject& original, Transform* parent) {
    return ObjectCloner::Instantiate(original, parent, nullptr, nullptr);
}

void DocumentBuilder::ReadAssetFields(const std::string& where, const nlohmann::ordered_json& fields,
                                      DataAsset& asset) {
    if (!fields.is_object()) {
        Debug::LogError(where + ": \"fields\" expects a record.");
        return;
    }
    // Serves only to collect object references. They are not resolved: each one becomes an error
    // below.
    DocumentBuild build;
    build.documentName = where;
    JsonReader reader(fields, build, Place(where));
    asset.Fields(reader);
    for (const DocumentBuild::Fixup& fixup : build.fixups)
        Debug::LogError(Where(build, fixup) + ": a data asset names no objects ('" + fixup.path + "').");
}

GameObject* Instantiate(const Template* original, Transform* parent) {
    return original ? DocumentBuilder::Instantiate(*original, parent) : nullptr;
}

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Goes to the prototype directly, because DocumentBuilder::Instantiate takes no pose. A null
    // original gives null, as in the other overloads.
    const GameObject* prototype = original ? DocumentBuilderImpl::Prototype(*original) : nullptr;
    return prototype ? ObjectCloner::Instantiate(*prototype, parent, &position, &rotation) : nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return original ? DocumentBuilder::Instantiate(*original, parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return original ? ObjectCloner::Instantiate(*original, parent, &position, &rotation) : nullptr;
}

}  // namespace engine
