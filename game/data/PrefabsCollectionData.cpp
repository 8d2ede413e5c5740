/*
 * Finds effect templates in the asset's lists by key, through one linear search that the default
 * list and the slot lists share. A vehicle parameter is first turned into a key, and a slot lookup
 * picks one list before it searches. The templates are owned elsewhere: callers get plain pointers
 * and have to expect null.
 */
#include "game/data/PrefabsCollectionData.h"

#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(PrefabsCollectionData, "PrefabsCollectionData");

namespace {

engine::Template* FirstOf(const std::vector<PrefabsCollectionSubItem>& list, PrefabsCollectionEnum key) {
    for (const PrefabsCollectionSubItem& entry : list) {
        // The search ends at the first entry with the key even if its template is gone, so a later
        // duplicate is no fallback.
        if (entry.prefabType == key)
            return entry.prefabValue.get();
    }
    return nullptr;
}

// The parameter types' effects follow each other from this key on.
constexpr int32_t kEffectParameterBase = 5499;

}  // namespace

void PrefabsCollectionSubItem::Fields(engine::FieldVisitor& f) {
    f("prefabType", prefabType);
    f("prefabValue", prefabValue);
}

engine::Template* PrefabsCollectionItem::Item(PrefabsCollectionEnum key) const {
    return FirstOf(prefabsArray, key);
}

void PrefabsCollectionItem::Fields(engine::FieldVisitor& f) {
    f("label", label);
    f("objectType", objectType);
    f("prefabsArray", prefabsArray);
}

engine::Template* PrefabsCollectionData::Item(PrefabsCollectionEnum key) const {
    return FirstOf(defaultArray, key);
}

engine::Template* PrefabsCollectionData::Item(VehicleEffect::ParameterType parameter) const {
    const auto number = static_cast<int32_t>(parameter);
    // Numbers outside 1 to 10 must not reach the sum: 11 would become 5510, which is no key.
    // Armor, 1, gives 5500.
    if (number < static_cast<int32_t>(VehicleEffect::ParameterType::Armor) ||
        number > static_cast<int32_t>(VehicleEffect::ParameterType::Shield))
        return nullptr;
    return Item(static_cast<PrefabsCollectionEnum>(kEffectParameterBase + number));
}

engine::Template* PrefabsCollectionData::Item(Halvo::ObjectEnum objectType, PrefabsCollectionEnum key) const {
    for (const PrefabsCollectionItem& list : collection) {
        // One shared flag is enough: a list with the flags 12 meets Vehicle_03, which is 8. A list
        // whose flags are 0 is never chosen.
        if ((static_cast<uint32_t>(list.objectType) & static_cast<uint32_t>(objectType)) != 0)
            return list.Item(key);
    }
    return Item(key);
}

bool PrefabsCollectionData::Has(const PrefabsCollectionData* data, PrefabsCollectionEnum key) {
    return data && data->Item(key);
}

bool PrefabsCollectionData::Has(const PrefabsCollectionData* data, Halvo::ObjectEnum objectType,
                                PrefabsCollectionEnum key) {
    return data && data->Item(objectType, key);
}

void PrefabsCollectionData::Fields(engine::FieldVisitor& f) {
    f("defaultArray", defaultArray);
    f("collection", collection);
}
