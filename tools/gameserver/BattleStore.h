#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameserver {

class Database;

// A battle a client registered, with the records it reported, in the order of their numbers.
struct StoredBattle {
    std::int64_t battleId = 0;
    // The device that started it.
    std::string device;
    // The "json" document of its start.
    nlohmann::ordered_json start;
    std::vector<nlohmann::ordered_json> records;
    bool ended = false;
};

// The battles of the server's players in the server's database: registration and the record batches, each
// batch taken whole or not at all. A battle belongs to the device that started it: only that device adds
// its records and ends it, and a device that starts more than its share of battles loses its own oldest.
class BattleStore {
public:
    using Json = nlohmann::ordered_json;
    static constexpr std::size_t battlesPerPlayer = 16;
    static constexpr std::size_t startBytes = 64 * 1024;
    static constexpr std::size_t recordsPerBattle = 4096;
    static constexpr std::size_t recordsPerBatch = 512;
    static constexpr std::size_t recordBytes = 64 * 1024;
    // All the records of one battle.
    static constexpr std::size_t battleBytes = 2 * 1024 * 1024;

    explicit BattleStore(Database& database) : database_(database) {}

    bool Prepare(std::string& error);
    // Registers a battle of the device from its start document (a JSON object); its id, or none with
    // `error`.
    std::optional<std::int64_t> Start(const std::string& device, const std::string& document,
                                      std::string& error);
    // Takes a batch of record texts for the device's battle. Each record's "eventId" must continue the
    // battle's numbers from 0 without a gap; a record sent again with the same text is taken as already
    // stored. The reply's fields beyond the status, with the battle's result when the batch holds its end;
    // none, with `error` and nothing stored, when any record is refused or the battle is not the device's.
    std::optional<Json> Events(const std::string& device, std::int64_t battleId,
                               const std::vector<std::string>& texts, std::string& error);
    // Every stored battle, oldest first.
    std::vector<StoredBattle> Battles() const;

private:
    static Json Result(const std::vector<Json>& records, const Json& end);
    std::optional<std::vector<Json>> Records(std::int64_t battleId, std::string& error) const;

    Database& database_;
};

}  // namespace gameserver
