/*
 * Looks up a ship's tuning items once and keeps pointers to them, so that a step need not search
 * the arrays. Those pointers stay good only while the arrays stay where they are, so the bounds of
 * the arrays are remembered and compared on each call of Follow.
 */
#include "game/battle/vehicles/ship/ShipTuning.h"

#include <memory>

namespace ship_tuning {

namespace {

// The collection's own item of the key, else its direct fallback's: the item a look-up answers with.
template <class Item, class Key, class Array>
const Item* Holder(const VariablesCollectionData* data, Key key, Array array, Key Item::*type) {
    // The search goes one level deep: a fallback of the fallback is not asked. The result is null
    // when neither has the key.
    const VariablesCollectionData* fallback = data ? data->variablesCollectionData.get() : nullptr;
    for (const VariablesCollectionData* at : {data, fallback}) {
        if (at == nullptr)
            continue;
        for (const Item& item : at->*array) {
            if (item.*type == key)
                return &item;
        }
    }
    return nullptr;
}

template <class Array>
const void* Begin(const Array& array) {
    // Gives an address without dereferencing the iterator, so an empty array is fine too.
    return std::to_address(array.cbegin());
}

template <class Array>
const void* End(const Array& array) {
    return std::to_address(array.cend());
}

}  // namespace

StepTuning::Layout StepTuning::LayoutOf(const VariablesCollectionData* data) {
    Layout layout;
    layout.data = data;
    layout.fallback = data ? data->variablesCollectionData.get() : nullptr;
    // Slots 0 to 5 belong to the collection and 6 to 11 to its fallback. A missing one still takes
    // up its six, which keeps the places fixed.
    std::size_t i = 0;
    for (const VariablesCollectionData* at : {layout.data, layout.fallback}) {
        if (at == nullptr) {
            i += 6;
            continue;
        }
        layout.ends[i++] = Begin(at->floatsArray);
        layout.ends[i++] = End(at->floatsArray);
        layout.ends[i++] = Begin(at->vector3sArray);
        layout.ends[i++] = End(at->vector3sArray);
        layout.ends[i++] = Begin(at->rangesArray);
        layout.ends[i++] = End(at->rangesArray);
    }
    return layout;
}

// An array that was reallocated or has changed its length has other bounds and fails here. A value
// edited in place passes, as the kept pointers see it anyway.
bool StepTuning::Layout::Holds(const VariablesCollectionData* at) const {
    const VariablesCollectionData* back = at ? at->variablesCollectionData.get() : nullptr;
    if (at != data || back != fallback)
        return false;
    std::size_t i = 0;
    for (const VariablesCollectionData* of : {at, back}) {
        if (of != nullptr &&
            (ends[i] != Begin(of->floatsArray) || ends[i + 1] != End(of->floatsArray) ||
             ends[i + 2] != Begin(of->vector3sArray) || ends[i + 3] != End(of->vector3sArray) ||
             ends[i + 4] != Begin(of->rangesArray) || ends[i + 5] != End(of->rangesArray)))
            return false;
        i += 6;
    }
    return true;
}

void StepTuning::Follow(const VariablesCollectionData* collection) {
    // The flag makes the first call do the look-up, even for a null collection.
    if (known && layout.Holds(collection))
        return;
    Layout now = LayoutOf(collection);
    known = true;
    layout = now;
    data = collection;
    using Floats = VariablesCollectionFloatEnum;
    using Ranges = VariablesCollectionRangeEnum;
    const auto floatItem = [collection](Floats key) {
        return Holder(collection, key, &VariablesCollectionData::floatsArray, &VariablesCollectionFloatItem::floatType);
    };
    const auto rangeItem = [collection](Ranges key) {
        return Holder(collection, key, &VariablesCollectionData::rangesArray, &VariablesCollectionRangeItem::rangeType);
    };
    // Items found nowhere are stored as null, so whoever reads these pointers has to check them.
    stepAccelY = floatItem(Floats::StepAccelY);
    stepAccelX = floatItem(Floats::StepAccelX);
    rotationSpeedQualifier = floatItem(Floats::RotationSpeedQualifier);
    maxTiltAngleZ = floatItem(Floats::MaxTiltAngleZ);
    countGear = rangeItem(Ranges::CountGear);
    ratioLimitSpeed = rangeItem(Ranges::RatioLimitSpeed);
    maxTiltAngleX = rangeItem(Ranges::MaxTiltAngleX);
    centerOfMass = Holder(collection, VariablesCollectionVector3Enum::CenterOfMass,
                          &VariablesCollectionData::vector3sArray, &VariablesCollectionVector3Item::vector3Type);
}

}  // namespace ship_tuning
