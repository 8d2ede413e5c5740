#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/DataAsset.h"
#include "game/core/time/Range.h"
#include "game/data/VariablesCollectionEnums.h"

namespace engine {
class FieldVisitor;
}

struct VariablesCollectionFloatItem {
    VariablesCollectionFloatEnum floatType = VariablesCollectionFloatEnum::ShotCorrection;
    float floatValue = 0;

    VariablesCollectionFloatEnum FloatType() const { return floatType; }
    float FloatValue() const { return floatValue; }
    void Fields(engine::FieldVisitor& f);
};

struct VariablesCollectionBoolItem {
    VariablesCollectionBoolEnum boolType = VariablesCollectionBoolEnum::ContinuousFire;
    bool boolValue = false;

    VariablesCollectionBoolEnum BoolType() const { return boolType; }
    bool BoolValue() const { return boolValue; }
    void Fields(engine::FieldVisitor& f);
};

struct VariablesCollectionVector3Item {
    VariablesCollectionVector3Enum vector3Type = VariablesCollectionVector3Enum::CenterOfMass;
    engine::Vector3 vector3Value;

    VariablesCollectionVector3Enum Vector3Type() const { return vector3Type; }
    engine::Vector3 Vector3Value() const { return vector3Value; }
    void Fields(engine::FieldVisitor& f);
};

struct VariablesCollectionRangeItem {
    VariablesCollectionRangeEnum rangeType = VariablesCollectionRangeEnum::Unknown_0000;
    Halvo::Range::Range rangeValue;

    VariablesCollectionRangeEnum RangeType() const { return rangeType; }
    const Halvo::Range::Range& RangeValue() const { return rangeValue; }
    void Fields(engine::FieldVisitor& f);
};

// Tuning values of one vehicle, shell or bot kind, authored as a data asset, with a fallback asset for the
// keys it lacks. Every lookup scans the short arrays in stored order; the first item of a key wins.
class VariablesCollectionData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    engine::Ref<VariablesCollectionData> variablesCollectionData;
    std::vector<VariablesCollectionFloatItem> floatsArray;
    std::vector<VariablesCollectionBoolItem> boolsArray;
    std::vector<VariablesCollectionVector3Item> vector3sArray;
    std::vector<VariablesCollectionRangeItem> rangesArray;

    // The container's own value, else its fallback's own, else the default with an error line: two
    // levels, whereas Has walks the whole chain.
    float Item(VariablesCollectionFloatEnum key, float defaultValue) const;
    bool Item(VariablesCollectionBoolEnum key, bool defaultValue) const;
    // No default counts as the zero vector.
    engine::Vector3 Item(VariablesCollectionVector3Enum key,
                         std::optional<engine::Vector3> defaultValue = std::nullopt) const;
    // A copy, so that no holder can change the range every holder of the asset shares.
    Halvo::Range::Range Item(VariablesCollectionRangeEnum key, const Halvo::Range::Range& defaultValue) const;

    // Whether the container or any down its fallback chain holds the key; false for an absent
    // container. A chain that comes back to a container it passed ends there.
    static bool Has(const VariablesCollectionData* data, VariablesCollectionFloatEnum key);
    static bool Has(const VariablesCollectionData* data, VariablesCollectionBoolEnum key);
    static bool Has(const VariablesCollectionData* data, VariablesCollectionVector3Enum key);
    static bool Has(const VariablesCollectionData* data, VariablesCollectionRangeEnum key);
    // Has, and then Item where it holds, in one walk down the chain (hot tuning reads ask both): nothing
    // where Has is false, else what Item reads, the default with its error line for a key held only further
    // down than the direct fallback.
    static std::optional<float> Held(const VariablesCollectionData* data, VariablesCollectionFloatEnum key,
                                     float defaultValue);
    static std::optional<bool> Held(const VariablesCollectionData* data, VariablesCollectionBoolEnum key,
                                    bool defaultValue);
    static std::optional<Halvo::Range::Range> Held(const VariablesCollectionData* data,
                                                   VariablesCollectionRangeEnum key,
                                                   const Halvo::Range::Range& defaultValue);

    // The container's own bools whose keys are asked for, in stored order; the fallback is not consulted.
    std::vector<bool> GetArray(const std::vector<VariablesCollectionBoolEnum>& typesArray) const;

    void SetVariablesCollectionData(VariablesCollectionData* data) { variablesCollectionData = data; }

    void Fields(engine::FieldVisitor& f) override;
};
