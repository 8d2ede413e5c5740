/*
 * Turns the server's options document into the shop catalogues and the map list, and answers the
 * sale, price and map questions asked of them. The TanksData readers move or erase their list from
 * the document, fill a catalogue, and where discounts exist attach them afterwards by id. Sorted
 * lists hold pointers into the catalogues, so they are built after the entries are in place. Order
 * between loaders matters too: offers are checked against the product catalogue, and crew
 * discounts need the crew catalogue. Sale queries walk the catalogues afresh on each call, so they
 * follow purchases and the installed vehicle without a cache.
 */
#include "game/data/GameDataCatalogues.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BankOffer.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/MapInfo.h"
#include "game/data/ModuleData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/OrderedMap.h"
#include "game/data/UserVehicle.h"
#include "game/data/VIPOffer.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

using core::JsonNode;

// Defined here rather than in the header, which gets by with forward declarations of the entry
// types. The vehicle, crew and single-use consumable catalogues are reached through GameData and
// are no part of this struct.
struct GameDataCatalogues::State {
    // The three sorted lists own nothing: they point at entries of the catalogues. Clearing or
    // refilling a catalogue makes its list stale until the list is built again.
    std::vector<const DecalData*> decalsSortedByPosition;
    std::vector<const PatternData*> patternsSortedByPosition;
    std::vector<const VehicleInfo*> vehiclesSortedByPosition;
    std::map<ModuleType, ModuleData> moduleInfos;
    std::optional<std::vector<float>> moduleInventionTimes;
    std::optional<std::vector<float>> moduleSpeedupPrices;
    OrderedMap<int32_t, PatternData> patternInfos;
    OrderedMap<int32_t, DecalData> decalInfos;
    // An empty optional means no list has been accepted yet, which differs from a list that was
    // read and had no entries.
    std::optional<OrderedMap<int32_t, ConsumableKitInfo>> consumableKitInfos;
    std::optional<OrderedMap<int32_t, NonConsumableInfo>> nonConsumableInfos;
    std::optional<NonConsumableInfo> nonConsumableInfo;
    OrderedMap<std::string, HalvoProduct> productCatalog;
    std::vector<BankOffer> bankOffers;
    std::vector<VIPOffer> vipOffers;
    OrderedMap<MapId, MapInfo> allMapsDic;
    OrderedMap<MapId, MapInfo> availableMapsDic;
    std::set<std::string> matchmakerSpecialCountries;
};

// Ties each static member declared in the header to the State field of the same name, so a new
// field has to be added in the struct, in the header and here.
ENGINE_LIVE_FIELDS(GameDataCatalogues, State, decalsSortedByPosition, patternsSortedByPosition,
                   vehiclesSortedByPosition, moduleInfos, moduleInventionTimes, moduleSpeedupPrices,
                   patternInfos, decalInfos, consumableKitInfos, nonConsumableInfos, nonConsumableInfo,
                   productCatalog, bankOffers, vipOffers, allMapsDic, availableMapsDic,
                   matchmakerSpecialCountries);

namespace {

// Each type listed here needs its lower-case name plus "Info" among the keys below, because
// LoadModuleInfos builds the key from the enum name: Cannon reads "cannonInfo".
constexpr ModuleType moduleTypes[] = {ModuleType::Cannon, ModuleType::Reloader, ModuleType::Armor,
                                      ModuleType::Engine, ModuleType::Tracks};
// LoadModuleInfos demands these keys before it changes anything, so a partial record cannot
// replace a complete one.
constexpr const char* moduleKeys[] = {"speedupPrices", "inventionTime", "cannonInfo",  "armorInfo",
                                      "engineInfo",    "tracksInfo",    "reloaderInfo"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char, which bytes outside ASCII can be.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A text as it is, any other value as its JSON text.
std::string Text(const JsonNode& value) {
    return value.is_string() ? value.get<std::string>() : core::WriteJson(value);
}

void LogDuplicate(std::string_view list, int32_t id) {
    engine::Debug::LogError(core::Format("Id {0} occurs twice in '{1}' of options from server", id, list));
}

// An integer id that fits the catalogue's ids, a number for "endTime" and an integer "discount" that fits a
// percent's type; the last two may be absent.
bool IsWholeDiscount(const JsonNode& element) {
    // The object check comes first, since the lookups by key below only make sense on an object.
    if (!element.is_object())
        return false;
    const auto id = element.find("id");
    const auto endTime = element.find("endTime");
    const auto discount = element.find("discount");
    // Compares as 64-bit before the value is narrowed to int32_t, so an id of 3000000000 is
    // refused instead of wrapping to a negative one.
    const auto fits = [](const JsonNode& value) {
        return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    };
    return id != element.end() && fits(*id) && (endTime == element.end() || endTime->is_number()) &&
           (discount == element.end() || fits(*discount));
}

// Attaches the discounts listed at the path of the options to the entries that the lookup finds.
template <class Find>
void ApplyDiscounts(const JsonPrefs& options, std::string_view path, Find find) {
    // A missing list is normal and means no discounts; nothing is logged for it.
    const JsonNode* list = options.ValueObjectList(path, nullptr);
    if (list == nullptr)
        return;
    for (const JsonNode& element : *list) {
        if (!IsWholeDiscount(element)) {
            engine::Debug::LogError(
                core::Format("Skipped a discount of '{0}' in options from server: {1}", path, Text(element)));
            continue;
        }
        JsonPrefs offer = JsonView(element);
        // A discount for an id that the catalogue lacks is dropped silently. When an id is listed
        // twice, both are set in list order, so SetDiscount sees the later one last.
        if (EntityData* entry = find(offer.ValueInt("id", -1)))
            entry->SetDiscount(Halvo::DiscountInfo(offer));
    }
}

// Makes the lookup for ApplyDiscounts. The lambda holds the map by reference, so it must not
// outlive the map, and the entry type must derive from EntityData for the returned pointer to
// convert.
template <class Map>
auto FindIn(Map& map) {
    return [&map](int32_t id) -> EntityData* {
        auto found = map.find(id);
        return found == map.end() ? nullptr : &found->second;
    };
}

// Returns pointers to the map's own entries, not copies, so call it only once the map is
// completely filled.
template <class Map, class Entry = typename Map::mapped_type>
std::vector<const Entry*> SortedByPosition(const Map& map) {
    std::vector<const Entry*> sorted;
    for (const auto& [id, entry] : map)
        sorted.push_back(&entry);
    // The stable sort keeps entries of equal position in the map's order: positions 2, 1, 2 for a,
    // b, c give b, a, c.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry* a, const Entry* b) { return a->Position() < b->Position(); });
    return sorted;
}

// Reads the list element by element through paths such as "speedupPrices/0", with the list's size
// as the bound; an empty list gives an empty vector.
std::vector<float> Numbers(const JsonPrefs& record, std::string_view key) {
    std::vector<float> numbers;
    const std::size_t count = record.ValueObjectList(key).size();
    for (std::size_t i = 0; i < count; ++i)
        numbers.push_back(record.ValueFloat(std::string(key) + "/" + std::to_string(i)));
    return numbers;
}

// Takes the list out of the object; none when the key is missing.
std::optional<JsonNode> TakeOut(JsonNode& tanksData, const char* key) {
    auto found = tanksData.find(key);
    if (found == tanksData.end())
        return std::nullopt;
    // The value has to be moved out before the erase, which destroys the node and invalidates the
    // iterator. Callers must likewise not use their own iterator to this key afterwards.
    JsonNode value = std::move(*found);
    tanksData.erase(key);
    return value;
}

// Answers from the product catalogue as it is now, so LoadProductCatalog must have run before
// offers are filtered with it.
bool HasActiveProduct(const std::string& id) {
    auto product = GameData::productCatalog->find(id);
    return product != GameData::productCatalog->end() && product->second.IsActive;
}

// Null when no vehicle is installed. The ownership checks below then answer false, so that any
// discounted pattern or decal counts for the sale.
const VehicleUpgrades* InstalledUpgrades() {
    const UserVehicle* vehicle = ProfileInfo::InstalledUserVehicle();
    return vehicle ? &vehicle->Upgrades() : nullptr;
}

bool OwnsCamouflage(int32_t id) {
    const VehicleUpgrades* upgrades = InstalledUpgrades();
    return upgrades && upgrades->OwnedCamouflages().contains(id);
}

bool OwnsDecal(int32_t id) {
    const VehicleUpgrades* upgrades = InstalledUpgrades();
    return upgrades && upgrades->OwnedDecals().contains(id);
}

// The entries on sale that the condition lets count, and the largest of their discounts.
struct Sale {
    bool going = false;
    int32_t maxDiscount = 0;
};

// Both the flag and the maximum come from one pass, so the two questions agree on which entries
// count. With discounts of 10, 30 and 20 where the entry at 30 is already bought, the result is
// going with a maximum of 20.
template <class Map, class Counts>
Sale SaleOf(const Map& map, Counts counts) {
    Sale sale;
    for (const auto& [id, entry] : map) {
        if (entry.HasActiveDiscount() && counts(entry)) {
            sale.going = true;
            sale.maxDiscount = std::max(sale.maxDiscount, entry.DiscountVal());
        }
    }
    return sale;
}

Sale VehicleSale() {
    return SaleOf(GameData::vehicleInfos, [](const VehicleInfo& info) { return !info.IsPurchased(); });
}

// The crew catalogue is optional; without one there is no sale and the maximum is 0.
Sale CrewSale() {
    if (!GameData::crewInfos)
        return {};
    return SaleOf(*GameData::crewInfos, [](const CrewInfo& info) { return !info.IsPurchased(); });
}

Sale PatternSale() {
    return SaleOf(GameData::patternInfos, [](const PatternData& info) { return !OwnsCamouflage(info.Id()); });
}

Sale DecalSale() {
    return SaleOf(GameData::decalInfos, [](const DecalData& info) { return !OwnsDecal(info.Id()); });
}

// Kits have no ownership test, so any active discount counts, but only while consumables are
// enabled and the kit list has been read.
Sale ConsumableKitsSale() {
    if (!GameData::isConsumableEnabled || !GameData::consumableKitInfos)
        return {};
    return SaleOf(*GameData::consumableKitInfos, [](const ConsumableKitInfo&) { return true; });
}

// A bank offer counts by the currency of its price; the price is optional, hence the test before
// it is read.
bool IsBankSaleGoing(ProfileInfo::PriceCurrency currency) {
    return std::any_of(
        GameData::bankOffers->begin(), GameData::bankOffers->end(),
        [currency](const BankOffer& offer) { return offer.Price && offer.Price->currency == currency; });
}

// Copies the pointers one by one because a vector of derived pointers cannot be viewed as a vector
// of base pointers.
template <class Entry>
std::vector<const EntityData*> Entities(const std::vector<const Entry*>& entries) {
    return {entries.begin(), entries.end()};
}

}  // namespace

// A missing or malformed list leaves the previous catalogue and its sorted list untouched.
// Otherwise the catalogue is replaced; records with an unusable id are logged and skipped, and a
// repeated id takes the later record.
void GameDataCatalogues::LoadVehicleInfos(JsonNode& tanksData, const JsonPrefs& options) {
    auto tanks = tanksData.find("tanks");
    if (tanks == tanksData.end()) {
        engine::Debug::LogError("No Tanks info presented in data received from server!");
        return;
    }
    if (!tanks->is_array()) {
        engine::Debug::LogError("Invalid tanks info format in server data");
        return;
    }
    // The dereference is valid because the key was found above. From here on the iterator "tanks"
    // is dead, and the loop reads the moved-out list.
    const JsonNode list = *TakeOut(tanksData, "tanks");
    GameData::vehicleInfos->clear();
    for (const JsonNode& element : list) {
        // Id 0 means "no vehicle" everywhere else, so a record that names none must not take it.
        JsonPrefs record = JsonView(element);
        if (!element.is_object() || !element.contains("id") || !element.at("id").is_number_integer()) {
            engine::Debug::LogError("Vehicle record without an id in server data: '" +
                                    record.ValueString("tankName") + "'");
            continue;
        }
        GameData::vehicleInfos->insert_or_assign(record.ValueInt("id", 0), VehicleInfo(record));
    }
    ApplyDiscounts(options, "DiscountOfferItems/TankOffers", FindIn(GameData::vehicleInfos.live()));
    // Has to follow the refill, because clearing the catalogue left the old pointers without their
    // entries.
    vehiclesSortedByPosition = SortedByPosition(GameData::vehicleInfos.live());
}

void GameDataCatalogues::LoadModuleInfos(JsonNode& tanksData) {
    auto modules = tanksData.find("modules");
    // The conditions run from the outside in: front() needs a non-empty array and contains() needs
    // an object. Only the first element is used; further ones are ignored.
    const bool valid = modules != tanksData.end() && modules->is_array() && !modules->empty() &&
                       modules->front().is_object() &&
                       std::all_of(std::begin(moduleKeys), std::end(moduleKeys),
                                   [&](const char* key) { return modules->front().contains(key); });
    if (!valid) {
        engine::Debug::LogError("Invalid Module info format in server data");
        return;
    }
    JsonPrefs record = JsonView(modules->front());
    moduleSpeedupPrices = Numbers(record, "speedupPrices");
    moduleInventionTimes = Numbers(record, "inventionTime");
    moduleInfos->clear();
    for (ModuleType type : moduleTypes) {
        const JsonNode& module = record.ValueObjectDict(Lower(engine::EnumName(type)) + "Info");
        moduleInfos->insert_or_assign(type, ModuleData(JsonView(module)));
    }
    // Unlike the other readers this one reads the record in place, so the erase must stay after
    // the last use of "record" and "modules". An invalid record is left in the document.
    tanksData.erase("modules");
}

// Fills the catalogue and its discounts, then derives the free camouflage's gain from it. The
// position list is not built here, so pointers taken from an earlier catalogue must be renewed
// after this call.
void GameDataCatalogues::LoadPatternInfos(JsonNode& tanksData, const JsonPrefs& options) {
    auto patterns = tanksData.find("patterns");
    if (patterns == tanksData.end()) {
        engine::Debug::LogError("No patterns info presented in data received from server!");
        return;
    }
    engine::Debug::Log("ImportComponentsPatternData");
    if (!patterns->is_array()) {
        engine::Debug::LogError("Invalid patterns info format in server data");
        return;
    }
    const JsonNode list = *TakeOut(tanksData, "patterns");
    patternInfos->clear();
    for (const JsonNode& element : list) {
        PatternData pattern(JsonView(element));
        // The id is copied out first, since the pattern is moved from in the same call that needs
        // the key.
        const int32_t id = pattern.Id();
        patternInfos->insert_or_assign(id, std::move(pattern));
    }
    ApplyDiscounts(options, "DiscountOfferItems/PatternOffers", FindIn(patternInfos.live()));

    const int32_t freeCamoId = GameData::CurGameFreeVehicleCamoId();
    auto freeCamo = patternInfos->find(freeCamoId);
    // Without the free camouflage the gain keeps its former value; the patterns and discounts read
    // above stay in place.
    if (freeCamo == patternInfos->end()) {
        engine::Debug::LogWarning("patternInfos doesn't contain free camo ID " + std::to_string(freeCamoId));
        return;
    }
    // The games in this mask take the gain from the rocket damage, any other from the plain
    // damage. Either is multiplied by 100.
    const bool rocketTitle = GameData::IsGame(Game::CloudDuelist | Game::RumbleDash | Game::SkyLancer);
    GameData::SetFreeVehicleCamoGain(
        100 * (rocketTitle ? freeCamo->second.RocketDamage() : freeCamo->second.Damage()));
}

void GameDataCatalogues::LoadDecalInfos(JsonNode& tanksData, const JsonPrefs& options) {
    auto decals = tanksData.find("decals");
    if (decals == tanksData.end()) {
        engine::Debug::LogError("No decals info presented in data received from server!");
        return;
    }
    engine::Debug::Log("ImportComponentsDecalData");
    if (!decals->is_array()) {
        engine::Debug::LogError("Invalid decals info format in server data");
        return;
    }
    const JsonNode list = *TakeOut(tanksData, "decals");
    decalInfos->clear();
    for (const JsonNode& element : list) {
        DecalData decal(JsonView(element));
        const int32_t id = decal.Id();
        decalInfos->insert_or_assign(id, std::move(decal));
    }
    ApplyDiscounts(options, "DiscountOfferItems/DecalOffers", FindIn(decalInfos.live()));
    // Decals are sorted at once, so GetShopItems can serve them as soon as this returns.
    decalsSortedByPosition = SortedByPosition(decalInfos.live());
}

// False is reserved for a repeated id. A missing or malformed list is logged but returns true and
// keeps the earlier catalogue; a list that is no array has by then been taken out of the document
// as well.
bool GameDataCatalogues::LoadConsumableInfos(JsonNode& tanksData) {
    std::optional<JsonNode> list = TakeOut(tanksData, "consumables");
    if (!list) {
        engine::Debug::LogError("No consumable info presented in data received from server!");
        return true;
    }
    if (!list->is_array()) {
        engine::Debug::LogError("Invalid consumable info format in server data");
        return true;
    }
    // Starts a new, empty catalogue, so after a valid but empty list the optional is set and holds
    // no entries.
    GameData::consumableInfos.live().emplace();
    for (const JsonNode& element : *list) {
        auto info = std::make_unique<ConsumableInfo>(element);
        // Read before the pointer is moved into the map; the id is needed again for the log when
        // the insertion fails.
        const int32_t id = info->id;
        if (!GameData::consumableInfos->emplace(id, std::move(info)).second) {
            LogDuplicate("consumables", id);
            return false;
        }
    }
    return true;
}

namespace {

// What of a consumable kit's record cannot be read as its type: an id that is no integer of the catalogue's
// ids, or a key present with a value of another type. None for a record fit to sell; a key merely absent is
// the record's own error, logged when it is read.
std::optional<std::string> KitRecordFault(const JsonNode& element) {
    if (!element.is_object())
        return std::string("the record is no object");
    const auto fitsInt = [](const JsonNode& value) {
        return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    };
    const auto id = element.find("id");
    if (id == element.end() || !fitsInt(*id))
        return std::string("\"id\" is no whole number");
    for (const char* key : {"position", "availabilityLevel"})
        if (const auto value = element.find(key); value != element.end() && !fitsInt(*value))
            return core::Format("\"{0}\" is no whole number", key);
    // Flags may arrive as true and false or as integers, so both pass; the string "1" does not.
    for (const char* key : {"hidden", "vip", "comingSoon", "isHidden", "isVip"})
        if (const auto value = element.find(key);
            value != element.end() && !fitsInt(*value) && !value->is_boolean())
            return core::Format("\"{0}\" is no flag", key);
    for (const char* key : {"icon", "localizationKey"})
        if (const auto value = element.find(key); value != element.end() && !value->is_string())
            return core::Format("\"{0}\" is no text", key);
    if (const auto price = element.find("price"); price != element.end()) {
        // A price that is no object yields end() for both fields, so no key lookup is made on a
        // scalar, and the test below rejects it first.
        const auto currency = price->is_object() ? price->find("currency") : price->end();
        const auto value = price->is_object() ? price->find("value") : price->end();
        // Currency names are compared exactly, so "gold" is refused. A price of 0 passes, -1 does
        // not.
        if (!price->is_object() || currency == price->end() || !currency->is_string() ||
            (*currency != "Silver" && *currency != "Gold") || value == price->end() || !fitsInt(*value) ||
            value->get<int64_t>() < 0)
            return std::string("\"price\" is no price in silver or gold");
    }
    if (const auto items = element.find("items"); items != element.end()) {
        if (!items->is_array())
            return std::string("\"items\" is no list");
        for (const JsonNode& item : *items)
            if (!item.is_object() || !item.contains("type") || !item.find("type")->is_string())
                return std::string("an item of \"items\" is no entity");
    }
    return std::nullopt;
}

}  // namespace

bool GameDataCatalogues::LoadConsumableKitInfos(JsonNode& tanksData, const JsonPrefs& options) {
    std::optional<JsonNode> list = TakeOut(tanksData, "kits");
    if (!list) {
        engine::Debug::LogError("No consumableKits info presented in data received from server!");
        return true;
    }
    if (!list->is_array()) {
        engine::Debug::LogError("Invalid consKitsList info format in server data");
        return true;
    }
    consumableKitInfos.live().emplace();
    for (const JsonNode& element : *list) {
        // A faulty record costs only itself, while a repeated id further down ends the whole load.
        if (const std::optional<std::string> fault = KitRecordFault(element)) {
            engine::Debug::LogError(
                core::Format("Skipped a kit of 'TanksData/kits' in options from server ({0}): {1}", *fault,
                             Text(element)));
            continue;
        }
        ConsumableKitInfo kit(JsonView(element));
        const int32_t id = kit.Id();
        // Ids 5, 7, 5 stop at the third record: 5 and 7 stay in the catalogue, but the return
        // comes before ApplyDiscounts, so they carry no discounts from this load.
        if (!consumableKitInfos->try_emplace(id, std::move(kit)).second) {
            LogDuplicate("kits", id);
            return false;
        }
    }
    ApplyDiscounts(options, "DiscountOfferItems/KitOffers", FindIn(*consumableKitInfos));
    return true;
}

bool GameDataCatalogues::LoadNonConsumableInfos(JsonNode& tanksData) {
    std::optional<JsonNode> list = TakeOut(tanksData, "nonConsumables");
    // This list may be absent without an error, unlike the other consumable lists.
    if (!list)
        return true;
    if (!list->is_array()) {
        engine::Debug::LogError("Invalid nonConsumables info format in server data");
        return true;
    }
    nonConsumableInfos.live().emplace();
    for (const JsonNode& element : *list) {
        NonConsumableInfo info(element);
        const int32_t id = info.id;
        if (!nonConsumableInfos->try_emplace(id, std::move(info)).second) {
            LogDuplicate("nonConsumables", id);
            return false;
        }
    }
    // Built from the whole list after the entries, so a repeated id above leaves the earlier
    // list-wide record in place.
    nonConsumableInfo = NonConsumableInfo::FromList(*list);
    return true;
}

// Runs after the crew catalogue is loaded; before that the discounts are ignored without a log.
void GameDataCatalogues::LoadCrewOffersInfos(const JsonPrefs& options) {
    if (GameData::crewInfos)
        ApplyDiscounts(options, "DiscountOfferItems/CrewOffers", FindIn(*GameData::crewInfos));
}

// Entries are lower-cased before they are compared and stored, so "DE" becomes "de". The country
// code is compared as it comes, so a match needs it in lower case. A null list changes neither the
// flag nor the stored set.
void GameDataCatalogues::LoadSpecialCountries(const JsonNode* list) {
    if (list == nullptr) {
        engine::Debug::LogWarning("Special countries list is null");
        return;
    }
    ProfileInfo::fromSpecialCountry = false;
    // Collected aside and moved in at the end, so the stored set is replaced as a whole and
    // repeated countries collapse.
    std::set<std::string> countries;
    for (const JsonNode& entry : *list) {
        std::string country = Lower(Text(entry));
        if (country == ProfileInfo::CountryCode())
            ProfileInfo::fromSpecialCountry = true;
        countries.insert(std::move(country));
    }
    matchmakerSpecialCountries = std::move(countries);
}

void GameDataCatalogues::LoadMapInfos(const JsonNode& list) {
    allMapsDic->clear();
    for (const JsonNode& element : list) {
        int32_t mapId = 0;
        const bool converted = CollectionExtensions::Extract(element, "mapId", mapId, false);
        // An id must both convert and name a member of MapId; a number that the enum does not know
        // would otherwise enter the catalogue under a key without a name.
        if (!converted || engine::FindEnumName(static_cast<MapId>(mapId)).empty()) {
            // Picks what the warning shows: the number if it converted, the raw value if it did
            // not, and an empty text if the key is absent.
            const std::string shown = converted                   ? std::to_string(mapId)
                                      : element.contains("mapId") ? Text(element.at("mapId"))
                                                                  : std::string();
            engine::Debug::LogWarning(
                core::Format("<color=yellow>[LoadServerOptions] MapId '{0}' not found</color>", shown));
            continue;
        }
        allMapsDic->insert_or_assign(static_cast<MapId>(mapId), MapInfo(element));
        UpdateAvailableMaps();
    }
}

// Rebuilds the list from copies of the catalogue's entries. A later change to a map, or to what
// IsAvailableByLevel() answers, shows only after another call. The random map is a choice of its
// own and is left out.
void GameDataCatalogues::UpdateAvailableMaps() {
    availableMapsDic->clear();
    for (const auto& [id, map] : allMapsDic) {
        if (id != MapId::random_map && map.isEnabled && map.IsAvailableByLevel())
            availableMapsDic->insert_or_assign(id, map);
    }
}

// Adds to the catalogue without clearing it, so an id left from an earlier call counts as a repeat
// too. Anything but an array is accepted as an empty catalogue.
bool GameDataCatalogues::LoadProductCatalog(const JsonNode& list) {
    if (!list.is_array())
        return true;
    for (const JsonNode& element : list) {
        HalvoProduct product(JsonView(element));
        // Without an id no pack can name the product to the store or the server.
        if (!element.is_object() || !element.contains("id") || !element["id"].is_string() || product.ID.empty()) {
            engine::Debug::LogError(core::Format(
                "A product without an id in 'DonateCatalog' of options from server is skipped: {0}",
                core::WriteJson(element)));
            continue;
        }
        if (!productCatalog->try_emplace(product.ID, product).second) {
            engine::Debug::LogError(core::Format(
                "Product '{0}' occurs twice in 'DonateCatalog' of options from server", product.ID));
            return false;
        }
    }
    return true;
}

// Appends to both offer lists without clearing them. The product catalogue must be loaded first,
// or each offer fails the product check and is dropped without a log.
void GameDataCatalogues::LoadOffers(const JsonPrefs& options, const JsonNode* vipOfferList) {
    if (const JsonNode* list = options.ValueObjectList("DiscountOfferItems/BankOffers", nullptr)) {
        for (const JsonNode& element : *list) {
            BankOffer offer(JsonView(element));
            if (!offer.Price) {
                engine::Debug::LogError(core::Format(
                    "Bank offer '{0}' without a price in options from server is skipped", offer.ID));
                continue;
            }
            if (HasActiveProduct(offer.ID))
                bankOffers->push_back(std::move(offer));
        }
    }
    if (vipOfferList == nullptr || !vipOfferList->is_array())
        return;
    for (const JsonNode& element : *vipOfferList) {
        VIPOffer offer(JsonView(element));
        // The duration is tested only here, at load time, so an offer that was kept stays until
        // the list is replaced.
        if (HasActiveProduct(offer.ID) && offer.DurationDiff > 0)
            vipOffers->push_back(std::move(offer));
    }
}

bool GameDataCatalogues::IsVehicleSaleGoing() {
    return VehicleSale().going;
}

bool GameDataCatalogues::IsCrewSaleGoing() {
    return CrewSale().going;
}

bool GameDataCatalogues::IsPatternSaleGoing() {
    return PatternSale().going;
}

bool GameDataCatalogues::IsDecalSaleGoing() {
    return DecalSale().going;
}

bool GameDataCatalogues::IsConsumableKitsSaleGoing() {
    return ConsumableKitsSale().going;
}

bool GameDataCatalogues::IsSilverSaleGoing() {
    return IsBankSaleGoing(ProfileInfo::PriceCurrency::Silver);
}

bool GameDataCatalogues::IsGoldSaleGoing() {
    return IsBankSaleGoing(ProfileInfo::PriceCurrency::Gold);
}

bool GameDataCatalogues::IsCurrencySaleGoing() {
    return IsSilverSaleGoing() || IsGoldSaleGoing();
}

// Needs no check of its own, because LoadOffers keeps only offers with an active product and a
// positive duration.
bool GameDataCatalogues::IsVipSaleGoing() {
    return !vipOffers->empty();
}

bool GameDataCatalogues::IsSaleGoing() {
    return IsVehicleSaleGoing() || IsPatternSaleGoing() || IsDecalSaleGoing() || IsCurrencySaleGoing() ||
           IsVipSaleGoing() || IsConsumableKitsSaleGoing();
}

int32_t GameDataCatalogues::MaxVehicleDiscount() {
    return VehicleSale().maxDiscount;
}

int32_t GameDataCatalogues::MaxCrewDiscount() {
    return CrewSale().maxDiscount;
}

int32_t GameDataCatalogues::MaxPatternDiscount() {
    return PatternSale().maxDiscount;
}

int32_t GameDataCatalogues::MaxDecalDiscount() {
    return DecalSale().maxDiscount;
}

int32_t GameDataCatalogues::MaxConsumableKitsDiscount() {
    return ConsumableKitsSale().maxDiscount;
}

// An unsupported type gives no value, whereas a supported one with an empty catalogue gives an
// empty list. The pointers belong to the catalogues and end with their entries.
std::optional<std::vector<const EntityData*>> GameDataCatalogues::GetShopItems(ShopItemType type) {
    switch (type) {
        case ShopItemType::Vehicle:
            return Entities(vehiclesSortedByPosition.live());
        case ShopItemType::Pattern:
            return Entities(patternsSortedByPosition.live());
        case ShopItemType::Decal:
            return Entities(decalsSortedByPosition.live());
        default:
            return std::nullopt;
    }
}

// Finds the first step that covers the minutes and charges its price per minute, so the step times
// must ascend. With times 10 and 60 and prices 5 and 20, 5 minutes cost 0.5 * 5 = 2.5, rounded up
// to 3, and 30 minutes cost a third each, 10. Beyond the last time its rate carries on: 120
// minutes cost 40.
int32_t GameDataCatalogues::GetQuickDeliveryPrice(float minutes) {
    if (!moduleInventionTimes || !moduleSpeedupPrices)
        return 0;
    const std::vector<float>& times = *moduleInventionTimes;
    const std::vector<float>& prices = *moduleSpeedupPrices;
    // The lists come separately from the server and may differ in length; only steps that have
    // both a time and a price are used.
    const std::size_t steps = std::min(times.size(), prices.size());
    if (steps == 0)
        return 0;
    // A step time of 0 would divide by zero; its rate is 0 instead, which the minimum below turns
    // into a price of 1.
    auto rate = [&](std::size_t i) { return times[i] > 0 ? prices[i] / times[i] : 0.0F; };
    // Stops before the last step, which is priced after the loop. Written as i + 1 < steps to keep
    // the unsigned count from wrapping.
    for (std::size_t i = 0; i + 1 < steps; ++i) {
        if (minutes <= times[i])
            return std::max(1, core::TruncateToInt32(std::ceil(rate(i) * minutes)));
    }
    // The last step rounds to the nearest, and is never free either.
    return std::max(1, core::TruncateToInt32(core::RoundHalfToEven(rate(steps - 1) * minutes)));
}

int32_t GameDataCatalogues::GetTutorialMapId() {
    // This game has a fixed tutorial map, returned without looking whether the catalogue holds it.
    if (GameData::IsGame(Game::BeastQuarrels))
        return static_cast<int32_t>(MapId::scnb_bq_tutorial);
    for (const auto& [id, map] : allMapsDic) {
        if (map.isTutorialMap)
            return static_cast<int32_t>(id);
    }
    engine::Debug::LogError("Tutorial map not found!!!");
    return availableMapsDic->empty() ? 0 : static_cast<int32_t>(availableMapsDic->begin()->first);
}

// Replaces the whole State, so this class's catalogues and their sorted lists go together.
// Catalogues kept elsewhere in GameData, such as vehicleInfos, are not reset here.
void GameDataCatalogues::ResetCataloguesForTests() {
    engine::Live<State>() = State{};
}
