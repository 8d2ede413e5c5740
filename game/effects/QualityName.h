#pragma once

#include <string>

#include "engine/render/QualitySettings.h"
#include "engine/scene/DataAsset.h"

// The name of one of the engine's quality levels, kept as an asset of its own.
class QualityName : public engine::DataAsset {
public:
    using DataAsset::DataAsset;
    void Fields(engine::FieldVisitor& f) override;

    std::string qualityName;
};

// Marks a string field that holds one of the engine's quality-level names; those names are its choices.
struct QualityNameAttribute {
    static constexpr const auto& choices = engine::QualitySettings::names;
};
