/*
 * Turns the JSON of a bank kit into a Kit when its type and entity are a known pair and its
 * members have usable types. Factory::Get finds the pair in a table, checks the JSON for that kind
 * of kit and passes a copy to the Kit constructor, which reads the fields and hands "content" to
 * KitContent::Read. The currency comes from the table and not from the JSON. An unknown pair gives
 * none silently, a malformed kit gives none with a warning.
 */
#include "game/data/BankKit.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"

namespace BankKits {
namespace {

using Currency = ProfileInfo::PriceCurrency;

// Type and entity together are the key. The kind decides which members the JSON must have, and the
// currency is set for currency kits alone.
struct Selection {
    Type type;
    const char* entity;
    Kit::Kind kind;
    std::optional<Currency> currency;
};

// The first matching row decides, so a pair must not be repeated. One entity may stand under both
// types, as "halvo.gold_kit" does, while "halvo.silver_kit" is known for Pro only.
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

// A member that holds null is present; one of another type than its readers take is not.
bool HasAll(const core::JsonNode& kit, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto member = kit.find(key);
        // A quoted number such as "5" fails here, and with it the whole kit.
        if (member == kit.end() || !(member->is_null() || member->is_number_integer()))
            return false;
    }
    return true;
}

bool Validates(Kit::Kind kind, const core::JsonNode& kit) {
    if (!kit.is_object())
        return false;
    auto needToShow = kit.find("needToShow");
    if (needToShow == kit.end() || !(needToShow->is_null() || needToShow->is_boolean()))
        return false;
    // May be absent, but unlike the other members it may not be null.
    if (auto id = kit.find("itemId"); id != kit.end() && !id->is_string())
        return false;
    // Only the outer type matters here; entries inside that can't be read are dropped later
    // without losing the kit.
    if (auto content = kit.find("content");
        content != kit.end() && !(content->is_null() || content->is_object()))
        return false;
    if (kind == Kit::Kind::CurrencyKit)
        return HasAll(kit, {"displayedAmount", "dailyReward", "duration", "availableFrom", "availableTo"});
    return HasAll(kit, {"availableFrom", "availableTo"});
}

// Takes 12 and "12" alike. A string is read by its value because dump() would keep the quotes
// around it.
std::optional<int32_t> IdOf(const core::JsonNode& value) {
    return core::ParseInt32(value.is_string() ? value.get<std::string>() : value.dump());
}

}  // namespace

std::optional<int32_t> KitContent::Id(Content member) const {
    auto found = ids.find(member);
    return found == ids.end() ? std::nullopt : std::optional<int32_t>(found->second);
}

// None when no member could be used, so an empty object counts as no content at all.
std::optional<KitContent> KitContent::Read(const core::JsonNode& content) {
    if (!content.is_object())
        return std::nullopt;
    KitContent read;
    bool taken = false;
    for (const auto& [key, value] : content.items()) {
        std::optional<Content> member = engine::EnumParse<Content>(key);
        if (!member)
            continue;
        // Counts as content even when the list is empty or the value is no array; hasDecorations
        // keeps that apart from a kit without the member. Elements that give no id are skipped,
        // the rest keep their order.
        if (*member == Content::Decorations) {
            read.hasDecorations = true;
            taken = true;
            if (!value.is_array())
                continue;
            for (const core::JsonNode& element : value)
                if (std::optional<int32_t> id = IdOf(element))
                    read.Decorations.push_back(*id);
        } else if (std::optional<int32_t> id = IdOf(value)) {
            read.ids[*member] = *id;
            taken = true;
        }
    }
    return taken ? std::optional<KitContent>(std::move(read)) : std::nullopt;
}

// C++ initialises members in the order of their declaration, not of this list. ID and NeedToShow
// read the parameter, so they must be declared before kitPrefs, which is moved from it; the fields
// read through kitPrefs must be declared after it.
Kit::Kit(std::string entity, JsonPrefs prefs, Type type, Kind kind)
    : KitEntity(std::move(entity)),
      ID(prefs.ValueString("itemId")),
      NeedToShow(prefs.ValueBool("needToShow")),
      kitPrefs(std::move(prefs)),
      KitType(type),
      kind(kind),
      AvailableFrom(kitPrefs.ValueLong("availableFrom")),
      AvailableTo(kitPrefs.ValueLong("availableTo")),
      DisplayedAmount(kitPrefs.ValueInt("displayedAmount")),
      DailyReward(kitPrefs.ValueInt("dailyReward")),
      Duration(kitPrefs.ValueInt("duration")) {
    if (const core::JsonNode* read = kitPrefs.Value("content"))
        content = KitContent::Read(*read);
}

// The part between the first dot and the second, or the end: "halvo.gold_kit" gives "gold_kit",
// and a name without a dot gives an empty string.
std::string Kit::EntityShortName() const {
    const std::size_t dot = KitEntity.find('.');
    if (dot == std::string::npos)
        return {};
    const std::size_t end = KitEntity.find('.', dot + 1);
    return KitEntity.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

// Uses the full entity, dot included, where Page takes the short name: "halvo.gold_kit" ends this
// path but becomes "gold_kit_details" there.
std::string Kit::PrefabPath(const std::string& resourcesFolder) const {
    return core::Format("{0}/GUIPrefabs/Hangar/BankKits/{1}/{2}", resourcesFolder, engine::EnumName(KitType),
                        KitEntity);
}

std::string Kit::Page() const {
    return core::Format("{0}.{1}_details", engine::EnumName(KitType), EntityShortName());
}

std::optional<Kit> Factory::Get(Type type, const std::string& entity, const core::JsonNode& kit) {
    for (const Selection& selection : selections) {
        if (selection.type != type || entity != selection.entity)
            continue;
        if (!Validates(selection.kind, kit)) {
            engine::Debug::LogWarning(core::Format(
                "[Kits] The kit {0} of {1} lacks a member or holds one of a wrong type; it is skipped.",
                entity, engine::EnumName(type)));
            return std::nullopt;
        }
        // The JSON is copied into shared storage, so the kit doesn't depend on the caller's node
        // staying alive.
        Kit made(entity, JsonPrefs(std::make_shared<const core::JsonNode>(kit)), type, selection.kind);
        made.Currency = selection.currency;
        return made;
    }
    return std::nullopt;
}

}  // namespace BankKits
