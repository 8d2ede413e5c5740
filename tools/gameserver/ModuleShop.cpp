/*
 * Judges requests to buy, hasten or video-deliver a module upgrade against the options document
 * and a player's profile, and hands back the profile members to store instead of writing anything
 * itself. The three requests work on a copy of the profile's vehicles made by FindOwned, which
 * first completes a delivery already due, so the later checks see settled levels. A running
 * delivery lives in two members of the vehicle's record, "awaitedModule" and "moduleReadyTime":
 * Buy sets them, and Complete clears them while it raises the level. A refusal carries no changes,
 * so a delivery settled while judging it is dropped with the copy; SettleDue reports due
 * deliveries by itself.
 */
#include "tools/gameserver/ModuleShop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "tools/gameserver/Numbers.h"

namespace gameserver::module_shop {
namespace {

using Json = nlohmann::ordered_json;

struct ModuleKind {
    std::string_view name;
    // Prefix of the options' "<prefix>Upgrades" of a vehicle and "<prefix>Info" of the modules.
    std::string_view prefix;
    // The client's number of the module, which also names it.
    int number;
};
// Lookups hand out pointers into this table, and Level and Complete compare those pointers, so a
// kind has to come from here and not from a copy of an entry.
constexpr std::array<ModuleKind, 5> modules{{
    {"Cannon", "cannon", 1},
    {"Reloader", "reloader", 2},
    {"Armor", "armor", 3},
    {"Engine", "engine", 4},
    {"Tracks", "tracks", 5},
}};

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A 32-bit whole number as the client reads a text: blanks around it and a sign allowed.
std::optional<std::int64_t> ClientInt32(std::string_view text) {
    text = Trimmed(text);
    // ParseWhole takes a minus sign but no plus, so the plus goes first: " +5 " reads as 5.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const std::optional<std::int64_t> value = ParseWhole(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Only ASCII letters fold, whatever the locale; bytes beyond ASCII have to match
               // exactly.
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The module a key of "moduleLevels" names as the client reads the key: its name in any case, or its
// number, with blanks around either.
const ModuleKind* ModuleOfKey(std::string_view key) {
    // A key that reads as a number is compared by number alone: "2" is the Reloader, and "6" is no
    // module at all rather than a name to try.
    const std::optional<std::int64_t> number = ClientInt32(key);
    for (const ModuleKind& kind : modules)
        if (number ? *number == kind.number : SameIgnoringCase(kind.name, Trimmed(key)))
            return &kind;
    return nullptr;
}

// A level as the client reads one: a whole number or its text; none for anything else.
std::optional<std::int64_t> LevelValue(const Json& value) {
    if (value.is_string())
        return ClientInt32(value.get_ref<const std::string&>());
    // WholeNumber would truncate 2.5 to 2, so fractions are turned away before it is asked; 2.0
    // passes and reads as 2.
    if (value.is_number_float()) {
        // Not finite reads as a fraction: the client takes neither.
        const double number = FiniteNumber(value, 0.5);
        if (std::trunc(number) != number)
            return std::nullopt;
    }
    const std::optional<std::int64_t> whole = value.is_number() ? WholeNumber(value) : std::nullopt;
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
        *whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return whole;
}

// Matches the exact name only, unlike ModuleOfKey. "None" is not in the table, so a null result
// also tells callers that no delivery is running.
const ModuleKind* FindModule(std::string_view name) {
    for (const ModuleKind& kind : modules)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

// The changes stay a null value, so a refused request gives the caller nothing to store.
ShopOutcome Refuse(int code, std::string reason) {
    return ShopOutcome{code, std::move(reason), Json()};
}

double Number(const Json& value) {
    return FiniteNumber(value);
}

// A text reads as 0 here even when it holds digits, since WholeNumber alone would parse it.
std::int64_t Whole(const Json& value) {
    return value.is_number() ? WholeNumber(value).value_or(0) : 0;
}

// A missing member, or an `object` that is no object, yields a shared null value, which lets
// lookups be chained without a check at each step. The result refers into `object`, so that must
// outlive it.
const Json& Member(const Json& object, const std::string& name) {
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(name);
    return found == object.end() ? none : *found;
}

// Only the first element of the "modules" list counts.
const Json& ModulesSection(const Json& options) {
    const Json& list = Member(Member(options, "TanksData"), "modules");
    static const Json none;
    return list.is_array() && !list.empty() ? list.front() : none;
}

const Json* VehicleEntry(const Json& options, std::int64_t id) {
    const Json& tanks = Member(Member(options, "TanksData"), "tanks");
    if (!tanks.is_array())
        return nullptr;
    for (const Json& tank : tanks)
        if (tank.is_object() && Whole(Member(tank, "id")) == id)
            return &tank;
    return nullptr;
}

// The length of the upgrade list is the maximum level; its entries are not looked at. A module
// without a list has maximum 0, so Buy refuses it from the start.
std::int64_t MaxLevel(const Json& vehicle, const ModuleKind& kind) {
    const Json& upgrades = Member(vehicle, std::string(kind.prefix) + "Upgrades");
    return upgrades.is_array() ? static_cast<std::int64_t>(upgrades.size()) : 0;
}

// The last readable level any key of the module holds, as the client takes the last.
std::int64_t Level(const Json& record, const ModuleKind& kind) {
    const Json& levels = Member(record, "moduleLevels");
    std::int64_t level = 0;
    if (levels.is_object())
        for (const auto& [key, value] : levels.items())
            if (ModuleOfKey(key) == &kind)
                level = LevelValue(value).value_or(level);
    // A negative stored level counts as 0, which lets Buy use the level as a list index.
    return std::max<std::int64_t>(level, 0);
}

// Ten digits at most keep std::stoll within range. FindOwned builds its key from the number again,
// so "007" finds vehicle "7".
std::optional<std::int64_t> ParseId(const std::string& text) {
    // A byte of a peer's text beyond ASCII is a negative char, which the C classifiers may not be given.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

// A vehicle the profile owns, with its delivery settled when its time has passed.
struct Owned {
    Json tanks;
    std::string key;
    // Indexing would add a null record for an absent key, so an Owned is made only after FindOwned
    // has seen the key.
    Json& Record() { return tanks[key]; }
    // A missing or non-text member reads as "None", the same word Complete writes, so callers have
    // one value to test for an idle vehicle.
    std::string Awaited() {
        const Json& awaited = Member(Record(), "awaitedModule");
        return awaited.is_string() ? awaited.get<std::string>() : "None";
    }
};

// The raised level goes under the module's name alone, so that no other key of it reads differently.
void Complete(Json& record, const ModuleKind& kind) {
    // The old level is read before the map is rebuilt, because the rebuilding leaves out the keys
    // it is read from.
    const std::int64_t level = Level(record, kind) + 1;
    Json& levels = record["moduleLevels"];
    if (!levels.is_object())
        levels = Json::object();
    // With Cannon delivered, {"cannon": 2, "Armor": 1} becomes {"Armor": 1, "Cannon": 3}: other
    // modules keep their keys and values, and the raised one goes to the end.
    Json kept = Json::object();
    for (const auto& [key, value] : levels.items())
        if (ModuleOfKey(key) != &kind)
            kept[key] = value;
    kept[std::string(kind.name)] = level;
    // This has to come before the two assignments below: adding a member to an ordered object may
    // move the others in memory and leave `levels` dangling.
    levels = std::move(kept);
    record["awaitedModule"] = "None";
    record["moduleReadyTime"] = 0;
}

// None means the profile has no such vehicle. Otherwise the result holds a copy of all the
// vehicles, since callers return the whole "Tanks" member; `profile` itself is not changed.
std::optional<Owned> FindOwned(const Json& profile, std::int64_t id, std::int64_t now) {
    const Json& tanks = Member(profile, "Tanks");
    const std::string key = std::to_string(id);
    if (!tanks.is_object() || !tanks.contains(key))
        return std::nullopt;
    Owned owned{tanks, key};
    // A record of another kind, null for one, becomes an empty object, so that the members below
    // can be written.
    if (!owned.Record().is_object())
        owned.Record() = Json::object();
    owned.Record()["tankId"] = id;
    const ModuleKind* awaited = FindModule(owned.Awaited());
    // A ready time equal to `now` counts as passed. A missing one reads as 0 and is therefore due
    // at once for any `now` from 0 up.
    if (awaited && Number(Member(owned.Record(), "moduleReadyTime")) <= static_cast<double>(now))
        Complete(owned.Record(), *awaited);
    return owned;
}

// An index past the list's end reads as 0, as does an entry that is not a number.
float Entry(const Json& list, size_t i) {
    return list.is_array() && i < list.size() ? BoundedFloat(Number(list[i])) : 0.0F;
}

// The client's hastening rule: the step of the invention table the remaining minutes fall in sets the gold
// per minute; the last step rounds to the nearest, the others up, and hastening is never free.
std::int64_t QuickPrice(const Json& section, float minutes) {
    const Json& times = Member(section, "inventionTime");
    const Json& prices = Member(section, "speedupPrices");
    // A step needs both a time and a price, so the shorter list decides; without any step the
    // price is the least one, 1 gold.
    const size_t steps = times.is_array() && prices.is_array() ? std::min(times.size(), prices.size()) : 0;
    if (steps == 0)
        return 1;
    // A step of 0 minutes would divide by zero; it gets rate 0, which `whole` then lifts to 1
    // gold.
    auto rate = [&](size_t i) { return Entry(times, i) > 0 ? Entry(prices, i) / Entry(times, i) : 0.0F; };
    // A price past the range of whole numbers is the dearest one, never a free one.
    const auto whole = [](double price) {
        return std::max<std::int64_t>(1, Truncated(price).value_or(std::numeric_limits<std::int64_t>::max()));
    };
    // The last step is left out of the search and its time is not compared, so it also serves
    // waits longer than the table covers.
    for (size_t i = 0; i + 1 < steps; ++i)
        if (minutes <= Entry(times, i))
            return whole(std::ceil(static_cast<double>(rate(i) * minutes)));
    return whole(std::nearbyint(static_cast<double>(rate(steps - 1) * minutes)));
}

}  // namespace

ShopOutcome Buy(const Json& options, const Json& profile, const std::string& tankId,
                const std::string& module, std::int64_t now) {
    const std::optional<std::int64_t> id = ParseId(tankId);
    const ModuleKind* kind = FindModule(module);
    if (!id || !kind)
        return Refuse(invalidParameters, "\"tankId\" or \"module\" names no vehicle or module");
    // Has to run before the awaited module and the level are read: a delivery that is due would
    // otherwise block the purchase and hide the level it brings.
    std::optional<Owned> owned = FindOwned(profile, *id, now);
    const Json* vehicle = VehicleEntry(options, *id);
    if (!owned || !vehicle)
        return Refuse(invalidParameters, "the player owns no such vehicle");
    // One delivery at a time per vehicle, whichever module it is for.
    if (owned->Awaited() != "None")
        return Refuse(invalidParameters, "a module of the vehicle is on its way");
    const std::int64_t level = Level(owned->Record(), *kind);
    if (level >= MaxLevel(*vehicle, *kind))
        return Refuse(invalidParameters, "the module is at its maximum level");
    const Json& section = ModulesSection(options);
    const Json& info = Member(section, std::string(kind->prefix) + "Info");
    // Lists start at the first level, so the current level is the index of the next one: at level
    // 1, index 1 holds the second level's price and time.
    const auto next = static_cast<size_t>(level);
    // The product is taken in float and may overflow to infinity; Truncated then gives none and
    // the purchase is refused below. A fraction of silver is dropped.
    const std::optional<std::int64_t> price = Truncated(static_cast<double>(
        Entry(Member(info, "prices"), next) * BoundedFloat(Number(Member(info, "priceRatio")))));
    const float minutes = Entry(Member(section, "inventionTime"), next);
    // Part of a second counts as a full one: 0.51 minutes are 30.6 seconds and become 31.
    const std::optional<std::int64_t> seconds = Truncated(std::ceil(static_cast<double>(minutes) * 60.0));
    // The room left is compared by subtracting `now`, because testing the sum `now + *seconds`
    // could itself overflow.
    if (!price || *price < 0 || !seconds || *seconds > std::numeric_limits<std::int64_t>::max() - now)
        return Refuse(invalidParameters, "the options give the module a price or time out of range");
    const std::int64_t silver = Balance(profile, "Silver");
    if (silver < *price)
        return Refuse(notEnoughMoney, "not enough silver");
    Json& record = owned->Record();
    // The level is left alone while a delivery runs; Complete raises it on arrival. Without an
    // invention time the level arrives in this very answer.
    if (*seconds > 0) {
        record["awaitedModule"] = kind->name;
        record["moduleReadyTime"] = now + *seconds;
    } else {
        Complete(record, *kind);
    }
    // The vehicles are moved out, so `record` must not be used after this. The whole "Tanks"
    // member goes back, along with any delivery FindOwned settled.
    return ShopOutcome{0, {}, Json{{"Silver", silver - *price}, {"Tanks", std::move(owned->tanks)}}};
}

ShopOutcome Hasten(const Json& options, const Json& profile, const std::string& tankId, std::int64_t now) {
    const std::optional<std::int64_t> id = ParseId(tankId);
    std::optional<Owned> owned = id ? FindOwned(profile, *id, now) : std::nullopt;
    if (!owned)
        return Refuse(invalidParameters, "the player owns no such vehicle");
    // A delivery whose time has passed was completed by FindOwned and reads as "None" here, so no
    // gold is taken for it.
    const ModuleKind* awaited = FindModule(owned->Awaited());
    if (!awaited)
        return Refuse(invalidParameters, "no module of the vehicle is on its way");
    // Above 0 at this point, as FindOwned settles anything due. 1200 seconds left become the 20
    // minutes QuickPrice expects.
    const double remaining = Number(Member(owned->Record(), "moduleReadyTime")) - static_cast<double>(now);
    const std::int64_t price = QuickPrice(ModulesSection(options), BoundedFloat(remaining) / 60.0F);
    const std::int64_t gold = Balance(profile, "Gold");
    if (gold < price)
        return Refuse(notEnoughMoney, "not enough gold");
    Complete(owned->Record(), *awaited);
    return ShopOutcome{0, {}, Json{{"Gold", gold - price}, {"Tanks", std::move(owned->tanks)}}};
}

ShopOutcome DeliverForVideo(const Json&, const Json& profile, std::int64_t now) {
    const Json& screen = Member(Member(profile, "Ads"), "deliveryScreen");
    const Json& show = Member(screen, "show");
    if (!show.is_boolean() || !show.get<bool>())
        return Refuse(invalidParameters, "deliveries are not offered for videos");
    // The request names no vehicle: the profile's "CurrentTank" decides, and it has to be a
    // number, not a text.
    std::optional<Owned> owned = FindOwned(profile, Whole(Member(profile, "CurrentTank")), now);
    const ModuleKind* awaited = owned ? FindModule(owned->Awaited()) : nullptr;
    if (!awaited)
        return Refuse(invalidParameters, "no module of the installed vehicle is on its way");
    const double remaining = Number(Member(owned->Record(), "moduleReadyTime")) - static_cast<double>(now);
    // Both sides are in seconds and an equal value still passes. A missing "timeToShow" reads as
    // 0, below any time left, so nothing is delivered.
    if (remaining > static_cast<double>(Whole(Member(screen, "timeToShow"))))
        return Refuse(invalidParameters, "too much of the delivery is left for a video");
    Complete(owned->Record(), *awaited);
    return ShopOutcome{0, {}, Json{{"Tanks", std::move(owned->tanks)}}};
}

// Goes over the records directly instead of through FindOwned, so vehicles with nothing due come
// back exactly as stored.
std::optional<Json> SettleDue(const Json& profile, std::int64_t now) {
    const Json& tanks = Member(profile, "Tanks");
    if (!tanks.is_object())
        return std::nullopt;
    Json settled = tanks;
    bool any = false;
    // Complete alters members inside a record but adds or removes no vehicle, so the loop over
    // `settled` stays valid.
    for (auto& [key, record] : settled.items()) {
        const Json& name = Member(record, "awaitedModule");
        const ModuleKind* awaited =
            name.is_string() ? FindModule(name.get_ref<const std::string&>()) : nullptr;
        if (awaited && Number(Member(record, "moduleReadyTime")) <= static_cast<double>(now)) {
            Complete(record, *awaited);
            any = true;
        }
    }
    // None, rather than an unchanged copy, lets the caller tell that there is nothing to write.
    if (!any)
        return std::nullopt;
    return Json{{"Tanks", std::move(settled)}};
}

}  // namespace gameserver::module_shop
