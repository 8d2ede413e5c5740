#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace gameserver {

// The players the server knows, one per device, kept in one JSON file. Every change replaces the file whole
// (written to a fresh file beside it, flushed to disk, renamed over it and the folder flushed), so a crash
// leaves the old file or the new one, never a mix. A change that cannot be stored is undone in memory too.
class ProfileStore {
public:
    using Json = nlohmann::ordered_json;
    // What a stored file may hold when it is read back: the server's own documents stay far within these.
    static constexpr std::size_t maxFileBytes = 256 * 1024 * 1024;
    static constexpr int maxDepth = 64;

    explicit ProfileStore(std::filesystem::path file);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // A missing file is an empty store; an unreadable one is an error, and the store is then not used.
    bool Load(std::string& error);

    bool Has(const std::string& device) const;
    // Members written over every fresh profile made from now on (a richer or further player for a test or a
    // demonstration); an object, else nothing changes.
    void SetStartMembers(const Json& members);
    // Gives a new device a player with a fresh profile stamped `now` and stores it.
    bool Ensure(const std::string& device, std::int64_t now, std::string& error);
    // The next two and Envelope are for a device passed to Ensure.
    std::int64_t PlayerId(const std::string& device) const;
    // When the profile last changed, on the client's clock (seconds from 1971-01-01 UTC).
    std::int64_t Timestamp(const std::string& device) const;
    // {"data": the profile, "timestamp", "playerId"}.
    Json Envelope(const std::string& device) const;
    // Writes the document's members over the profile, stamps it and stores it.
    bool Take(const std::string& device, const Json& document, std::int64_t timestamp, std::string& error);

private:
    struct Players;

    bool Store(std::string& error) const;

    std::filesystem::path file_;
    std::unique_ptr<Players> players_;
    std::int64_t nextPlayerId_ = 1;
};

}  // namespace gameserver
