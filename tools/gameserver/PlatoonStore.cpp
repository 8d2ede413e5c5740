/*
 * Keeps platoons in a database table, each with a creator and a time at which it expires. There is
 * no timer: Add and the listings first delete what has expired by the caller's `now`, so the rows
 * they read next are live ones. Add reports a broken rule through `refusal` and a failed database
 * step through `error`; both come with an empty result.
 */
#include "tools/gameserver/PlatoonStore.h"

#include <algorithm>

#include "tools/gameserver/Database.h"

namespace gameserver {

namespace {

// FromRow reads these columns by position, so the two have to change together. Descending ids put
// the newest platoons first, which decides who stays when a listing is cut short.
constexpr const char* selectLive =
    "SELECT id, creatorId, nickName, mapName, roomLevel, createTime, expirationTime FROM platoons "
    "ORDER BY id DESC";

PlatoonStore::Platoon FromRow(const Database::Row& row) {
    return PlatoonStore::Platoon{IntegerOf(row.at(0)), IntegerOf(row.at(1)), TextOf(row.at(2)), TextOf(row.at(3)),
                                 IntegerOf(row.at(4)), IntegerOf(row.at(5)), IntegerOf(row.at(6))};
}

}  // namespace

// The creator's id and name go into a nested "player" object, apart from the platoon's own "id".
PlatoonStore::Json PlatoonStore::Platoon::ToJson() const {
    return Json{{"id", id},
                {"roomLevel", roomLevel},
                {"mapName", mapName},
                {"createTime", createTime},
                {"expirationTime", expirationTime},
                {"player", Json{{"id", creatorId}, {"nickName", nickName}}}};
}

PlatoonStore::PlatoonStore(Database& database) : database_(database) {}

bool PlatoonStore::Prepare(std::string& error) {
    return database_.Run(
        "CREATE TABLE IF NOT EXISTS platoons (id INTEGER PRIMARY KEY AUTOINCREMENT, creatorId INTEGER NOT NULL, "
        "nickName TEXT NOT NULL, mapName TEXT NOT NULL, roomLevel INTEGER NOT NULL, createTime INTEGER NOT "
        "NULL, expirationTime INTEGER NOT NULL)",
        {}, error);
}

// A platoon is gone from the very second it expires: made at 100 with a lifetime of 60, it is
// still listed at 159 and deleted at 160.
bool PlatoonStore::DropExpired(std::int64_t now, std::string& error) {
    return database_.Run("DELETE FROM platoons WHERE expirationTime <= ?", {now}, error);
}

std::optional<PlatoonStore::Platoon> PlatoonStore::Add(std::int64_t creatorId, const std::string& nickName,
                                                       const std::string& mapName, std::int64_t roomLevel,
                                                       std::int64_t lifetime, std::int64_t now,
                                                       std::string& refusal, std::string& error) {
    // Has to precede the counts, or an expired platoon would keep its creator from opening a new
    // one and take up one of the places.
    if (!DropExpired(now, error))
        return std::nullopt;
    std::vector<Database::Row> rows;
    // The comparison yields 1 or 0 for each row, so the sum is the number of the creator's own
    // platoons and one query gives both counts.
    if (!database_.Run("SELECT COUNT(*), SUM(creatorId = ?) FROM platoons", {creatorId}, &rows, error))
        return std::nullopt;
    const std::int64_t all = rows.empty() ? 0 : IntegerOf(rows.front().at(0));
    const std::int64_t own = rows.empty() ? 0 : IntegerOf(rows.front().at(1));
    if (own > 0) {
        refusal = "player " + std::to_string(creatorId) + " has a platoon already";
        return std::nullopt;
    }
    if (all >= maxLivePlatoons) {
        refusal = "there are " + std::to_string(maxLivePlatoons) + " platoons already";
        return std::nullopt;
    }
    // With a lifetime of 0 the expiry would equal the creation time, and the next call at the same
    // `now` would delete the platoon.
    if (lifetime < 1) {
        refusal = "platoons have no lifetime";
        return std::nullopt;
    }
    // The id stays 0 until the insert returns the one the database assigned.
    Platoon platoon{0, creatorId, nickName, mapName, roomLevel, now, now + lifetime};
    // The vector still holds the row of counts, which must not be taken for the new id.
    rows.clear();
    if (!database_.Run("INSERT INTO platoons (creatorId, nickName, mapName, roomLevel, createTime, "
                       "expirationTime) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                       {creatorId, nickName, mapName, roomLevel, platoon.createTime, platoon.expirationTime},
                       &rows, error))
        return std::nullopt;
    if (rows.empty()) {
        error = "the platoon got no id";
        return std::nullopt;
    }
    platoon.id = IntegerOf(rows.front().at(0));
    return platoon;
}

std::optional<std::vector<PlatoonStore::Platoon>> PlatoonStore::Live(std::int64_t now, std::string& error) {
    return LiveOf({}, now, error);
}

// No creators named lists every live platoon.
std::optional<std::vector<PlatoonStore::Platoon>> PlatoonStore::LiveOf(const std::vector<std::int64_t>& creators,
                                                                       std::int64_t now, std::string& error) {
    if (!DropExpired(now, error))
        return std::nullopt;
    std::vector<Database::Row> rows;
    if (!database_.Run(selectLive, {}, &rows, error))
        return std::nullopt;
    std::vector<Platoon> platoons;
    for (const Database::Row& row : rows) {
        Platoon platoon = FromRow(row);
        // Creators are filtered here rather than in the query, and before the limit is tested, so
        // platoons of others do not use up places in the list.
        if (!creators.empty() &&
            std::find(creators.begin(), creators.end(), platoon.creatorId) == creators.end())
            continue;
        platoons.push_back(std::move(platoon));
        if (platoons.size() >= maxListed)
            break;
    }
    return platoons;
}

}  // namespace gameserver
