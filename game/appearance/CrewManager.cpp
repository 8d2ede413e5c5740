/*
 * Turns the "crews" section of the options into the crew catalogue, a view of it sorted by
 * position and the speed-up tables, all kept in GameData. FromJsonToPropertyData takes the section
 * and passes it to two independent readers, so a failure in one does not stop the other. Each
 * reader builds its result in locals and stores it only after its checks. CrewGainsCount works
 * later from the stored catalogue.
 */
#include "game/appearance/CrewManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(CrewManager, "CrewManager");

namespace {

// A list of numbers; none when an element is no number, so that a broken table keeps the one in force.
std::optional<std::vector<float>> Numbers(const core::JsonNode& list) {
    if (!list.is_array())
        return std::nullopt;
    std::vector<float> numbers;
    numbers.reserve(list.size());
    for (const core::JsonNode& element : list) {
        if (!element.is_number())
            return std::nullopt;
        numbers.push_back(core::ToSingle(element.get<double>()));
    }
    return numbers;
}

}  // namespace

void CrewManager::Awake() {
    instance.Take(this, core::SecondInstance::DestroysItself, "A second crew manager is destroyed.");
}

void CrewManager::OnDestroy() {
    instance.Release(this);
}

void CrewManager::FromJsonToPropertyData(core::JsonNode& tanksData) {
    core::JsonDictRef crews;
    if (!CollectionExtensions::Extract(tanksData, "crews", crews, true))
        return;
    // An empty object stands in when the extraction succeeds without a node, so both readers still
    // run and log their own errors.
    const core::JsonNode none = core::JsonNode::object();
    const core::JsonNode& found = crews.node ? *crews.node : none;
    ReadDefinitions(found);
    ReadSpeedupTables(found);
    // The erase comes last because the readers may still be looking at a node inside tanksData.
    tanksData.erase("crews");
}

void CrewManager::ReadDefinitions(const core::JsonNode& crews) {
    auto info = crews.find("info");
    if (info == crews.end()) {
        engine::Debug::LogError("Invalid info in key 'crews/info'");
        return;
    }
    if (!info->is_array()) {
        engine::Debug::LogError("There is no data in key 'crews/info'");
        return;
    }
    std::map<int, CrewInfo> catalogue;
    // The catalogue's order is that of each id's first entry: a later entry replaces an earlier one in place.
    std::vector<int32_t> order;
    for (const core::JsonNode& element : *info) {
        const int32_t id = CollectionExtensions::ExtractOrDefault<int32_t>(element, "id", 0);
        // The element is copied into a node of its own, so the entry outlives the erase of
        // "crews". For ids 9, 3, 9, 5 the second 9 replaces the first, but order stays 9, 3, 5.
        auto [at, added] = catalogue.insert_or_assign(
            id, CrewInfo(JsonPrefs(std::make_shared<const core::JsonNode>(element))));
        if (added)
            order.push_back(id);
    }
    // The catalogue moves into place before any pointer is taken, because the sorted list points
    // at the stored entries. Whoever replaces the catalogue must rebuild that list too.
    GameData::crewInfos = std::move(catalogue);
    std::vector<const CrewInfo*> sorted;
    for (int32_t id : order)
        sorted.push_back(&GameData::crewInfos->at(id));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CrewInfo* a, const CrewInfo* b) { return a->Position() < b->Position(); });
    GameData::crewSortedByPosition = std::move(sorted);
}

void CrewManager::ReadSpeedupTables(const core::JsonNode& crews) {
    core::JsonDictRef tables;
    if (!CollectionExtensions::Extract(crews, "speedupUpgradesPrices", tables, true))
        return;
    std::optional<std::vector<float>> times, prices;
    if (tables.node) {
        if (auto found = tables.node->find("inventionTime"); found != tables.node->end())
            times = Numbers(*found);
        if (auto found = tables.node->find("prices"); found != tables.node->end())
            prices = Numbers(*found);
    }
    // One missing or broken table rejects both, so times and prices in force come from the same
    // read.
    if (!times || !prices) {
        engine::Debug::LogError("Invalid info in key 'speedupUpgradesPrices'");
        return;
    }
    GameData::crewInventionTimes = std::move(*times);
    GameData::crewSpeedupPrices = std::move(*prices);
}

int32_t CrewManager::CrewGainsCount() const {
    int32_t count = 0;
    if (!GameData::crewInfos)
        return count;
    // Only owned crews with a gain table count.
    for (const auto& [id, crew] : *GameData::crewInfos)
        if (crew.IsPurchased() && crew.gains)
            count += static_cast<int32_t>(crew.gains->size());
    return count;
}
