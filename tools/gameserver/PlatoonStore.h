#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The platoons players set up: one live platoon per creator, each for the options' lifetime; an expired one
// is dropped before anything is read or added.
namespace gameserver {

class Database;

class PlatoonStore {
public:
    using Json = nlohmann::ordered_json;

    // Bounds on what the tables and one answer may hold, whatever clients ask.
    static constexpr std::int64_t maxLivePlatoons = 500;
    static constexpr std::size_t maxListed = 50;

    struct Platoon {
        std::int64_t id = 0;
        std::int64_t creatorId = 0;
        std::string nickName;
        std::string mapName;
        std::int64_t roomLevel = 0;
        std::int64_t createTime = 0;
        std::int64_t expirationTime = 0;

        Json ToJson() const;
    };

    explicit PlatoonStore(Database& database);

    bool Prepare(std::string& error);

    // Stores a platoon of `creatorId` on the map until `now` + `lifetime`. False with `refusal` when the creator
    // has a live one or the table is full, with `error` when the store fails; nothing is stored then.
    std::optional<Platoon> Add(std::int64_t creatorId, const std::string& nickName, const std::string& mapName,
                               std::int64_t roomLevel, std::int64_t lifetime, std::int64_t now,
                               std::string& refusal, std::string& error);
    // The live platoons, newest first, at most `maxListed`.
    std::optional<std::vector<Platoon>> Live(std::int64_t now, std::string& error);
    // The live platoons whose creator is one of `creators`, newest first.
    std::optional<std::vector<Platoon>> LiveOf(const std::vector<std::int64_t>& creators, std::int64_t now,
                                               std::string& error);

private:
    bool DropExpired(std::int64_t now, std::string& error);

    Database& database_;
};

}  // namespace gameserver
