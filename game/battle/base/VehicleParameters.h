#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Script.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"

class BodyMain;

// One entry of a template's named-transform registry.
class InnerTransformItem {
public:
    InnerTransformItem() = default;
    InnerTransformItem(InnerTransformEnum type, engine::Ref<engine::Transform> value)
        : transformType(type), transformValue(value) {}

    InnerTransformEnum TransformType() const { return transformType; }
    engine::Transform* TransformValue() const { return transformValue.get(); }
    void SetTransformValue(engine::Ref<engine::Transform> value) { transformValue = value; }

    void Fields(engine::FieldVisitor& f);

private:
    InnerTransformEnum transformType = InnerTransformEnum::None;
    engine::Ref<engine::Transform> transformValue;
};

// A vehicle's (or drone's) template data: its tuning and effect collections and the registry of its named
// transforms, asked by kind so that code does not search the hierarchy by name.
class VehicleParameters : public engine::Script {
public:
    Halvo::ObjectEnum objectType = Halvo::ObjectEnum::Unknown;
    engine::Ref<SoundsCollectionData> soundsCD;
    engine::Ref<VariablesCollectionData> variablesCD;
    engine::Ref<PrefabsCollectionData> prefabsCD;
    // The first item of a kind wins.
    std::vector<InnerTransformItem> innerTransforms;
    std::vector<engine::Ref<BodyMain>> bodyMains;
    engine::Bounds boundsBody;

    // The first registered transform of the kind; null when none is.
    engine::Transform* operator[](InnerTransformEnum kind) const;
    // Replaces the first item of the kind, or appends one.
    void Set(InnerTransformEnum kind, engine::Ref<engine::Transform> value);
    std::vector<engine::Transform*> GetListInnerTransforms(InnerTransformEnum kind) const;

    // True without body parts.
    bool IsSeenByCamera() const;
    void FindBodyMains();
    // The first body part's mesh bounds; unchanged without body parts or meshes.
    void FindBoundsBody();

    void Fields(engine::FieldVisitor& f) override;
};
