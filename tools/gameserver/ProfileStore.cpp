#include "tools/gameserver/ProfileStore.h"

#include "tools/gameserver/DurableFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace gameserver {
namespace {

using Json = ProfileStore::Json;

struct Player {
    std::int64_t playerId = 0;
    std::int64_t timestamp = 0;
    Json data;
};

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

}  // namespace

struct ProfileStore::Players {
    std::map<std::string, Player> byDevice;
    Json startMembers = Json::object();
};

ProfileStore::ProfileStore(std::filesystem::path file)
    : file_(std::move(file)), players_(std::make_unique<Players>()) {}

ProfileStore::~ProfileStore() = default;

bool ProfileStore::Load(std::string& error) {
    std::optional<std::string> text;
    if (!ReadStoredFile(file_, maxFileBytes, maxDepth, text, error))
        return false;
    if (!text)
        return true;
    try {
        Json stored = Json::parse(*text);
        Players loaded;
        for (const auto& [device, record] : stored.at("devices").items()) {
            const Json& data = record.at("data");
            if (!data.is_object()) {
                error = file_.string() + ": the profile of " + device + " is not an object";
                return false;
            }
            loaded.byDevice[device] = Player{record.at("playerId").get<std::int64_t>(),
                                             record.at("timestamp").get<std::int64_t>(), data};
        }
        nextPlayerId_ = stored.at("nextPlayerId").get<std::int64_t>();
        *players_ = std::move(loaded);
    } catch (const Json::exception& e) {
        error = file_.string() + " is not a profile store: " + e.what();
        return false;
    }
    return true;
}

bool ProfileStore::Has(const std::string& device) const {
    return players_->byDevice.contains(device);
}

void ProfileStore::SetStartMembers(const Json& members) {
    if (members.is_object())
        players_->startMembers = members;
}

bool ProfileStore::Ensure(const std::string& device, std::int64_t now, std::string& error) {
    if (players_->byDevice.contains(device))
        return true;
    const std::int64_t playerId = nextPlayerId_++;
    Json profile = FreshProfile(playerId, now);
    for (const auto& [key, value] : players_->startMembers.items())
        profile[key] = value;
    players_->byDevice[device] = Player{playerId, now, std::move(profile)};
    if (Store(error))
        return true;
    players_->byDevice.erase(device);
    --nextPlayerId_;
    return false;
}

std::int64_t ProfileStore::PlayerId(const std::string& device) const {
    return players_->byDevice.at(device).playerId;
}

std::int64_t ProfileStore::Timestamp(const std::string& device) const {
    return players_->byDevice.at(device).timestamp;
}

Json ProfileStore::Envelope(const std::string& device) const {
    const Player& player = players_->byDevice.at(device);
    return Json{{"data", player.data}, {"timestamp", player.timestamp}, {"playerId", player.playerId}};
}

bool ProfileStore::Take(const std::string& device, const Json& document, std::int64_t timestamp,
                        std::string& error) {
    Player& player = players_->byDevice.at(device);
    Player before = player;
    for (const auto& [key, value] : document.items())
        player.data[key] = value;
    player.timestamp = timestamp;
    if (Store(error))
        return true;
    player = std::move(before);
    return false;
}

bool ProfileStore::Store(std::string& error) const {
    std::string text;
    try {
        Json devices = Json::object();
        for (const auto& [device, player] : players_->byDevice) {
            devices[device] =
                Json{{"playerId", player.playerId}, {"timestamp", player.timestamp}, {"data", player.data}};
        }
        text = Json{{"nextPlayerId", nextPlayerId_}, {"devices", std::move(devices)}}.dump(2);
    } catch (const Json::exception& e) {
        error = std::string("cannot write the players as JSON: ") + e.what();
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(file_.parent_path(), failure);
    return ReplaceDurably(file_, text, error);
}

}  // namespace gameserver
