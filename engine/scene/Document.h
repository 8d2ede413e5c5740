#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/fwd.h"
#include "engine/object/fwd.h"
#include "engine/scene/Fields.h"

namespace engine {

class DataAsset;

// Builds object trees from scene and template documents:
//   {"name": "Canvas", "active": true, "layer": 5, "tag": "Untagged",
//    "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//    "components": [{"type": "Label", "enabled": true, "fields": {"text": "Hi", "target": "Canvas/Icon"}}],
//    "children": [...]}
// A scene document is {"objects": [...]}; a template is one object. References name an
// object by its path from a top-level object of the same document ("Canvas/Icon").

// A tree being read: its top-level objects and the references still to resolve.
class DocumentBuild {
public:
    struct Fixup {
        std::string path;
        FieldVisitor::ObjectBinding binding;
        // Where the field lies, kept in parts: only a reference that finds nothing writes it out.
        bool inObject = false;
        std::string object;
        const std::string* component = nullptr;
        std::string field;
    };
    std::string documentName;
    std::vector<ObjectId> roots;
    std::vector<Fixup> fixups;
};

class DocumentBuilder {
public:
    // Reads a scene document into `scene` without waking anything; Finish wakes it.
    static std::unique_ptr<DocumentBuild> BeginScene(const std::string& documentName, const std::string& text,
                                                     Scene* scene);
    static void Finish(DocumentBuild& build);
    static std::vector<GameObject*> Roots(const DocumentBuild& build);

    static GameObject* Instantiate(const Template& original, Transform* parent);
    static GameObject* Instantiate(const GameObject& original, Transform* parent);

    // Fills a data asset from its "fields" object; `where` names it in error lines. Object paths have no tree
    // to resolve against there: they are reported and left unset.
    static void ReadAssetFields(const std::string& where, const nlohmann::ordered_json& fields, DataAsset& asset);
};

// Copies, made directly (scene/Clone.h): a template's come from its prototype, built from the document once.
// References into the copied tree follow the copy; references elsewhere keep their target.
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
