#pragma once

#include <array>
#include <cstddef>

#include "engine/math/Vector.h"
#include "game/data/VariablesCollectionData.h"

// A ship's tuning values. A ship without a tuning collection reads every value as nothing: no gears, no
// speed, no turn; a collection that leaves a value out reads it as nothing too, with the collection's error.
namespace ship_tuning {

inline float Tuning(const VariablesCollectionData* data, VariablesCollectionFloatEnum key) {
    return data ? data->Item(key, 0.0F) : 0.0F;
}

inline Halvo::Range::Range Tuning(const VariablesCollectionData* data, VariablesCollectionRangeEnum key) {
    return data ? data->Item(key, Halvo::Range::Range(0, 0)) : Halvo::Range::Range(0, 0);
}

inline engine::Vector3 Tuning(const VariablesCollectionData* data, VariablesCollectionVector3Enum key) {
    return data ? data->Item(key) : engine::Vector3::zero();
}

// The values a hull may leave out: they read as nothing without a word.
namespace optional {

inline float Tuning(const VariablesCollectionData* data, VariablesCollectionFloatEnum key) {
    return VariablesCollectionData::Held(data, key, 0.0F).value_or(0.0F);
}

inline bool Tuning(const VariablesCollectionData* data, VariablesCollectionBoolEnum key) {
    return VariablesCollectionData::Held(data, key, false).value_or(false);
}

inline Halvo::Range::Range Tuning(const VariablesCollectionData* data, VariablesCollectionRangeEnum key) {
    const Halvo::Range::Range none(0, 0);
    return VariablesCollectionData::Held(data, key, none).value_or(none);
}

}  // namespace optional

}  // namespace ship_tuning

namespace ship_tuning {

// The hull's values a ship reads at every step, found once in its collection and then read through the
// items that hold them, so that a step costs no search. They are found again when the collection, its
// fallback or where their arrays stand changes; a value the collection lacks is searched for at each read,
// so that it still reads as nothing with the collection's error.
class StepTuning {
public:
    // The collection to read; cheap while nothing about it changed.
    void Follow(const VariablesCollectionData* data);

    float StepAccelY() const { return Read(stepAccelY, VariablesCollectionFloatEnum::StepAccelY); }
    float StepAccelX() const { return Read(stepAccelX, VariablesCollectionFloatEnum::StepAccelX); }
    float RotationSpeedQualifier() const {
        return Read(rotationSpeedQualifier, VariablesCollectionFloatEnum::RotationSpeedQualifier);
    }
    float MaxTiltAngleZ() const { return Read(maxTiltAngleZ, VariablesCollectionFloatEnum::MaxTiltAngleZ); }
    Halvo::Range::Range CountGear() const { return Read(countGear, VariablesCollectionRangeEnum::CountGear); }
    Halvo::Range::Range RatioLimitSpeed() const {
        return Read(ratioLimitSpeed, VariablesCollectionRangeEnum::RatioLimitSpeed);
    }
    Halvo::Range::Range MaxTiltAngleX() const {
        return Read(maxTiltAngleX, VariablesCollectionRangeEnum::MaxTiltAngleX);
    }
    engine::Vector3 CenterOfMass() const {
        return centerOfMass && centerOfMass->vector3Type == VariablesCollectionVector3Enum::CenterOfMass
                   ? centerOfMass->vector3Value
                   : Tuning(data, VariablesCollectionVector3Enum::CenterOfMass);
    }

private:
    // Where the arrays of the found items stand, by both ends: a change of any moves or may move the
    // items found in them. Ends compare without working out a size.
    struct Layout {
        const VariablesCollectionData* data = nullptr;
        const VariablesCollectionData* fallback = nullptr;
        std::array<const void*, 12> ends{};
        bool operator==(const Layout&) const = default;
        // Whether the collection stands as this says, read without building a layout: asked every step.
        bool Holds(const VariablesCollectionData* at) const;
    };
    static Layout LayoutOf(const VariablesCollectionData* data);

    float Read(const VariablesCollectionFloatItem* item, VariablesCollectionFloatEnum key) const {
        return item && item->floatType == key ? item->floatValue : Tuning(data, key);
    }
    Halvo::Range::Range Read(const VariablesCollectionRangeItem* item, VariablesCollectionRangeEnum key) const {
        return item && item->rangeType == key ? item->rangeValue : Tuning(data, key);
    }

    bool known = false;
    Layout layout;
    const VariablesCollectionData* data = nullptr;
    const VariablesCollectionFloatItem* stepAccelY = nullptr;
    const VariablesCollectionFloatItem* stepAccelX = nullptr;
    const VariablesCollectionFloatItem* rotationSpeedQualifier = nullptr;
    const VariablesCollectionFloatItem* maxTiltAngleZ = nullptr;
    const VariablesCollectionRangeItem* countGear = nullptr;
    const VariablesCollectionRangeItem* ratioLimitSpeed = nullptr;
    const VariablesCollectionRangeItem* maxTiltAngleX = nullptr;
    const VariablesCollectionVector3Item* centerOfMass = nullptr;
};

}  // namespace ship_tuning
