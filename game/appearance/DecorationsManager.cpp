/*
 * Builds the decoration catalogue from the options and filters the one stored in GameData. Reading
 * goes in two passes: first the entries, then the discount offers, which are matched to entries by
 * id. The reader returns the catalogue and does not store it, so the caller must put it into
 * GameData before the filter can see it.
 */
#include "game/appearance/DecorationsManager.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"

OrderedMap<int32_t, DecorationsData> DecorationsManager::FromJsonToPropertyData(
    core::JsonNode& tanksData, const JsonPrefs& options) const {
    OrderedMap<int32_t, DecorationsData> decorations;
    core::JsonListRef list;
    if (CollectionExtensions::Extract(tanksData, "decorations", list, true) && list.node) {
        for (const core::JsonNode& element : *list.node) {
            bool parseError = false;
            DecorationsData decoration(JsonView(element), parseError);
            if (parseError)
                continue;
            // The id is taken first because the next statement moves the decoration.
            const int32_t id = decoration.Id();
            if (!decorations.try_emplace(id, std::move(decoration)).second)
                engine::Debug::LogError(core::Format(
                    "Decoration {0} occurs twice in the options; the later entry is skipped", id));
        }
    }
    // Erasing by key is valid only on an object.
    if (tanksData.is_object())
        tanksData.erase("decorations");
    if (const core::JsonNode* offers =
            options.ValueObjectList("DiscountOfferItems/DecorationOffers", nullptr)) {
        for (const core::JsonNode& element : *offers) {
            JsonPrefs offer = JsonView(element);
            // An offer for an id outside the catalogue is passed over.
            auto found = decorations.find(offer.ValueInt("id", -1));
            if (found != decorations.end())
                found->second.SetDiscount(Halvo::DiscountInfo(offer));
        }
    }
    return decorations;
}

std::vector<const DecorationsData*> DecorationsManager::GetFiltredDecorationInfos(
    DecorationsData::DecorationsTarget target, std::optional<int32_t> targetId) {
    std::vector<const DecorationsData*> filtered;
    for (const auto& [id, decoration] : GameData::decorationInfos) {
        if (decoration.Target() != target)
            continue;
        // For target 2 this keeps entries made for 2 and those without a target id, and drops one
        // made for 5.
        if (targetId && decoration.TargetId() && *decoration.TargetId() != *targetId)
            continue;
        // The pointers lead into GameData's catalogue and hold only until it is replaced.
        filtered.push_back(&decoration);
    }
    return filtered;
}
