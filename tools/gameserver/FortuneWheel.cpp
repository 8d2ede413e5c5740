/*
 * Works out the wheel's changes from the options, the profile and the time, and leaves storing
 * them to the caller. Settle hands out a day's spins, Roll uses one and records the sector won,
 * and Reward pays that sector and clears it. The sector links the last two: Roll refuses while it
 * is set and Reward while it is not, so spins and payments alternate. Roll does not look at the
 * day, so Settle's changes have to be merged first. Chance comes in only through `draw`, so equal
 * inputs give equal results.
 */
#include "tools/gameserver/FortuneWheel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/gameserver/Prize.h"

namespace gameserver::fortune_wheel {
namespace {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::Refuse;
using shop::Whole;

using shop::invalidParameters;
using shop::secondsADay;
constexpr std::int64_t maxAttempts = 100;
constexpr std::int64_t maxTimeout = 7 * secondsADay;
// Bounds each weight, so six sectors add up to at most 6,000,000 and the total cannot overflow.
constexpr std::int64_t maxChance = 1'000'000;
constexpr std::int64_t sectors = 6;

struct Record {
    std::int64_t attempts = 0;
    std::int64_t sector = 0;
    std::int64_t timeout = 0;

    Json ToJson() const { return Json{{"attempts", attempts}, {"sector", sector}, {"timeout", timeout}}; }
};

// Reads the record leniently: a field without a usable number counts as 0 and others are pulled
// into range, so 250 attempts read as 100. A profile without a record thus has no spin and no
// prize.
Record Stored(const Json& profile) {
    const Json& wheel = At(profile, "WheelOfFortune");
    return Record{std::clamp<std::int64_t>(Whole(At(wheel, "attempts")).value_or(0), 0, maxAttempts),
                  std::clamp<std::int64_t>(Whole(At(wheel, "sector")).value_or(0), 0, sectors),
                  std::max<std::int64_t>(Whole(At(wheel, "timeout")).value_or(0), 0)};
}

// The result points into `options` and is valid only as long as they are. If a sector is listed
// twice, the first entry counts.
const Json* SectorRecord(const Json& options, std::int64_t sector) {
    const Json& list = At(At(options, "WheelOfFortune"), "sectors");
    if (!list.is_array())
        return nullptr;
    for (const Json& record : list)
        if (Whole(At(record, "sector")) == sector)
            return &record;
    return nullptr;
}

}  // namespace

std::optional<Json> Settle(const Json& options, const Json& profile, std::int64_t unixNow) {
    // Whole days since 1970: 1700000000 / 86400 gives 19675.
    const std::int64_t today = unixNow / secondsADay;
    // A profile without a day compares unequal, so a new player gets spins at once.
    if (Whole(At(profile, "WheelOfFortuneDay")) == today)
        return std::nullopt;
    Record record = Stored(profile);
    // Spins are set, not added: 2 left over and 3 in the options make 3. The sector and the
    // timeout stay, so a prize not yet collected survives the change of day.
    record.attempts = std::clamp<std::int64_t>(
        Whole(At(At(options, "WheelOfFortune"), "attempts")).value_or(0), 0, maxAttempts);
    return Json{{"WheelOfFortune", record.ToJson()}, {"WheelOfFortuneDay", today}};
}

ShopVerdict Roll(const Json& options, const Json& profile, std::uint64_t draw, std::int64_t unixNow) {
    Record record = Stored(profile);
    const std::int64_t clientNow = shop::ClientNow(unixNow);
    // Another spin would overwrite the sector and lose its prize.
    if (record.sector != 0)
        return Refuse(invalidParameters,
                      "the prize of sector " + std::to_string(record.sector) + " is still to be collected");
    if (record.attempts < 1)
        return Refuse(invalidParameters, "no spin is left today");
    // A spin is allowed in the very second of the timeout, which is kept on the client's clock
    // like `clientNow`.
    if (record.timeout > clientNow)
        return Refuse(invalidParameters,
                      "the next spin is due in " + std::to_string(record.timeout - clientNow) + " s");
    struct Chance {
        std::int64_t sector;
        std::uint64_t weight;
    };
    std::vector<Chance> chances;
    std::uint64_t total = 0;
    for (std::int64_t sector = 1; sector <= sectors; ++sector) {
        const Json* found = SectorRecord(options, sector);
        // Sectors that cannot be paid are left out before the draw, so their share goes to the
        // others. Payable does not see the profile, so Reward may still refuse a prize to a
        // certain player.
        if (!found || !prize::Payable(options, *found))
            continue;
        const std::int64_t weight =
            std::clamp<std::int64_t>(Whole(At(*found, "chance")).value_or(1), 0, maxChance);
        if (weight == 0)
            continue;
        chances.push_back({sector, static_cast<std::uint64_t>(weight)});
        total += static_cast<std::uint64_t>(weight);
    }
    // Has to come before the modulo: with no entry the total is 0, and with one it is at least 1.
    if (chances.empty())
        return Refuse(invalidParameters, "the wheel has no prize the server can pay");
    std::uint64_t pick = draw % total;
    // Walks the weights until the pick falls inside one. With weights 1, 2, 1, 1 for sectors 1, 2,
    // 4, 6, a pick of 3 drops to 2, then to 0, and lands on sector 4. The pick is below the total,
    // so some entry takes it and the sector is set.
    for (const Chance& chance : chances) {
        if (pick < chance.weight) {
            record.sector = chance.sector;
            break;
        }
        pick -= chance.weight;
    }
    const std::int64_t timeout = std::clamp<std::int64_t>(
        Whole(At(At(options, "WheelOfFortune"), "timeout")).value_or(defaultTimeout), 0, maxTimeout);
    record.attempts -= 1;
    record.timeout = clientNow + timeout;
    return ShopVerdict{Json{{"WheelOfFortune", record.ToJson()}}, 0, {}};
}

ShopVerdict Reward(const Json& options, const Json& profile, std::int64_t unixNow) {
    Record record = Stored(profile);
    if (record.sector == 0)
        return Refuse(invalidParameters, "no prize of the wheel is to be collected");
    const Json* sector = SectorRecord(options, record.sector);
    Json changes = Json::object();
    // Pay writes the prize into `changes`. On refusal these are dropped and the sector stays set,
    // so the prize can be tried again later.
    if (!sector || !prize::Pay(options, profile, *sector, unixNow, changes))
        return Refuse(invalidParameters, "the prize of sector " + std::to_string(record.sector) +
                                             " cannot be paid to this player");
    // Cleared in the same changes that pay the prize, so merging them together is what prevents a
    // second payment. Attempts and timeout are kept.
    record.sector = 0;
    changes["WheelOfFortune"] = record.ToJson();
    return ShopVerdict{std::move(changes), 0, {}};
}

}  // namespace gameserver::fortune_wheel
