#pragma once

#include <cstddef>
#include <string>

namespace gameserver {

class Database;

// What the players made from one address may hold between them, so that one client making many players
// fills its own share rather than the store: beyond `battles` their battles lose the oldest, and once their
// profiles hold `profileBytes` between them, their saves are refused. A café or a carrier's address holds
// many honest players far within both.
struct AddressShare {
    std::size_t battles = 48;
    std::size_t profileBytes = 64 * 1024 * 1024;
};

class AddressShares {
public:
    AddressShares(Database& database, AddressShare share) : database_(database), share_(share) {}

    bool Prepare(std::string& error);
    // The address that made the device's player.
    bool Record(const std::string& device, const std::string& address, std::string& error);
    // Drops the oldest battles of the players of the device's address beyond their share.
    bool ShedBattles(const std::string& device, std::string& error);
    // Whether the profiles of the players of the device's address are within their share; else `reason`.
    bool ProfilesFit(const std::string& device, std::string& reason);

private:
    Database& database_;
    AddressShare share_;
};

}  // namespace gameserver
