#include "game/data/BankKit.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "game/core/json/Json.h"

namespace BankKits {
namespace {

using Currency = ProfileInfo::PriceCurrency;

struct Selection {
    Type type;
    const char* entity;
    Kit::Kind kind;
    std::optional<Currency> currency;
};

constexpr Selection selections[] = {
    {Type::Newbie, "halvo.vip_kit", Kit::Kind::VIPKit, std::nullopt},
    {Type::Newbie, "halvo.gold_kit", Kit::Kind::CurrencyKit, Currency::Gold},
    {Type::Newbie, "halvo.vehicle_kit", Kit::Kind::NewbieVehicleKit, std::nullopt},
    {Type::Newbie, "halvo.crew_kit", Kit::Kind::NewbieCrewKit, std::nullopt},
    {Type::Pro, "halvo.gold_kit", Kit::Kind::CurrencyKit, Currency::Gold},
    {Type::Pro, "halvo.silver_kit", Kit::Kind::CurrencyKit, Currency::Silver},
    {Type::Pro, "halvo.vehicle_next_kit", Kit::Kind::ProVehicleKit, std::nullopt},
    {Type::Pro, "halvo.vehicle_after_next_kit", Kit::Kind::ProVehicleKit, std::nullopt},
    {Type::Pro, "halvo.crew_next_kit", Kit::Kind::ProCrewKit, std::nullopt},
};

// A member that holds null is present.
bool HasAll(const core::JsonNode& kit, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!kit.contains(key))
            return false;
    }
    return true;
}

bool Validates(Kit::Kind kind, const core::JsonNode& kit) {
    if (!kit.is_object() || !kit.contains("needToShow"))
        return false;
    if (kind == Kit::Kind::CurrencyKit)
        return HasAll(kit, {"displayedAmount", "dailyReward", "duration", "availableFrom", "availableTo"});
    return HasAll(kit, {"availableFrom", "availableTo"});
}

}  // namespace

Kit::Kit(std::string entity, JsonPrefs prefs, Type type, Kind kind)
    : KitEntity(std::move(entity)),
      ID(prefs.ValueString("itemId")),
      NeedToShow(prefs.ValueBool("needToShow")),
      kitPrefs(std::move(prefs)),
      KitType(type),
      kind(kind) {}

std::optional<Kit> Factory::Get(Type type, const std::string& entity, const core::JsonNode& kit) {
    for (const Selection& selection : selections) {
        if (selection.type != type || entity != selection.entity)
            continue;
        if (!Validates(selection.kind, kit))
            return std::nullopt;
        Kit made(entity, JsonPrefs(std::make_shared<const core::JsonNode>(kit)), type, selection.kind);
        made.Currency = selection.currency;
        return made;
    }
    return std::nullopt;
}

}  // namespace BankKits
