#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "engine/scene/DataAsset.h"

enum class OutlineMode : int32_t {
    OutlineAll = 0,
    OutlineVisible = 1,
    OutlineHidden = 2,
    OutlineAndSilhouette = 3,
    SilhouetteOnly = 4,
};

// The shared outline settings: what the mask and fill passes compare against depth, the width and colour.
class OutlinerSO : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    static constexpr float DEFAULT_WIDTH = 5;

    bool isValid() const { return _maskMaterial && _fillMaterial; }
    engine::Material* maskMaterial() const { return _maskMaterial.get(); }
    engine::Material* fillMaterial() const { return _fillMaterial.get(); }
    OutlineMode outlineMode() const { return _outlineMode; }
    // Ignored until both materials are set.
    void SetOutlineMode(OutlineMode mode);
    float outlineWidth() const;
    void SetOutlineWidth(float width);
    engine::Color outlineColor() const;
    void SetOutlineColor(engine::Color color);

    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::Material> _maskMaterial;
    engine::Ref<engine::Material> _fillMaterial;

private:
    OutlineMode _outlineMode = OutlineMode::OutlineAndSilhouette;
};

// Draws its object's outline with the settings' materials while it is enabled.
class Outliner : public engine::Script {
public:
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<OutlinerSO> settings;
};

// Switches every outline of a vehicle at once; they start off.
class OutlineManager : public engine::Script {
public:
    bool IsMarked() const { return isMarked; }
    void SetIsMarked(bool marked);

    void Start() override;

    std::vector<engine::Ref<Outliner>> outlines;

private:
    bool isMarked = false;
    bool gathered_ = false;
};
