#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// What a battle earns its player, from the server's options ("BattleIncome"). Kills are counted from the
// records the server took; the damage is the client's word, so it counts only up to `maxDamage`.
struct BattleIncome {
    double silverPerKill = 150;
    double silverPerDamage = 0.5;
    double experiencePerKill = 40;
    double experiencePerDamage = 0.1;
    // A player with a VIP status earns this much more silver and experience.
    double vipRatio = 1.5;
    // The silver award of places 1, 2, ... of a battle that ran its full time.
    std::vector<std::int64_t> placeAwards{500, 300, 150};
    std::int64_t maxDamage = 20000;

    // The options' "BattleIncome" object over these defaults; a member of the wrong kind keeps its
    // default.
    static BattleIncome From(const nlohmann::ordered_json& options);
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

    // Credits the battle's income to its player, inside the change that ends the battle, so a battle is
    // paid once and a failed credit leaves the battle open; false, with the error, refuses the end.
    using Credit = std::function<bool(const Json& result, std::string& error)>;

    explicit BattleStore(Database& database) : database_(database) {}
    void SetIncome(BattleIncome income) { income_ = std::move(income); }

    bool Prepare(std::string& error);
    // Registers a battle of the device from its start document (a JSON object); its id, or none with
    // `error`.
    std::optional<std::int64_t> Start(const std::string& device, const std::string& document,
                                      std::string& error);
    // Takes a batch of record texts for the device's battle. Each record's "eventId" must continue the
    // battle's numbers from 0 without a gap; a record sent again with the same text is taken as already
    // stored. The reply's fields beyond the status, with the battle's result when the batch holds its end;
    // none, with `error` and nothing stored, when any record is refused or the battle is not the device's.
    // The result's income follows the player's VIP state `asVip`; `credit` runs when this batch ends the
    // battle. `fresh`, when given, receives the records stored by this batch (not those sent again).
    std::optional<Json> Events(const std::string& device, std::int64_t battleId,
                               const std::vector<std::string>& texts, std::string& error, bool asVip = false,
                               const Credit& credit = {}, std::vector<Json>* fresh = nullptr);
    // Pays the device's latest battle once more, when it has ended and was not paid so before: `credit`
    // stores the payment inside the change that marks the battle, so the same battle is never paid twice
    // and a failed credit marks nothing. The battle's id, or none with `error`.
    std::optional<std::int64_t> PayAgain(const std::string& device, const Credit& credit, std::string& error);
    // What a result pays its player: the income of the player's state and the award.
    static std::int64_t Silver(const Json& result);
    static std::int64_t Experience(const Json& result);
    // Every stored battle, oldest first.
    std::vector<StoredBattle> Battles() const;

private:
    Json Result(const std::vector<Json>& records, const Json& end, bool asVip) const;
    std::optional<std::vector<Json>> Records(std::int64_t battleId, std::string& error) const;

    Database& database_;
    BattleIncome income_;
};

}  // namespace gameserver
