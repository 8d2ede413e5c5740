/*
 * Finds a ship's tuning items once and keeps pointers to them, so that repeated use needs no
 * search by key. Follow compares the collection with the layout remembered from the last look-up
 * and returns early when nothing moved; otherwise it records the new layout and resolves the items
 * again. The pointers lead into the collections' own arrays, which is why a reallocated or resized
 * array must lead to a new look-up.
 */
#include "game/battle/ship/ShipTuning.h"

namespace ship_tuning {

namespace {

// The collection's own item of the key, else its direct fallback's: the item a look-up answers with.
template <class Item, class Key, class Array>
const Item* Holder(const VariablesCollectionData* data, Key key, Array array, Key Item::*type) {
    // The search goes one level deep: a fallback of the fallback is not looked at. Null means that
    // neither collection has the key.
    const VariablesCollectionData* fallback = data ? data->variablesCollectionData.get() : nullptr;
    for (const VariablesCollectionData* at : {data, fallback}) {
        if (at == nullptr)
            continue;
        for (const Item& item : at->*array) {
            // The first match wins, so a duplicate key later in the array, or in the fallback, has
            // no effect.
            if (item.*type == key)
                return &item;
        }
    }
    return nullptr;
}

}  // namespace

StepTuning::Layout StepTuning::LayoutOf(const VariablesCollectionData* data) {
    Layout layout;
    layout.data = data;
    layout.fallback = data ? data->variablesCollectionData.get() : nullptr;
    std::size_t i = 0;
    for (const VariablesCollectionData* at : {layout.data, layout.fallback}) {
        if (at == nullptr) {
            // Skipping four slots keeps the places fixed: 0 to 3 for the collection, 4 to 7 for
            // its fallback.
            i += 4;
            continue;
        }
        layout.arrays[i] = at->floatsArray.data();
        layout.sizes[i++] = at->floatsArray.size();
        layout.arrays[i] = at->boolsArray.data();
        layout.sizes[i++] = at->boolsArray.size();
        layout.arrays[i] = at->vector3sArray.data();
        layout.sizes[i++] = at->vector3sArray.size();
        layout.arrays[i] = at->rangesArray.data();
        layout.sizes[i++] = at->rangesArray.size();
    }
    return layout;
}

bool StepTuning::Layout::Holds(const VariablesCollectionData* at) const {
    const VariablesCollectionData* back = at ? at->variablesCollectionData.get() : nullptr;
    // The remembered addresses are only compared here, not read through, so they may already be
    // stale.
    if (at != data || back != fallback)
        return false;
    std::size_t i = 0;
    for (const VariablesCollectionData* of : {at, back}) {
        if (of == nullptr) {
            i += 4;
            continue;
        }
        // Address and size both count: an array can grow within its capacity and keep its address.
        if (arrays[i] != of->floatsArray.data() || sizes[i] != of->floatsArray.size() ||
            arrays[i + 1] != of->boolsArray.data() || sizes[i + 1] != of->boolsArray.size() ||
            arrays[i + 2] != of->vector3sArray.data() || sizes[i + 2] != of->vector3sArray.size() ||
            arrays[i + 3] != of->rangesArray.data() || sizes[i + 3] != of->rangesArray.size())
            return false;
        i += 4;
    }
    return true;
}

void StepTuning::Follow(const VariablesCollectionData* collection) {
    // Before the first look-up there is no layout to trust, so known forces that look-up even for
    // a null collection.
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
