#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"

namespace BankKits {

// Its member names are the keys of the profile's "Kits".
enum class Type : int32_t { Newbie = 0, Pro = 1 };

// A bundle kit of the bank, as the profile files it: by type and product id. What each kind shows beyond
// these members stays in kitPrefs for the bank's pages.
class Kit {
public:
    enum class Kind { VIPKit, CurrencyKit, NewbieVehicleKit, NewbieCrewKit, ProVehicleKit, ProCrewKit };

    // The key the kit stands under in the profile ("halvo.vehicle_kit").
    std::string KitEntity;
    // The catalogue product id; empty when absent.
    std::string ID;
    bool NeedToShow = false;
    JsonPrefs kitPrefs;
    Type KitType = Type::Newbie;
    Kind kind = Kind::VIPKit;
    // What a currency kit pays in; none for the other kinds.
    std::optional<ProfileInfo::PriceCurrency> Currency;

    Kit(std::string entity, JsonPrefs prefs, Type type, Kind kind);
};

class Factory {
public:
    Factory() = delete;
    // The kit the type and the entity key select, when the kit object holds what that kind requires; none
    // for an unknown pair or a kit object that does not validate.
    static std::optional<Kit> Get(Type type, const std::string& entity, const core::JsonNode& kit);
};

constexpr auto EnumNameTable(Type) {
    using enum Type;
    return std::to_array<engine::EnumEntry<Type>>({{Newbie, "Newbie"}, {Pro, "Pro"}});
}

}  // namespace BankKits
