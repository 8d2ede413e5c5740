#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"

namespace BankKits {

// Its member names are the keys of the profile's "Kits".
enum class Type : int32_t { Newbie = 0, Pro = 1 };
// Its member names are the keys of a kit's "content".
enum class Content : int32_t { Crew = 0, Vehicle = 1, Decal = 2, Pattern = 3, Decorations = 4 };

// What a vehicle or crew kit gives: an id per member, a list of ids for the decorations.
struct KitContent {
    std::map<Content, int32_t> ids;
    std::vector<int32_t> Decorations;
    bool hasDecorations = false;

    bool Has(Content member) const {
        return member == Content::Decorations ? hasDecorations : ids.contains(member);
    }
    std::optional<int32_t> Id(Content member) const;
    // None when the object yields no entry.
    static std::optional<KitContent> Read(const core::JsonNode& content);
};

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
    // The window the kit is offered in, Unix seconds; every kind the factory builds has one.
    int64_t AvailableFrom = 0;
    int64_t AvailableTo = 0;
    // A currency kit's amount on the pack, its daily payout and the days it pays.
    int32_t DisplayedAmount = 0;
    int32_t DailyReward = 0;
    int32_t Duration = 0;
    // A vehicle or crew kit's contents.
    std::optional<KitContent> content;

    Kit(std::string entity, JsonPrefs prefs, Type type, Kind kind);

    bool IsVehicleKit() const { return kind == Kind::NewbieVehicleKit || kind == Kind::ProVehicleKit; }
    bool IsCrewKit() const { return kind == Kind::NewbieCrewKit || kind == Kind::ProCrewKit; }
    // Shown only while AvailableFrom <= now < AvailableTo.
    bool IsAvailableAt(int64_t now) const { return AvailableFrom <= now && now < AvailableTo; }
    // "vehicle_kit" of "halvo.vehicle_kit".
    std::string EntityShortName() const;
    // The list item's template under the title's resources folder.
    std::string PrefabPath(const std::string& resourcesFolder) const;
    // The details page ("Newbie.vehicle_kit_details").
    std::string Page() const;
};

class Factory {
public:
    Factory() = delete;
    // The kit the type and the entity key select, when the kit object holds what that kind requires, each
    // member of its type (null counts as present); none for an unknown pair or a kit object that does not
    // validate, which is logged.
    static std::optional<Kit> Get(Type type, const std::string& entity, const core::JsonNode& kit);
};

constexpr auto EnumNameTable(Type) {
    using enum Type;
    return std::to_array<engine::EnumEntry<Type>>({{Newbie, "Newbie"}, {Pro, "Pro"}});
}

constexpr auto EnumNameTable(Content) {
    using enum Content;
    return std::to_array<engine::EnumEntry<Content>>({{Crew, "Crew"},
                                                      {Vehicle, "Vehicle"},
                                                      {Decal, "Decal"},
                                                      {Pattern, "Pattern"},
                                                      {Decorations, "Decorations"}});
}

}  // namespace BankKits
