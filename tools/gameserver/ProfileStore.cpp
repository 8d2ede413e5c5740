/*
 * Keeps each player as one row whose profile is JSON text, and rewrites that text whole when a
 * member changes. Prepare comes first, as the other queries need its table; Import, Issuer and
 * Ensure also use a `meta` table, which Prepare does not make. Lookups fetch the row through Read
 * and, where they need the profile, its tree through ParsedOf, which saves parsing unchanged text
 * again. Import and Ensure each add players and move the next player id on within one transaction,
 * so rows and counter stay in step.
 */
#include "tools/gameserver/ProfileStore.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonTreeBuilder.h"
#include "tools/gameserver/CamoShop.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/ShopRules.h"
#include "tools/gameserver/StoredFile.h"

namespace gameserver {
namespace {

using Json = ProfileStore::Json;

// Names of rows in the meta table: the next player id to give out, and the number the issuer's
// name is spelled from.
constexpr const char* nextPlayerIdKey = "nextPlayerId";
constexpr const char* issuerKey = "issuer";

// What the client needs to start a new player: every value its profile load requires.
Json FreshProfile(std::int64_t playerId, std::int64_t now) {
    return Json{
        {"Gold", 0},
        {"Silver", 5000},
        {"NickName", "Player" + std::to_string(playerId)},
        {"Experience", 0},
        {"Fuel", 10},
        {"MaxFuel", 10},
        {"LastVisit", now},
        {"Tanks", Json{{"1", Json::object()}}},
        {"CurrentTank", 1},
        {"DoubleExpTanks", Json::array({1})},
        {"LaunchesCount", 0},
        {"EULA", false},
    };
}

// The depth is checked on the text, before a parser has to descend into it. Text that is nested
// too deeply or is not an object reads as an empty profile.
Json Parsed(const std::string& text) {
    if (!NestingWithin(text, ProfileStore::maxDepth))
        return Json::object();
    Json parsed = engine::ParseTree(text);
    return parsed.is_object() ? parsed : Json::object();
}

// Invalid UTF-8 is replaced instead of making dump throw. The bounds are measured on this same
// compact form, so they hold for the text that is stored.
std::string Written(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only the document's own members are measured, not those already stored. Key and value share the
// bound of 131,072 bytes: under the key "Tanks" the written value may take 131,067.
bool MembersFit(const Json& document, std::string& reason) {
    if (!document.is_object()) {
        reason = "the document is not an object";
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (key.size() + Written(value).size() > ProfileStore::maxMemberBytes) {
            reason = "a member is larger than " + std::to_string(ProfileStore::maxMemberBytes) + " bytes";
            return false;
        }
    }
    return true;
}

// The profile with the document's members written over it, as text, while it keeps within its bound.
std::optional<std::string> WrittenOver(Json data, const Json& document, std::string& reason) {
    // A member is replaced whole, not merged, and members the document does not name stay. `data`
    // is a copy, so the tree kept for other readers is not touched.
    for (const auto& [key, value] : document.items())
        data[key] = value;
    std::string text = Written(data);
    if (text.size() > ProfileStore::maxProfileBytes) {
        reason =
            "the profile would be larger than " + std::to_string(ProfileStore::maxProfileBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

}  // namespace

struct ProfileStore::Row {
    std::int64_t playerId = 0;
    std::int64_t timestamp = 0;
    std::string data;
};

// The profiles last parsed, by device, each with the text it came from: a request reads its player's
// profile several times over (its envelope, the bounds of a write, the write), and the text changes only
// with a write. Requests come on the server's worker threads.
struct ProfileStore::Kept {
    static constexpr std::size_t maxDevices = 64;
    // Guards the map alone. The trees are const and shared, so a reader may go on using one after
    // its entry is replaced or dropped.
    std::mutex lock;
    std::unordered_map<std::string, std::pair<std::string, std::shared_ptr<const Json>>> profiles;
};

ProfileStore::ProfileStore(Database& database)
    : database_(database),
      startMembers_(std::make_unique<Json>(Json::object())),
      kept_(std::make_unique<Kept>()) {}

// Defined here because unique_ptr needs the complete Kept to delete it, and the header only
// declares that type.
ProfileStore::~ProfileStore() = default;

bool ProfileStore::Prepare(std::string& error) {
    return database_.Run(
        "CREATE TABLE IF NOT EXISTS players (device TEXT PRIMARY KEY, playerId INTEGER NOT "
        "NULL UNIQUE, timestamp INTEGER NOT NULL, data TEXT NOT NULL)",
        {}, error);
}

bool ProfileStore::Import(const std::filesystem::path& file, std::string& error) {
    bool imported = false;
    if (!database_.WasImported(file, imported, error))
        return false;
    if (imported)
        return true;
    std::optional<std::string> text;
    if (!ReadStoredFile(file, maxFileBytes, maxDepth, text, error))
        return false;
    // A missing file is not marked as imported, so one that appears later is still taken.
    if (!text)
        return true;
    // Every failure below returns before Commit, so a file that turns out bad half way leaves none
    // of its players behind.
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error))
        return false;
    std::int64_t nextPlayerId = 1;
    try {
        const Json stored = Json::parse(*text);
        for (const auto& [device, record] : stored.at("devices").items()) {
            const Json& data = record.at("data");
            if (!data.is_object()) {
                error = file.string() + ": the profile of " + device + " is not an object";
                return false;
            }
            const auto playerId = record.at("playerId").get<std::int64_t>();
            const auto timestamp = record.at("timestamp").get<std::int64_t>();
            // A stored device keeps its row. OR IGNORE also passes over a record whose player id
            // another device already holds, as that column is UNIQUE, instead of failing the whole
            // import.
            if (!Has(device) && !database_.Run("INSERT OR IGNORE INTO players VALUES (?, ?, ?, ?)",
                                               {device, playerId, timestamp, Written(data)}, error))
                return false;
            // The counter must end above every id in the file, whatever the file says itself: ids
            // 3 and 7 with a "nextPlayerId" of 5 give 8.
            nextPlayerId = std::max(nextPlayerId, playerId + 1);
        }
        nextPlayerId = std::max(nextPlayerId, stored.at("nextPlayerId").get<std::int64_t>());
    } catch (const Json::exception& e) {
        error = file.string() + " is not a profile store: " + e.what();
        return false;
    }
    // The counter only ever rises: 8 from the file over a stored 12 leaves 12. The mark is set in
    // the same transaction, so the players and the note that they were taken are stored together.
    return database_.Run(
               "INSERT INTO meta VALUES (?, max(?, coalesce((SELECT value FROM meta WHERE name = ?), "
               "1))) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
               {std::string(nextPlayerIdKey), nextPlayerId, std::string(nextPlayerIdKey)}, error) &&
           database_.MarkImported(file, error) && transaction.Commit(error);
}

bool ProfileStore::Issuer(std::uint64_t fresh, std::string& issuer, std::string& error) {
    // The meta table keeps signed 64-bit numbers.
    const auto candidate = static_cast<std::int64_t>(fresh >> 1);
    // After an insert the number is read back, so the name comes from what the table holds and not
    // from `fresh`.
    std::vector<Database::Row> rows;
    const auto read = [&] {
        return database_.Run("SELECT value FROM meta WHERE name = ?", {std::string(issuerKey)}, &rows, error);
    };
    // A store that has its issuer is only read: it may be one that takes no writes.
    if (!read() || (rows.empty() && (!database_.Run("INSERT INTO meta VALUES (?, ?)",
                                                    {std::string(issuerKey), candidate}, error) ||
                                     !read())))
        return false;
    if (rows.empty()) {
        error = "the store keeps no issuer";
        return false;
    }
    static constexpr char hex[] = "0123456789abcdef";
    // Sixteen hex digits are filled from the last to the first, four bits each, with zeros in
    // front. A `fresh` of 0x54 is halved to 0x2A and gives "000000000000002a".
    auto bits = static_cast<std::uint64_t>(IntegerOf(rows[0][0]));
    issuer.assign(16, '0');
    for (auto digit = issuer.rbegin(); digit != issuer.rend(); ++digit, bits >>= 4)
        *digit = hex[bits & 0x0F];
    return true;
}

// An unknown device and a failed query both give false, and the query's error text is dropped;
// callers cannot tell the two apart.
bool ProfileStore::Read(const std::string& device, Row& row) const {
    std::vector<Database::Row> rows;
    std::string error;
    if (!database_.Run("SELECT playerId, timestamp, data FROM players WHERE device = ?", {device}, &rows,
                       error) ||
        rows.empty())
        return false;
    row = Row{IntegerOf(rows[0][0]), IntegerOf(rows[0][1]), TextOf(rows[0][2])};
    return true;
}

std::shared_ptr<const Json> ProfileStore::ParsedOf(const std::string& device, const std::string& text) const {
    {
        // A kept tree counts only if its text equals the row's text, so Take need not clear
        // anything: after a write the texts differ and the profile is parsed anew.
        const std::lock_guard guard(kept_->lock);
        const auto found = kept_->profiles.find(device);
        if (found != kept_->profiles.end() && found->second.first == text)
            return found->second.second;
    }
    // Parsed without the lock, so one large profile does not hold up other threads. Two threads
    // may parse the same text at once; the later result simply replaces the earlier.
    auto parsed = std::make_shared<const Json>(Parsed(text));
    const std::lock_guard guard(kept_->lock);
    // When 64 devices are kept and another one comes, all are dropped at once. This costs a new
    // parse each, while trees already handed out live on.
    if (kept_->profiles.size() >= Kept::maxDevices && !kept_->profiles.contains(device))
        kept_->profiles.clear();
    kept_->profiles.insert_or_assign(device, std::make_pair(text, parsed));
    return parsed;
}

bool ProfileStore::Has(const std::string& device) const {
    Row row;
    return Read(device, row);
}

// Replaces the earlier start members as a whole; the two sets are not combined.
void ProfileStore::SetStartMembers(const Json& members) {
    if (members.is_object())
        *startMembers_ = members;
}

// A plain INSERT, so a device or player id that is already stored is an error here.
bool ProfileStore::Insert(const std::string& device, std::int64_t playerId, std::int64_t timestamp,
                          const Json& data, std::string& error) {
    return database_.Run("INSERT INTO players VALUES (?, ?, ?, ?)",
                         {device, playerId, timestamp, Written(data)}, error);
}

bool ProfileStore::Ensure(const std::string& device, std::int64_t now, std::string& error) {
    if (Has(device))
        return true;
    Database::Transaction transaction(database_);
    std::vector<Database::Row> next;
    // The new id is the greater of the counter and one above the highest stored id: a counter of 5
    // with a highest id of 9 gives 10. An empty store gives 1.
    if (!transaction.Begun(error) ||
        !database_.Run("SELECT max(coalesce((SELECT value FROM meta WHERE name = ?), 1), "
                       "coalesce((SELECT max(playerId) + 1 FROM players), 1))",
                       {std::string(nextPlayerIdKey)}, &next, error))
        return false;
    const std::int64_t playerId = IntegerOf(next.at(0).at(0));
    Json profile = FreshProfile(playerId, now);
    for (const auto& [key, value] : startMembers_->items())
        profile[key] = value;
    // Comes after the start members are laid in, because they may bring vehicles with rentals of
    // their own.
    camo_shop::DateStartRentals(profile, now);
    // A player starts with the levels of its start members; only the levels it reaches are awarded.
    if (!profile.contains("LastLevelUpAward"))
        profile["LastLevelUpAward"] = shop::Level(profile);
    // The chain stops at the first failure, before Commit, so no player is stored without the
    // counter moving past its id.
    return Insert(device, playerId, now, profile, error) &&
           database_.Run(
               "INSERT INTO meta VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
               {std::string(nextPlayerIdKey), playerId + 1}, error) &&
           transaction.Commit(error);
}

// 0 stands for no player; the ids Ensure gives out start at 1.
std::int64_t ProfileStore::PlayerId(const std::string& device) const {
    Row row;
    return Read(device, row) ? row.playerId : 0;
}

std::int64_t ProfileStore::Timestamp(const std::string& device) const {
    Row row;
    return Read(device, row) ? row.timestamp : 0;
}

Json ProfileStore::Envelope(const std::string& device) const {
    Row row;
    if (!Read(device, row))
        return Json{{"data", Json::object()}, {"timestamp", 0}, {"playerId", 0}};
    // Moved in: a list of members would copy the whole profile again.
    Json envelope = Json::object();
    envelope["data"] = *ParsedOf(device, row.data);
    envelope["timestamp"] = row.timestamp;
    envelope["playerId"] = row.playerId;
    return envelope;
}

Json ProfileStore::Data(const std::string& device) const {
    Row row;
    return Read(device, row) ? *ParsedOf(device, row.data) : Json::object();
}

// Never a null pointer: a device that cannot be read gives an empty object.
std::shared_ptr<const Json> ProfileStore::Shared(const std::string& device) const {
    Row row;
    return Read(device, row) ? ParsedOf(device, row.data) : std::make_shared<const Json>(Json::object());
}

// Makes the checks of Take without storing. For an unknown device the document is measured over an
// empty profile, whereas Take refuses it.
bool ProfileStore::Fits(const std::string& device, const Json& document, std::string& reason) const {
    return MembersFit(document, reason) && WrittenOver(Data(device), document, reason);
}

bool ProfileStore::Take(const std::string& device, const Json& document, std::int64_t timestamp,
                        std::string& error) {
    Row row;
    if (!Read(device, row)) {
        error = "no player of the device";
        return false;
    }
    // The profile checked is the one written: it is read, laid over and written out once.
    if (!MembersFit(document, error))
        return false;
    std::optional<std::string> text = WrittenOver(*ParsedOf(device, row.data), document, error);
    // Text and timestamp change in one statement, so a reader does not see one without the other.
    return text && database_.Run("UPDATE players SET timestamp = ?, data = ? WHERE device = ?",
                                 {timestamp, std::move(*text), device}, error);
}

std::vector<std::string> ProfileStore::Devices() const {
    std::vector<Database::Row> rows;
    std::string error;
    // A query error is not reported; the caller gets the devices that were read, perhaps none.
    database_.Run("SELECT device FROM players ORDER BY playerId", {}, &rows, error);
    std::vector<std::string> devices;
    for (const Database::Row& row : rows)
        devices.push_back(TextOf(row[0]));
    return devices;
}

std::optional<std::string> ProfileStore::DeviceOf(std::int64_t playerId) const {
    std::vector<Database::Row> rows;
    std::string error;
    // playerId is UNIQUE, so at most one row can match. A failed query also answers with none.
    if (!database_.Run("SELECT device FROM players WHERE playerId = ?", {playerId}, &rows, error) ||
        rows.empty())
        return std::nullopt;
    return TextOf(rows.front().at(0));
}

}  // namespace gameserver
