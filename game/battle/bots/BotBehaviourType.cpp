/*
 * Turns the server's bot options into loadouts and makes the random draws from them. Records
 * compares the current settings with its own copy and, on a difference, builds one loadout per
 * group name; the constructor reads the use flags first and then only the lists they switch on.
 * The draws share one weighted pick, which logs and answers nothing for an empty list or bad
 * weights, so these cost a bot an item and not its creation. Ids are checked against the GameData
 * catalogues at the time of the draw, not on reading.
 */
#include "game/battle/bots/BotBehaviourType.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"

namespace HV::Bots {
namespace {

// The cache behind Records: the loadouts with a copy of the settings they were built from, so a
// change in the live settings shows up as a difference.
struct RecordsState {
    core::JsonNode source;
    bool read = false;
    std::vector<BotBehaviourType> records;
};

// The lists come from the server; a room's bot needs a handful of entries, not more.
constexpr std::size_t MAX_LIST_ENTRIES = 256;
// Counts draws, not items: a draw that hits id 0 or an unknown id is used up.
constexpr int CONSUMABLE_DRAWS = 3;

std::size_t ListSize(const JsonPrefs& prefs, std::string_view key, bool used) {
    const core::JsonNode* list = prefs.ValueObjectList(key, nullptr);
    if (list == nullptr) {
        if (used)
            engine::Debug::LogError(core::Format(
                "[BotBehaviourType] '{0}' is on but its list is missing; it gives nothing.", key));
        return 0;
    }
    // Entries past the cap are ignored without a log line.
    return std::min(list->size(), MAX_LIST_ENTRIES);
}

// Builds the key of one field of a list entry: "crews", 0 and "id" give "crews/0/id".
std::string Path(std::string_view list, std::size_t index, std::string_view key) {
    return core::Format("{0}/{1}/{2}", list, index, key);
}

// The result keeps the order of the options, which decides the pick when all weights are 0. A
// field that is missing reads as 0.
std::vector<Chances> ReadChances(const JsonPrefs& prefs, std::string_view key, bool used) {
    std::vector<Chances> result;
    if (!used)
        return result;
    const std::size_t size = ListSize(prefs, key, used);
    for (std::size_t i = 0; i < size; ++i)
        result.push_back({prefs.ValueInt(Path(key, i, "id"), 0), prefs.ValueInt(Path(key, i, "chance"), 0)});
    return result;
}

std::vector<CrewChances> ReadCrewChances(const JsonPrefs& prefs, bool used) {
    std::vector<CrewChances> result;
    if (!used)
        return result;
    const std::size_t size = ListSize(prefs, "crews", used);
    for (std::size_t i = 0; i < size; ++i) {
        CrewChances entry;
        entry.id = prefs.ValueInt(Path("crews", i, "id"), 0);
        entry.chance = prefs.ValueInt(Path("crews", i, "chance"), 0);
        // A missing, zero or negative lower bound becomes 1, while 3 stays 3. The upper bound
        // below gets no such default: left out it stays 0, and the crew draw then finds no level.
        entry.minLevel = std::max(1, prefs.ValueInt(Path("crews", i, "minLevel"), 0));
        entry.maxLevel = prefs.ValueInt(Path("crews", i, "maxLevel"), 0);
        result.push_back(entry);
    }
    return result;
}

// The weighted pick; none, with an error line, from an empty list or weights that do not add up.
template <class Item>
std::optional<std::size_t> GetRandomIndex(const std::vector<Item>& items, std::string_view what) {
    if (items.empty()) {
        engine::Debug::LogError(
            core::Format("[BotBehaviourType] The list of {0} is empty; no item drawn.", what));
        return std::nullopt;
    }
    // The weights stand in the order of the items, so the index drawn from them is valid for the
    // items too.
    std::vector<int> weights;
    weights.reserve(items.size());
    for (const Item& item : items)
        weights.push_back(item.chance);
    try {
        return static_cast<std::size_t>(MiscTools::GetRandomIndex(weights));
    } catch (const std::out_of_range&) {
        engine::Debug::LogError(
            core::Format("[BotBehaviourType] The chances of {0} do not add up; no item drawn.", what));
        return std::nullopt;
    }
}

// 0 doubles as the answer for "no item", so the callers need not tell a cleared flag from a failed
// draw.
std::int32_t DrawId(bool used, const std::vector<Chances>& list, std::string_view what) {
    if (!used)
        return 0;
    std::optional<std::size_t> index = GetRandomIndex(list, what);
    return index ? list[*index].id : 0;
}

std::optional<std::int32_t> MaxInBattle(std::int32_t consumableId) {
    if (!GameData::consumableInfos)
        return std::nullopt;
    // The catalogue's entries are held by a base type; one that is not a ConsumableInfo counts as
    // unknown, like a missing id.
    auto found = GameData::consumableInfos->find(consumableId);
    const auto* info = found != GameData::consumableInfos->end()
                           ? dynamic_cast<const ConsumableInfo*>(found->second.get())
                           : nullptr;
    if (info == nullptr)
        return std::nullopt;
    return info->maxInBattle;
}

}  // namespace

TurretRotation TurretRotation::FromMaxAngle(std::int32_t angle) {
    // 90 gives limits of -45 and 45; 0 gives a turret that cannot turn; from 360 on it turns
    // without limits, though min and max are still filled.
    const float a = static_cast<float>(angle);
    return {-0.5F * a, 0.5F * a, angle > 0, angle < 360};
}

BotBehaviourType::BotBehaviourType(std::string_view behaviourName, const JsonPrefs& options) {
    // Works on a copy, because BeginGroup changes the current group and Records passes the same
    // options to each loadout.
    JsonPrefs prefs = options;
    prefs.BeginGroup(behaviourName);
    useCamouflages = prefs.ValueBool("useCamouflages", false);
    useDecals = prefs.ValueBool("useDecals", false);
    useConsumables = prefs.ValueBool("useConsumables", false);
    useCrews = prefs.ValueBool("useCrews", false);
    useDecorations = prefs.ValueBool("useDecorations", false);
    periodOfUse = prefs.ValueInt("periodOfUse", 0);
    // The flags must be read before this point: a list whose flag is off stays empty without an
    // error.
    camouflages = ReadChances(prefs, "camouflages", useCamouflages);
    decals = ReadChances(prefs, "decals", useDecals);
    consumables = ReadChances(prefs, "consumables", useConsumables);
    crews = ReadCrewChances(prefs, useCrews);
    decorations = ReadChances(prefs, "decorations", useDecorations);
    respawnDelay = prefs.ValueInt("respawnDelay", 0);
    upgrades = {prefs.ValueInt("upgrades/minPercent", 0), prefs.ValueInt("upgrades/maxPercent", 0)};
    turretRotation = TurretRotation::FromMaxAngle(prefs.ValueInt("maxTurretRotation", 0));
}

std::int32_t BotBehaviourType::GetCamouflageRandomId() const {
    return DrawId(useCamouflages, camouflages, "camouflages");
}

std::int32_t BotBehaviourType::GetDecalsRandomId() const {
    return DrawId(useDecals, decals, "decals");
}

std::map<std::int32_t, std::int32_t> BotBehaviourType::GetRandomConsumables() const {
    std::map<std::int32_t, std::int32_t> result;
    if (!useConsumables)
        return result;
    // Drawn entries are erased from this copy, so none is drawn twice and the loadout keeps its
    // full list for the next bot.
    std::vector<Chances> left = consumables;
    if (left.empty()) {
        // Called for its error line only; the loop below would skip an empty list silently.
        GetRandomIndex(left, "consumables");
        return result;
    }
    for (int draw = 0; draw < CONSUMABLE_DRAWS && !left.empty(); ++draw) {
        std::optional<std::size_t> index = GetRandomIndex(left, "consumables");
        if (!index)
            break;
        // Read the id before the erase, which shifts the later entries onto this index.
        const std::int32_t id = left[*index].id;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(*index));
        if (id == 0)
            continue;
        // Two entries with the same id fill one slot of the map, so the result can hold fewer
        // items than draws.
        if (std::optional<std::int32_t> count = MaxInBattle(id))
            result[id] = *count;
        else
            engine::Debug::LogError(
                core::Format("[BotBehaviourType] Consumable {0} is not in the catalogue; not given.", id));
    }
    return result;
}

std::int32_t BotBehaviourType::GetCrewsRandomId(std::int32_t& crewLevel) const {
    // Set first, so that the paths without a crew also leave a defined level.
    crewLevel = 1;
    if (!useCrews)
        return GameData::TUTORIAL_BOT_CREW_ID;
    std::optional<std::size_t> index = GetRandomIndex(crews, "crews");
    if (!index)
        return 0;
    const CrewChances& entry = crews[*index];
    const CrewInfo* crew = nullptr;
    if (GameData::crewInfos)
        if (auto found = GameData::crewInfos->find(entry.id); found != GameData::crewInfos->end())
            crew = &found->second;
    if (crew == nullptr) {
        engine::Debug::LogError(
            core::Format("[BotBehaviourType] Crew {0} is not in the catalogue; no crew.", entry.id));
        return 0;
    }
    // The upper bound is exclusive and also capped by the size of the gain table: with 6 slots,
    // bounds of 2 and 40 draw from 2 to 5, and bounds of 2 and 4 give 2 or 3.
    const int levels = crew->gains ? static_cast<int>(crew->gains->size()) : 0;
    const int upper = std::min(levels, entry.maxLevel);
    // Equal bounds pass and give that level; only an upper bound below the lower one ends without
    // a crew.
    if (upper < entry.minLevel) {
        engine::Debug::LogError(
            core::Format("[BotBehaviourType] Crew {0} has no level from {1} below {2}; no crew.", entry.id,
                         entry.minLevel, upper));
        return 0;
    }
    crewLevel = MiscTools::random->Next(entry.minLevel, upper);
    return entry.id;
}

std::optional<DecorData> BotBehaviourType::GetDecorDataWithRandomId(DecorationsTarget target,
                                                                    std::int32_t targetId) const {
    if (!useDecorations)
        return std::nullopt;
    const std::vector<DecorationEntry> catalogue = filteredDecorations(target, targetId);
    if (catalogue.empty())
        return std::nullopt;
    DecorData record;
    for (DecorationsType type :
         {DecorationsType::Camouflage, DecorationsType::Decal, DecorationsType::Flag}) {
        // The draw runs among this type's entries only, with their own weights. With ids 2, 3 and
        // 5 in the loadout and camouflage 2 and flag 5 in the catalogue, 3 is dropped and the
        // other two are both set.
        std::vector<Chances> ofType;
        for (const Chances& entry : decorations)
            if (std::any_of(catalogue.begin(), catalogue.end(), [&](const DecorationEntry& decoration) {
                    // Type and id must both match, as the loadout's entries carry no type.
                    return decoration.second == type && decoration.first == entry.id;
                }))
                ofType.push_back(entry);
        if (ofType.empty())
            continue;
        if (std::optional<std::size_t> index = GetRandomIndex(ofType, "decorations"))
            record.Set(type, ofType[*index].id);
    }
    if (record.Entries().empty())
        return std::nullopt;
    return record;
}

// The returned reference stays the same, but a call after a change of the settings rebuilds the
// elements, so pointers to them must not be kept across such a change.
const std::vector<BotBehaviourType>& BotBehaviourType::Records() {
    RecordsState& s = engine::Live<RecordsState>();
    const core::JsonNode& source = GameData::botBehaviourSettings;
    if (s.read && s.source == source)
        return s.records;
    s.read = true;
    s.source = source;
    // Cleared before the check below, so settings that are no longer an object leave no old
    // loadouts behind.
    s.records.clear();
    if (!source.is_object())
        return s.records;
    const JsonPrefs options(std::make_shared<const core::JsonNode>(source));
    for (std::string_view name : BotTypes)
        s.records.emplace_back(name, options);
    return s.records;
}

}  // namespace HV::Bots
