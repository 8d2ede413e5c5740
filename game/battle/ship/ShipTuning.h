#pragma once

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
    return VariablesCollectionData::Has(data, key) ? data->Item(key, 0.0F) : 0.0F;
}

inline bool Tuning(const VariablesCollectionData* data, VariablesCollectionBoolEnum key) {
    return VariablesCollectionData::Has(data, key) && data->Item(key, false);
}

inline Halvo::Range::Range Tuning(const VariablesCollectionData* data, VariablesCollectionRangeEnum key) {
    return VariablesCollectionData::Has(data, key) ? data->Item(key, Halvo::Range::Range(0, 0))
                                                   : Halvo::Range::Range(0, 0);
}

}  // namespace optional

}  // namespace ship_tuning
