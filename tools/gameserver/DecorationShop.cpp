/*
 * Decides whether a player may buy, put on or take off a decoration, and works out what the
 * profile becomes. Each of the three calls first goes through Judge, which finds the decoration
 * and its owner or a refusal, then makes its own checks, and ends in Changed, which rewrites the
 * owned list by way of Wear. Nothing is stored here: the profile is read only, the edits are made
 * on a copy of its "Tanks" or "Crews", and the verdict carries either that copy or a code with a
 * reason.
 */
#include "tools/gameserver/DecorationShop.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "tools/gameserver/Numbers.h"

namespace gameserver::decoration_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
// The one refusal with a code of its own; the others here carry invalidParameters.
constexpr int notEnoughMoney = 3000;

using shop::At;
using shop::Currency;
using shop::FindById;
using shop::Flag;
using shop::Id;
using shop::IsVip;
using shop::Level;
using shop::OfferPrice;
using shop::Refuse;
using shop::Whole;

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A catalogue enumeration by its member name in any case or by its number; 0 (None) for anything else.
std::int64_t Member(const Json& value, std::initializer_list<const char*> names) {
    if (value.is_string()) {
        const std::string name = Lower(value.get<std::string>());
        // A name's number is its place in the list: "decal" among None, Camouflage, Decal, Flag
        // gives 2. Reordering a list therefore changes what the numbers in the catalogue mean.
        std::int64_t number = 0;
        for (const char* member : names) {
            if (name == Lower(member))
                return number;
            ++number;
        }
        // A text that is no known name may still hold the number itself.
        return Whole(value).value_or(0);
    }
    return value.is_number() ? Whole(value).value_or(0) : 0;
}

std::int64_t TargetKind(const Json& definition) {
    return Member(At(definition, "target"), {"None", "Tank", "Crew"});
}

// A number past the list is passed on as it is, so a type of 4 counts as a slot of its own; only 0
// means no slot.
std::int64_t Slot(const Json& definition) {
    return Member(At(definition, "type"), {"None", "Camouflage", "Decal", "Flag"});
}

const char* What(Target target) {
    return target == Target::Tank ? "vehicle" : "crew";
}

// Whether the decoration is of the target's kind and, when it is made for one target, made for this one.
bool Carries(const Json& definition, Target target, std::int64_t targetId) {
    if (TargetKind(definition) != (target == Target::Tank ? 1 : 2) || Slot(definition) == 0)
        return false;
    const Json& madeFor = At(definition, "targetId");
    if (madeFor.is_null() || (madeFor.is_string() && madeFor.get<std::string>().empty()))
        return true;
    // An unreadable id gives an empty optional, which equals no number, so a "targetId" of "x7"
    // fits no target.
    return Whole(madeFor) == targetId;
}

const Json* Definition(const Json& options, const std::optional<std::int64_t>& id) {
    const Json* definition = id ? FindById(At(At(options, "TanksData"), "decorations"), *id) : nullptr;
    // Hidden and coming decorations count as missing for all three calls, so an owned one cannot
    // be put on or taken off by name while it is flagged so.
    if (!definition || Flag(*definition, "hidden", "isHidden") ||
        Flag(*definition, "comingSoon", "isComingSoon"))
        return nullptr;
    return definition;
}

// The player's vehicles or crews as stored, and the key of the one the request names.
struct Owner {
    // A copy of the whole list, not just the one record, because the verdict hands back the list
    // entire.
    Json records;
    std::string listName;
    std::string key;
    std::int64_t id = 0;

    // operator[] would insert a missing key; FindOwner only fills `key` with one it has found.
    Json& Record() { return records[key]; }
};

std::optional<Owner> FindOwner(const Json& profile, Target target, const std::string& targetId) {
    const std::optional<std::int64_t> id = Id(targetId);
    if (!id)
        return std::nullopt;
    if (target == Target::Tank) {
        const Json& tanks = At(profile, "Tanks");
        // Vehicles are looked up by their key, which is the id in decimal.
        if (!tanks.is_object() || !tanks.contains(std::to_string(*id)))
            return std::nullopt;
        Owner owner{tanks, "Tanks", std::to_string(*id), *id};
        // A vehicle whose record is no object still counts as owned. It gets a fresh record, since
        // fields cannot be set on a number or a text.
        if (!owner.Record().is_object())
            owner.Record() = Json{{"tankId", *id}};
        return owner;
    }
    const Json& crews = At(profile, "Crews");
    // it.key() below throws for anything but an object, so an array of crews is turned away here.
    if (!crews.is_object())
        return std::nullopt;
    // Crews are matched by their "crewId" field; the key they are stored under may differ and is
    // kept for writing back.
    for (auto it = crews.begin(); it != crews.end(); ++it)
        if (it->is_object() && Whole(At(*it, "crewId")) == *id)
            return Owner{crews, "Crews", it.key(), *id};
    return std::nullopt;
}

// The owned list with the decoration put on (or taken off), and every other of its slot taken off; an
// element that is no record is dropped, as the client reads it as nothing.
Json Wear(const Json& options, const Json& owned, std::int64_t id, std::int64_t slot, bool on) {
    Json list = Json::array();
    for (const Json& record : owned) {
        if (!record.is_object())
            continue;
        Json kept = record;
        const std::optional<std::int64_t> ownedId = Whole(At(record, "id"));
        if (ownedId == id) {
            kept["current"] = on;
        } else if (on && ownedId) {
            // Looked up without the hidden check, so a decoration since hidden still comes off
            // when another takes its slot. An owned id the catalogue lacks has no known slot and
            // keeps its state.
            const Json* other = FindById(At(At(options, "TanksData"), "decorations"), *ownedId);
            if (other && Slot(*other) == slot)
                kept["current"] = false;
        }
        list.push_back(std::move(kept));
    }
    return list;
}

ShopVerdict Changed(Owner& owner, const Json& options, std::int64_t id, std::int64_t slot, bool on) {
    Json& record = owner.Record();
    record["ownedDecorations"] = Wear(options, At(record, "ownedDecorations"), id, slot, on);
    // Moves the records out, so `owner` and pointers into it must not be used afterwards.
    return ShopVerdict{Json{{owner.listName, std::move(owner.records)}}, 0, {}};
}

// Without a `refusal`, `definition` and `owner` are both set; with one, the callers return it and
// read nothing else. `definition` points into the options, which must outlive it.
struct Judged {
    const Json* definition = nullptr;
    std::optional<Owner> owner;
    std::int64_t id = 0;
    std::optional<ShopVerdict> refusal;
};

Judged Judge(const Json& options, const Json& profile, Target target, const std::string& targetId,
             const std::string& decorationId) {
    Judged judged;
    const std::optional<std::int64_t> id = Id(decorationId);
    judged.definition = Definition(options, id);
    if (!judged.definition) {
        judged.refusal = Refuse(invalidParameters, "there is no such decoration");
        return judged;
    }
    // Definition returns null for an unreadable id, so `id` holds a value from here on.
    judged.id = *id;
    judged.owner = FindOwner(profile, target, targetId);
    if (!judged.owner)
        judged.refusal =
            Refuse(invalidParameters, std::string("the player does not own the ") + What(target));
    else if (!Carries(*judged.definition, target, judged.owner->id))
        judged.refusal =
            Refuse(invalidParameters, std::string("the ") + What(target) + " cannot carry the decoration");
    return judged;
}

// The pointer leads into the owner's own copy and is good only until that copy is changed or
// moved.
const Json* Owned(Owner& owner, std::int64_t id) {
    return FindById(At(owner.Record(), "ownedDecorations"), id);
}

}  // namespace

// Takes two clocks: `clientNow` decides whether VIP still holds, `unixNow` whether an offer runs.
// The price is worked out last, so a player short of money hears of any other obstacle first.
ShopVerdict Buy(const Json& options, const Json& profile, Target target, const std::string& targetId,
                const std::string& decorationId, std::int64_t clientNow, std::int64_t unixNow) {
    Judged judged = Judge(options, profile, target, targetId, decorationId);
    if (judged.refusal)
        return std::move(*judged.refusal);
    const Json& definition = *judged.definition;
    if (Owned(*judged.owner, judged.id))
        return Refuse(invalidParameters, std::string("the ") + What(target) + " owns the decoration already");
    if (Flag(definition, "vip", "isVip") && !IsVip(profile, clientNow))
        return Refuse(invalidParameters, "the decoration is for VIP players only");
    // A decoration with no readable level asks for level 0.
    if (Level(profile) < Whole(At(definition, "availabilityLevel")).value_or(0))
        return Refuse(invalidParameters, "the player's level is below the decoration's");
    const Json& price = At(definition, "price");
    const Json& listed = At(price, "value");
    // A price left out means free, but one that is there and cannot be read refuses the purchase
    // instead of giving the decoration away.
    const std::optional<std::int64_t> listedCost =
        listed.is_null() ? std::optional<std::int64_t>(0) : Whole(listed);
    if (!listedCost)
        return Refuse(invalidParameters, "the decoration's price cannot be read");
    // A negative listed price counts as 0 before the offer is applied. A price of 5 at 20 % off
    // comes to 4.
    const std::int64_t cost = OfferPrice(At(At(options, "DiscountOfferItems"), "DecorationOffers"), judged.id,
                                         std::max<std::int64_t>(*listedCost, 0), unixNow);
    const std::string currency = Currency(price);
    const std::int64_t balance = Balance(profile, currency);
    // The exact sum is enough: a balance of 100 pays a cost of 100, and 99 does not.
    if (balance < cost)
        return Refuse(notEnoughMoney, "the player cannot pay " + std::to_string(cost) + " " + currency);
    Json& record = judged.owner->Record();
    // A missing or malformed list starts empty.
    Json owned = At(record, "ownedDecorations").is_array() ? At(record, "ownedDecorations") : Json::array();
    // Added as off; Changed then switches it on and the others of its slot off, the same way as
    // Install does.
    owned.push_back(Json{{"id", judged.id}, {"current", false}});
    record["ownedDecorations"] = std::move(owned);
    ShopVerdict verdict = Changed(*judged.owner, options, judged.id, Slot(definition), true);
    // The new balance, not the difference: 15 less a cost of 10 is sent as 5.
    verdict.changes[currency] = balance - cost;
    return verdict;
}

ShopVerdict Install(const Json& options, const Json& profile, Target target, const std::string& targetId,
                    const std::string& decorationId) {
    Judged judged = Judge(options, profile, target, targetId, decorationId);
    if (judged.refusal)
        return std::move(*judged.refusal);
    if (!Owned(*judged.owner, judged.id))
        return Refuse(invalidParameters, std::string("the ") + What(target) + " does not own the decoration");
    // Price, VIP and level are not asked for again: owning the decoration is enough. One that is
    // already on is accepted and stays on.
    return Changed(*judged.owner, options, judged.id, Slot(*judged.definition), true);
}

ShopVerdict Uninstall(const Json& options, const Json& profile, Target target, const std::string& targetId,
                      const std::string& decorationId) {
    Judged judged = Judge(options, profile, target, targetId, decorationId);
    if (judged.refusal)
        return std::move(*judged.refusal);
    const Json* owned = Owned(*judged.owner, judged.id);
    if (!owned)
        return Refuse(invalidParameters, std::string("the ") + What(target) + " does not own the decoration");
    // Flag takes two names for a field; this one has a single name, so it is given twice.
    if (!Flag(*owned, "current", "current"))
        return Refuse(invalidParameters, "the decoration is not installed");
    // With `on` false, Wear changes this decoration alone and puts nothing else in the empty slot.
    return Changed(*judged.owner, options, judged.id, Slot(*judged.definition), false);
}

}  // namespace gameserver::decoration_shop
