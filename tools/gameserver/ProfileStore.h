#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gameserver {

class Database;

// The players the server knows, one row per device in the server's database, so a change writes its own
// player alone; a change that cannot be stored leaves the row as it was.
class ProfileStore {
public:
    using Json = nlohmann::ordered_json;
    // What a profile may hold: each member written as JSON, and the whole profile.
    static constexpr std::size_t maxMemberBytes = 128 * 1024;
    static constexpr std::size_t maxProfileBytes = 512 * 1024;
    static constexpr int maxDepth = 64;
    // What a players file of an earlier server may hold when it is imported.
    static constexpr std::size_t maxFileBytes = 256 * 1024 * 1024;

    explicit ProfileStore(Database& database);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // Makes the store's tables where they are missing.
    bool Prepare(std::string& error);
    // Takes the players of a file an earlier server kept them in, once: a file it has taken is not read
    // again. A missing file is none; an unreadable one is an error, the file is left as it is and nothing
    // is taken. A device already stored keeps its row.
    bool Import(const std::filesystem::path& file, std::string& error);
    // The name under which this store issues its player ids, kept from the first start on: the ids of two
    // stores are alike, their players are not. `fresh` becomes the name of a store that has none yet.
    bool Issuer(std::uint64_t fresh, std::string& issuer, std::string& error);

    bool Has(const std::string& device) const;
    // Members written over every fresh profile made from now on (a richer or further player for a test or a
    // demonstration); an object, else nothing changes.
    void SetStartMembers(const Json& members);
    // Gives a new device a player with a fresh profile stamped `now` and stores it.
    bool Ensure(const std::string& device, std::int64_t now, std::string& error);
    // The next three and Take are for a device passed to Ensure.
    std::int64_t PlayerId(const std::string& device) const;
    // When the profile last changed, on the client's clock (seconds from 1971-01-01 UTC).
    std::int64_t Timestamp(const std::string& device) const;
    // {"data": the profile, "timestamp", "playerId"}.
    Json Envelope(const std::string& device) const;
    // The envelope's "data" alone, without the envelope's copy of it.
    Json Data(const std::string& device) const;
    // The same, read-only and shared with the store's kept parse rather than copied: it stays as it was read
    // whatever is written after.
    std::shared_ptr<const Json> Shared(const std::string& device) const;
    // True when the document's members, laid over the profile, keep it within the bounds; else `reason`.
    bool Fits(const std::string& device, const Json& document, std::string& reason) const;
    // Writes the document's members over the profile, stamps it and stores it; a profile that would pass
    // the bounds is not stored.
    bool Take(const std::string& device, const Json& document, std::int64_t timestamp, std::string& error);
    // Every stored device, in the order of its player id.
    std::vector<std::string> Devices() const;
    // The device of the stored player with that id; none when no stored player has it.
    std::optional<std::string> DeviceOf(std::int64_t playerId) const;

private:
    struct Row;
    struct Kept;
    bool Read(const std::string& device, Row& row) const;
    // The profile stored as `text` for the device, parsed.
    std::shared_ptr<const Json> ParsedOf(const std::string& device, const std::string& text) const;
    bool Insert(const std::string& device, std::int64_t playerId, std::int64_t timestamp, const Json& data,
                std::string& error);

    Database& database_;
    std::unique_ptr<Json> startMembers_;
    std::unique_ptr<Kept> kept_;
};

}  // namespace gameserver
