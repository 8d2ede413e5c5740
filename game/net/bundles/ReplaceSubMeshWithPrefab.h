#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/Script.h"

namespace engine {
class FieldVisitor;
}

struct PrefabReplacement {
    std::string childName;
    engine::Ref<engine::Template> prefab;

    void Fields(engine::FieldVisitor& f);
};

// Swaps named children of an imported model for copies of templates when the model starts.
class ReplaceSubMeshWithPrefab : public engine::Script {
public:
    std::vector<PrefabReplacement> replacements;

    // On the first frame: each child found at its path with a template becomes a copy of the template in the
    // child's world pose and local scale; entries whose child or template is missing are skipped.
    void Start() override;
    // Rebuilds the list from the direct children: one entry per distinct name, in child order, no template.
    void Reset();
    void Fields(engine::FieldVisitor& f) override;
};
