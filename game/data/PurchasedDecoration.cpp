#include "game/data/PurchasedDecoration.h"

#include "game/core/json/Json.h"
#include "game/data/JsonView.h"

PurchasedDecoration PurchasedDecoration::FromDictionary(const core::JsonNode& dictionary) {
    JsonPrefs prefs = JsonView(dictionary);
    return {prefs.ValueInt("id"), prefs.ValueBool("current")};
}

std::map<int32_t, PurchasedDecoration> PurchasedDecoration::GetDictionaryFromList(
    const core::JsonNode& list) {
    std::map<int32_t, PurchasedDecoration> decorations;
    if (!list.is_array())
        return decorations;
    for (const core::JsonNode& element : list) {
        PurchasedDecoration decoration =
            element.is_object() ? FromDictionary(element) : PurchasedDecoration(0, false);
        decorations.insert_or_assign(decoration.id, decoration);
    }
    return decorations;
}
