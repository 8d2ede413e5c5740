#include "tools/gameserver/ModuleShop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace gameserver::module_shop {
namespace {

using Json = nlohmann::ordered_json;

struct ModuleKind {
    std::string_view name;
    // Prefix of the options' "<prefix>Upgrades" of a vehicle and "<prefix>Info" of the modules.
    std::string_view prefix;
};
constexpr std::array<ModuleKind, 5> modules{{
    {"Cannon", "cannon"},
    {"Reloader", "reloader"},
    {"Armor", "armor"},
    {"Engine", "engine"},
    {"Tracks", "tracks"},
}};

const ModuleKind* FindModule(std::string_view name) {
    for (const ModuleKind& kind : modules)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

ShopOutcome Refuse(int code, std::string reason) {
    return ShopOutcome{code, std::move(reason), Json()};
}

double Number(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

std::int64_t Whole(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return value.is_number() ? static_cast<std::int64_t>(value.get<double>()) : 0;
}

const Json& Member(const Json& object, const std::string& name) {
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(name);
    return found == object.end() ? none : *found;
}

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

std::int64_t MaxLevel(const Json& vehicle, const ModuleKind& kind) {
    const Json& upgrades = Member(vehicle, std::string(kind.prefix) + "Upgrades");
    return upgrades.is_array() ? static_cast<std::int64_t>(upgrades.size()) : 0;
}

std::int64_t Level(const Json& record, std::string_view module) {
    return std::max<std::int64_t>(Whole(Member(Member(record, "moduleLevels"), std::string(module))), 0);
}

std::optional<std::int64_t> ParseId(const std::string& text) {
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return std::nullopt;
    return std::stoll(text);
}

// A vehicle the profile owns, with its delivery settled when its time has passed.
struct Owned {
    Json tanks;
    std::string key;
    Json& Record() { return tanks[key]; }
    std::string Awaited() {
        const Json& awaited = Member(Record(), "awaitedModule");
        return awaited.is_string() ? awaited.get<std::string>() : "None";
    }
};

void Complete(Json& record, std::string_view module) {
    record["moduleLevels"][std::string(module)] = Level(record, module) + 1;
    record["awaitedModule"] = "None";
    record["moduleReadyTime"] = 0;
}

std::optional<Owned> FindOwned(const Json& profile, std::int64_t id, std::int64_t now) {
    const Json& tanks = Member(profile, "Tanks");
    const std::string key = std::to_string(id);
    if (!tanks.is_object() || !tanks.contains(key))
        return std::nullopt;
    Owned owned{tanks, key};
    if (!owned.Record().is_object())
        owned.Record() = Json::object();
    owned.Record()["tankId"] = id;
    const std::string awaited = owned.Awaited();
    if (FindModule(awaited) && Number(Member(owned.Record(), "moduleReadyTime")) <= static_cast<double>(now))
        Complete(owned.Record(), awaited);
    return owned;
}

float Entry(const Json& list, size_t i) {
    return list.is_array() && i < list.size() ? static_cast<float>(Number(list[i])) : 0.0F;
}

// The client's hastening rule: the step of the invention table the remaining minutes fall in sets the gold
// per minute; the last step rounds to the nearest, the others up, and hastening is never free.
std::int64_t QuickPrice(const Json& section, float minutes) {
    const Json& times = Member(section, "inventionTime");
    const Json& prices = Member(section, "speedupPrices");
    const size_t steps = times.is_array() && prices.is_array() ? std::min(times.size(), prices.size()) : 0;
    if (steps == 0)
        return 1;
    auto rate = [&](size_t i) { return Entry(times, i) > 0 ? Entry(prices, i) / Entry(times, i) : 0.0F; };
    for (size_t i = 0; i + 1 < steps; ++i)
        if (minutes <= Entry(times, i))
            return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(rate(i) * minutes)));
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(rate(steps - 1) * minutes)));
}

std::int64_t Balance(const Json& profile, const char* currency) {
    const Json& value = Member(profile, currency);
    if (value.is_string())
        return ParseId(value.get<std::string>()).value_or(0);
    return Whole(value);
}

}  // namespace

ShopOutcome Buy(const Json& options, const Json& profile, const std::string& tankId,
                const std::string& module, std::int64_t now) {
    const std::optional<std::int64_t> id = ParseId(tankId);
    const ModuleKind* kind = FindModule(module);
    if (!id || !kind)
        return Refuse(invalidParameters, "\"tankId\" or \"module\" names no vehicle or module");
    std::optional<Owned> owned = FindOwned(profile, *id, now);
    const Json* vehicle = VehicleEntry(options, *id);
    if (!owned || !vehicle)
        return Refuse(invalidParameters, "the player owns no such vehicle");
    if (owned->Awaited() != "None")
        return Refuse(invalidParameters, "a module of the vehicle is on its way");
    const std::int64_t level = Level(owned->Record(), kind->name);
    if (level >= MaxLevel(*vehicle, *kind))
        return Refuse(invalidParameters, "the module is at its maximum level");
    const Json& section = ModulesSection(options);
    const Json& info = Member(section, std::string(kind->prefix) + "Info");
    const auto next = static_cast<size_t>(level);
    const auto price = static_cast<std::int64_t>(Entry(Member(info, "prices"), next) *
                                                 static_cast<float>(Number(Member(info, "priceRatio"))));
    const std::int64_t silver = Balance(profile, "Silver");
    if (silver < price)
        return Refuse(notEnoughMoney, "not enough silver");
    const float minutes = Entry(Member(section, "inventionTime"), next);
    Json& record = owned->Record();
    if (minutes > 0) {
        record["awaitedModule"] = kind->name;
        record["moduleReadyTime"] = now + static_cast<std::int64_t>(std::ceil(minutes * 60.0F));
    } else {
        Complete(record, kind->name);
    }
    return ShopOutcome{0, {}, Json{{"Silver", silver - price}, {"Tanks", std::move(owned->tanks)}}};
}

ShopOutcome Hasten(const Json& options, const Json& profile, const std::string& tankId, std::int64_t now) {
    const std::optional<std::int64_t> id = ParseId(tankId);
    std::optional<Owned> owned = id ? FindOwned(profile, *id, now) : std::nullopt;
    if (!owned)
        return Refuse(invalidParameters, "the player owns no such vehicle");
    const std::string awaited = owned->Awaited();
    if (!FindModule(awaited))
        return Refuse(invalidParameters, "no module of the vehicle is on its way");
    const double remaining = Number(Member(owned->Record(), "moduleReadyTime")) - static_cast<double>(now);
    const std::int64_t price = QuickPrice(ModulesSection(options), static_cast<float>(remaining) / 60.0F);
    const std::int64_t gold = Balance(profile, "Gold");
    if (gold < price)
        return Refuse(notEnoughMoney, "not enough gold");
    Complete(owned->Record(), awaited);
    return ShopOutcome{0, {}, Json{{"Gold", gold - price}, {"Tanks", std::move(owned->tanks)}}};
}

ShopOutcome DeliverForVideo(const Json&, const Json& profile, std::int64_t now) {
    const Json& screen = Member(Member(profile, "Ads"), "deliveryScreen");
    const Json& show = Member(screen, "show");
    if (!show.is_boolean() || !show.get<bool>())
        return Refuse(invalidParameters, "deliveries are not offered for videos");
    std::optional<Owned> owned = FindOwned(profile, Whole(Member(profile, "CurrentTank")), now);
    const std::string awaited = owned ? owned->Awaited() : std::string("None");
    if (!FindModule(awaited))
        return Refuse(invalidParameters, "no module of the installed vehicle is on its way");
    const double remaining = Number(Member(owned->Record(), "moduleReadyTime")) - static_cast<double>(now);
    if (remaining > static_cast<double>(Whole(Member(screen, "timeToShow"))))
        return Refuse(invalidParameters, "too much of the delivery is left for a video");
    Complete(owned->Record(), awaited);
    return ShopOutcome{0, {}, Json{{"Tanks", std::move(owned->tanks)}}};
}

}  // namespace gameserver::module_shop
