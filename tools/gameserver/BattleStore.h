#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameserver {

// A battle a client registered, with the records it reported, in the order of their numbers.
struct StoredBattle {
    std::int64_t battleId = 0;
    // The "json" document of its start.
    nlohmann::ordered_json start;
    std::vector<nlohmann::ordered_json> records;
    bool ended = false;
};

// The battles of the server's players: registration and the record batches, each batch taken whole or not
// at all. Not locked; the server holds its own lock around it.
class BattleStore {
public:
    using Json = nlohmann::ordered_json;
    static constexpr std::size_t battlesKept = 256;
    static constexpr std::size_t recordsPerBattle = 4096;
    static constexpr std::size_t recordsPerBatch = 512;
    static constexpr std::size_t recordBytes = 64 * 1024;

    // Registers a battle from its start document (a JSON object); its id, or none with `error`.
    std::optional<std::int64_t> Start(const std::string& document, std::string& error);
    // Takes a batch of record texts for the battle. Each record's "eventId" must continue the battle's
    // numbers from 0 without a gap; a record sent again with the same text is taken as already stored. The
    // reply's fields beyond the status, with the battle's result when the batch holds its end; none, with
    // `error` and nothing stored, when any record is refused.
    std::optional<Json> Events(std::int64_t battleId, const std::vector<std::string>& texts,
                               std::string& error);
    std::vector<StoredBattle> Battles() const { return battles_; }

private:
    static Json Result(const StoredBattle& battle, const Json& end);

    std::vector<StoredBattle> battles_;
    std::int64_t nextId_ = 1;
};

}  // namespace gameserver
