/*
 * Keeps players' battles in database tables and turns reported events into a paid result. Start
 * inserts a battle and trims the device's older ones; Events then checks a batch in memory, writes
 * it in one transaction and, when the batch holds the end, computes, credits and keeps the result.
 * That kept JSON is the shared link: a repeated end is answered from it, PayAgain pays from it,
 * and Silver and Experience read the amounts out of it. Prepare has to succeed before the other
 * calls, since they rely on its tables, and SetIncome has to come before a battle ends to affect
 * that battle's pay.
 */
#include "tools/gameserver/BattleStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "tools/gameserver/Database.h"
#include "tools/gameserver/StoredFile.h"

namespace gameserver {
namespace {

// A record with a path outside this list makes Events refuse its whole batch. Kills and deaths are
// counted by Result and the end closes the battle; the other paths are stored without changing the
// result.
constexpr std::array<std::string_view, 9> recordPaths{
    "/battle/begin",
    "/battle/kill",
    "/battle/death",
    "/battle/useConsumable",
    "/battle/buyBonus",
    "/battle/buyProlongation",
    "/battle/buyHastenRespawn",
    "/battle/takeItem",
    "/battle/end",
};
// Must stay in the list above too, because Events checks the list before it looks for an end.
constexpr std::string_view endPath = "/battle/end";
constexpr int maxDepth = 64;

// Gives back an object or nothing, so callers can look up keys without checking the kind again.
// Arrays, bare numbers and broken text all come out as nothing.
std::optional<BattleStore::Json> ParseObject(const std::string& text) {
    // The depth is tested on the raw text, before a tree is built from it.
    if (!NestingWithin(text, maxDepth))
        return std::nullopt;
    // The last argument turns parse exceptions off: bad text yields a discarded value, which the
    // next test catches.
    BattleStore::Json parsed = BattleStore::Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// Reads a client's number without throwing. A missing key, a string, a boolean or a fraction such
// as 3.0 counts as 0, so 0 can't be told apart from absent.
std::int64_t Whole(const BattleStore::Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

}  // namespace

// Can run at each start, as existing tables are left alone, and the chain stops at the first
// statement that fails. AUTOINCREMENT keeps the id of a deleted battle from being given to a new
// one. The three child tables hang on battles by cascade, which takes effect where the database
// enforces foreign keys; Start counts on it when it deletes old battles.
bool BattleStore::Prepare(std::string& error) {
    return database_.Run(
               "CREATE TABLE IF NOT EXISTS battles (id INTEGER PRIMARY KEY AUTOINCREMENT, device TEXT "
               "NOT NULL, start TEXT NOT NULL, ended INTEGER NOT NULL, bytes INTEGER NOT NULL)",
               {}, error) &&
           database_.Run("CREATE INDEX IF NOT EXISTS battlesOfDevice ON battles (device, id)", {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS records (battle INTEGER NOT NULL REFERENCES battles (id) ON "
               "DELETE CASCADE, eventId INTEGER NOT NULL, record TEXT NOT NULL, PRIMARY KEY "
               "(battle, eventId))",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS results (battle INTEGER PRIMARY KEY REFERENCES battles (id) ON "
               "DELETE CASCADE, result TEXT NOT NULL)",
               {}, error) &&
           database_.Run("CREATE TABLE IF NOT EXISTS paidAgain (battle INTEGER PRIMARY KEY REFERENCES battles "
                         "(id) ON DELETE CASCADE)",
                         {}, error);
}

// The latest battle is the one with the highest id, even if it is still open: a device that has
// begun a new battle can't be paid again for the one before it.
std::optional<std::int64_t> BattleStore::PayAgain(const std::string& device, const Credit& credit,
                                                  std::string& error) {
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error))
        return std::nullopt;
    std::vector<Database::Row> latest;
    // The columns are read by position below: id, ended, the kept result, and the number of
    // paidAgain marks, which is 0 or 1 because battle is that table's key.
    if (!database_.Run("SELECT id, ended, (SELECT result FROM results WHERE battle = id), (SELECT count(*) FROM "
                       "paidAgain WHERE battle = id) FROM battles WHERE device = ? ORDER BY id DESC LIMIT 1",
                       {device}, &latest, error))
        return std::nullopt;
    if (latest.empty() || IntegerOf(latest[0][1]) == 0) {
        error = "the player's latest battle has not ended";
        return std::nullopt;
    }
    const std::int64_t battleId = IntegerOf(latest[0][0]);
    if (IntegerOf(latest[0][3]) != 0) {
        error = "battle " + std::to_string(battleId) + " was paid again already";
        return std::nullopt;
    }
    const std::optional<Json> result = ParseObject(TextOf(latest[0][2]));
    if (!result) {
        error = "battle " + std::to_string(battleId) + " ended without a kept result";
        return std::nullopt;
    }
    // The order matters: mark first, then credit, then commit. A refused credit returns before
    // Commit, so the mark does not stay behind and the payment can be tried again.
    if (!database_.Run("INSERT INTO paidAgain VALUES (?)", {battleId}, error) || !credit(*result, error) ||
        !transaction.Commit(error))
        return std::nullopt;
    return battleId;
}

std::optional<std::int64_t> BattleStore::Start(const std::string& device, const std::string& document,
                                               std::string& error) {
    // Measured on the text as sent, before parsing; exactly startBytes is still accepted.
    if (document.size() > startBytes) {
        error = "the start document is larger than " + std::to_string(startBytes) + " bytes";
        return std::nullopt;
    }
    std::optional<Json> start = ParseObject(document);
    if (!start) {
        error = "the start document is not a JSON object";
        return std::nullopt;
    }
    Database::Transaction transaction(database_);
    std::vector<Database::Row> id;
    // The insert comes before the delete so that the new battle counts toward the device's share.
    // With battles 1 to 16 stored, a new battle 17 leaves 2 to 17 and drops 1, whether or not 1
    // had ended.
    if (!transaction.Begun(error) ||
        !database_.Run("INSERT INTO battles (device, start, ended, bytes) VALUES (?, ?, 0, 0) RETURNING id",
                       {device, start->dump()}, &id, error) ||
        !database_.Run(
            "DELETE FROM battles WHERE device = ? AND id NOT IN (SELECT id FROM battles WHERE device "
            "= ? ORDER BY id DESC LIMIT ?)",
            {device, device, static_cast<std::int64_t>(battlesPerPlayer)}, error) ||
        id.empty() || !transaction.Commit(error))
        return std::nullopt;
    return IntegerOf(id[0][0]);
}

// Run by Events inside its open transaction, so it also returns the rows that the same batch has
// just inserted.
std::optional<std::vector<BattleStore::Json>> BattleStore::Records(std::int64_t battleId,
                                                                   std::string& error) const {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT record FROM records WHERE battle = ? ORDER BY eventId", {battleId}, &rows,
                       error))
        return std::nullopt;
    // A row that no longer parses becomes an empty object instead of being skipped: positions
    // still match event numbers, and Result can call value() on each element, which throws on
    // anything but an object.
    std::vector<Json> records;
    for (const Database::Row& row : rows)
        records.push_back(ParseObject(TextOf(row[0])).value_or(Json::object()));
    return records;
}

// Each member is judged alone, so one bad value doesn't undo the others. Options without a
// "BattleIncome" object give the plain defaults.
BattleIncome BattleIncome::From(const nlohmann::ordered_json& options) {
    BattleIncome income;
    const auto section = options.find("BattleIncome");
    if (section == options.end() || !section->is_object())
        return income;
    // Leaves the default in place unless the value is a finite number of at least 0; 0 is valid
    // and switches that income off.
    const auto number = [&](const char* key, double& into) {
        const auto found = section->find(key);
        if (found != section->end() && found->is_number() && std::isfinite(found->get<double>()) &&
            found->get<double>() >= 0)
            into = found->get<double>();
    };
    number("silverPerKill", income.silverPerKill);
    number("silverPerDamage", income.silverPerDamage);
    number("experiencePerKill", income.experiencePerKill);
    number("experiencePerDamage", income.experiencePerDamage);
    number("vipRatio", income.vipRatio);
    // An unsigned value too large for int64 turns negative in the conversion and is refused with
    // the other negatives.
    const auto whole = [&](const nlohmann::ordered_json& value) {
        return value.is_number_integer() && value.get<std::int64_t>() >= 0;
    };
    if (const auto found = section->find("maxDamage"); found != section->end() && whole(*found))
        income.maxDamage = found->get<std::int64_t>();
    // The list is taken whole or not at all: one negative or fractional award, or more than 100
    // entries, keeps the default list. An empty array is accepted and means no place earns an
    // award.
    if (const auto found = section->find("placeAwards"); found != section->end() && found->is_array() &&
                                                         found->size() <= 100 &&
                                                         std::all_of(found->begin(), found->end(), whole)) {
        // The defaults are already in the vector, so without this the configured awards would land
        // after them, from place 4 on.
        income.placeAwards.clear();
        for (const auto& award : *found)
            income.placeAwards.push_back(award.get<std::int64_t>());
    }
    return income;
}

// Works in two phases: the loop checks each text and collects the new ones without writing, then
// one transaction stores them, updates the battle and settles the end. A refusal in the first
// phase therefore has nothing to undo.
std::optional<BattleStore::Json> BattleStore::Events(const std::string& device, std::int64_t battleId,
                                                     const std::vector<std::string>& texts,
                                                     std::string& error, bool asVip, const Credit& credit,
                                                     std::vector<Json>* fresh) {
    std::vector<Database::Row> found;
    if (!database_.Run("SELECT ended, bytes, (SELECT count(*) FROM records WHERE battle = id) FROM battles "
                       "WHERE id = ? AND device = ?",
                       {battleId, device}, &found, error))
        return std::nullopt;
    // Another device's battle is told apart from no battle by nobody.
    if (found.empty()) {
        error = "no battle " + std::to_string(battleId) + " of the device";
        return std::nullopt;
    }
    // State before this batch. It stays unchanged through the loop, and endsNow depends on that.
    bool ended = IntegerOf(found[0][0]) != 0;
    std::size_t bytes = static_cast<std::size_t>(IntegerOf(found[0][1]));
    // Numbers run from 0 without gaps, so the row count is also the next free number.
    const auto stored = static_cast<std::size_t>(IntegerOf(found[0][2]));
    if (texts.empty() || texts.size() > recordsPerBatch) {
        error = "a batch holds 1 to " + std::to_string(recordsPerBatch) + " records";
        return std::nullopt;
    }
    std::vector<std::pair<std::uint64_t, std::string>> taken;
    std::optional<Json> end;
    for (const std::string& text : texts) {
        std::optional<Json> record = text.size() <= recordBytes ? ParseObject(text) : std::nullopt;
        // The order of the tests matters: the record must exist before it is dereferenced, and
        // each key must be present and of the right kind before it is read. Requiring an unsigned
        // number shuts out negative ids.
        const bool known =
            record && record->contains("eventId") && (*record)["eventId"].is_number_unsigned() &&
            record->contains("path") && (*record)["path"].is_string() &&
            std::find(recordPaths.begin(), recordPaths.end(), (*record)["path"].get<std::string>()) !=
                recordPaths.end();
        if (!known) {
            error = "a record is not an object with a known \"path\" and a whole \"eventId\"";
            return std::nullopt;
        }
        const auto number = (*record)["eventId"].get<std::uint64_t>();
        // With 5 records stored, a batch of 3, 4, 5, 6 compares 3 and 4 with their rows, then
        // takes 5 (5 + 0) and 6 (5 + 1). A batch of 5, 7 is refused at 7, because 6 was due.
        const std::size_t next = stored + taken.size();
        if (number < stored) {
            std::vector<Database::Row> kept;
            if (!database_.Run("SELECT record FROM records WHERE battle = ? AND eventId = ?",
                               {battleId, static_cast<std::int64_t>(number)}, &kept, error))
                return std::nullopt;
            // Parsed values are compared, so spacing may differ, but the order of keys counts
            // because ordered_json keeps it.
            if (kept.empty() || ParseObject(TextOf(kept[0][0])) != *record) {
                error = "event " + std::to_string(number) + " was stored with other content";
                return std::nullopt;
            }
        } else if (number == next && !ended) {
            // The last number a battle can hold is recordsPerBattle - 1, or 4095.
            if (next == recordsPerBattle) {
                error = "the battle holds " + std::to_string(recordsPerBattle) + " records";
                return std::nullopt;
            }
            std::string written = record->dump();
            // Written as room left, with bytes capped first, so the unsigned subtraction can't
            // wrap. If 2097100 of the 2097152 bytes are used, a record of 52 bytes fits and one of
            // 53 is refused. The size counted is that of the dumped text that gets stored, not of
            // the text received.
            if (written.size() > battleBytes - std::min(bytes, battleBytes)) {
                error = "the battle's records would pass " + std::to_string(battleBytes) + " bytes";
                return std::nullopt;
            }
            bytes += written.size();
            taken.emplace_back(number, std::move(written));
            // Filled before anything is committed, so a caller should use it only when the call
            // returned a reply.
            if (fresh)
                fresh->push_back(*record);
        } else {
            error = "event " + std::to_string(number) + " does not follow event " + std::to_string(next) +
                    (ended ? " of an ended battle" : "");
            return std::nullopt;
        }
        // Also reached for an end that was stored earlier, which is how a client that lost the
        // reply gets its result again.
        if ((*record)["path"] == endPath)
            end = *record;
    }
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error))
        return std::nullopt;
    for (const auto& [number, written] : taken)
        if (!database_.Run("INSERT INTO records VALUES (?, ?, ?)",
                           {battleId, static_cast<std::int64_t>(number), written}, error))
            return std::nullopt;
    // Has to be worked out before the next line changes ended. It is true just for the batch that
    // moves the battle from open to ended, and so guards the single credit.
    const bool endsNow = !ended && end.has_value();
    ended = ended || end.has_value();
    if (!database_.Run("UPDATE battles SET ended = ?, bytes = ? WHERE id = ?",
                       {std::int64_t{ended ? 1 : 0}, static_cast<std::int64_t>(bytes), battleId}, error))
        return std::nullopt;
    // An empty object means success with no result to report, as opposed to none, which means
    // refusal.
    if (!end)
        return transaction.Commit(error) ? std::optional<Json>(Json::object()) : std::nullopt;
    // The result is worked out once, as the battle ends, and kept: an end sent again is answered with the
    // same result, whatever the player's state is by then.
    std::optional<Json> result;
    if (endsNow) {
        // Read back after the inserts, so kills sent in the same batch as the end are counted.
        std::optional<std::vector<Json>> records = Records(battleId, error);
        if (!records)
            return std::nullopt;
        result = Result(*records, *end, asVip);
        // The credit, the kept result and the ended flag share this transaction. If the credit
        // refuses, the return skips Commit and the client can send the end again.
        if ((credit && !credit(*result, error)) ||
            !database_.Run("INSERT INTO results VALUES (?, ?)", {battleId, result->dump()}, error))
            return std::nullopt;
    } else {
        std::vector<Database::Row> kept;
        if (!database_.Run("SELECT result FROM results WHERE battle = ?", {battleId}, &kept, error))
            return std::nullopt;
        result = kept.empty() ? std::nullopt : ParseObject(TextOf(kept[0][0]));
        if (!result) {
            error = "battle " + std::to_string(battleId) + " ended without a kept result";
            return std::nullopt;
        }
    }
    if (!transaction.Commit(error))
        return std::nullopt;
    return result;
}

// Has no way to report an error: a battle whose records can't be read is listed with an empty
// record list.
std::vector<StoredBattle> BattleStore::Battles() const {
    std::vector<Database::Row> rows;
    std::string error;
    database_.Run("SELECT id, device, start, ended FROM battles ORDER BY id", {}, &rows, error);
    std::vector<StoredBattle> battles;
    for (const Database::Row& row : rows) {
        StoredBattle battle{IntegerOf(row[0]),
                            TextOf(row[1]),
                            ParseObject(TextOf(row[2])).value_or(Json::object()),
                            {},
                            IntegerOf(row[3]) != 0};
        battle.records = Records(battle.battleId, error).value_or(std::vector<Json>());
        battles.push_back(std::move(battle));
    }
    return battles;
}

// Depends on its arguments and income_ alone and writes nothing. Kills and deaths come from the
// stored records, the rest of the figures from the end record.
BattleStore::Json BattleStore::Result(const std::vector<Json>& records, const Json& end, bool asVip) const {
    std::int64_t frags = 0;
    std::int64_t deaths = 0;
    for (const Json& record : records) {
        frags += record.value("path", "") == "/battle/kill" ? 1 : 0;
        deaths += record.value("path", "") == "/battle/death" ? 1 : 0;
    }
    // Falls back to an empty object, so an end without usable stats gives zeros below instead of
    // an exception.
    const Json stats = end.contains("stats") && end["stats"].is_object() ? end["stats"] : Json::object();
    const std::int64_t place = Whole(end, "place");
    // This flag is expected as the integer 1, while isEnoughPlayers must be a JSON boolean; a true
    // sent here reads as 0 and the end counts as not proper.
    const bool proper = Whole(end, "isProperBattleEnd") == 1;
    const bool enough = end.contains("isEnoughPlayers") && end["isEnoughPlayers"].is_boolean() &&
                        end["isEnoughPlayers"].get<bool>();
    Json reply = {
        {"result", {{"place", place}, {"isProperBattleEnd", proper}, {"isEnoughPlayers", enough}}},
        {"stats", Json::object()},
    };
    // These are echoed as the client sent them. The damage limit applies to the income below, so
    // the reply can show more givenDamage than was paid for.
    for (const char* key :
         {"shoots", "shootsSaclos", "shootsIrcm", "hits", "hitsSaclos", "takenHits", "takenHitsSaclos",
          "givenDamage", "givenDamageSaclos", "takenDamage", "takenDamageSaclos"})
        reply["stats"][key] = Whole(stats, key);
    reply["stats"]["frags"] = frags;
    reply["stats"]["deaths"] = deaths;
    reply["stats"]["mileage"] =
        stats.contains("odometer") && stats["odometer"].is_number() ? stats["odometer"].get<double>() : 0.0;

    // Negative damage counts as 0 and 50000 as 20000 under the default limit.
    const auto damage =
        static_cast<double>(std::clamp<std::int64_t>(Whole(stats, "givenDamage"), 0, income_.maxDamage));
    const auto kills = static_cast<double>(frags);
    // With the defaults, 3 kills and 1250 damage give 450 + 625 = 1075 silver and 120 + 125 = 245
    // experience.
    const auto silver = static_cast<std::int64_t>(
        std::floor(kills * income_.silverPerKill + damage * income_.silverPerDamage));
    const auto experience = static_cast<std::int64_t>(
        std::floor(kills * income_.experiencePerKill + damage * income_.experiencePerDamage));
    // Applied to the base after it was rounded down, then rounded down again: 1075 becomes 1612
    // and 245 becomes 367.
    const auto vip = [&](std::int64_t base) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(base) * income_.vipRatio));
    };
    reply["stats"]["silverBase"] = silver;
    reply["stats"]["silverVIP"] = vip(silver);
    reply["stats"]["experienceBase"] = experience;
    reply["stats"]["experienceVIP"] = vip(experience);
    reply["stats"]["gold"] = 0;
    reply["stats"]["fuel"] = 0;
    // Both amounts are always in the reply; this flag decides which of them Silver and Experience
    // pay, and it is kept with the result, so a later change of VIP state doesn't alter a second
    // payment.
    reply["stats"]["isBattleAsVip"] = asVip;
    // Only a battle that ran its time with enough players has places worth an award.
    if (proper && enough && place >= 1 && place <= static_cast<std::int64_t>(income_.placeAwards.size()) &&
        income_.placeAwards[static_cast<std::size_t>(place - 1)] > 0)
        reply["result"]["award"] = {{"currency", "Silver"},
                                    {"value", income_.placeAwards[static_cast<std::size_t>(place - 1)]}};
    return reply;
}

// Expects the shape built by Result, with both "stats" and "result" present, since a const lookup
// of a missing key is undefined. A VIP result of 1612 silver with the 300 award for place 2 pays
// 1912; the award itself is not raised by the VIP ratio.
std::int64_t BattleStore::Silver(const Json& result) {
    const Json& stats = result["stats"];
    std::int64_t silver =
        stats.value(stats.value("isBattleAsVip", false) ? "silverVIP" : "silverBase", std::int64_t{0});
    if (result["result"].contains("award"))
        silver += result["result"]["award"].value("value", std::int64_t{0});
    return silver;
}

// Uses the same flag as Silver but adds no award, because awards are in silver.
std::int64_t BattleStore::Experience(const Json& result) {
    const Json& stats = result["stats"];
    return stats.value(stats.value("isBattleAsVip", false) ? "experienceVIP" : "experienceBase",
                       std::int64_t{0});
}

}  // namespace gameserver
