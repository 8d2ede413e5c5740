#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace gameserver {

class Database;

// Registered addresses and the devices paid for rating the game, kept in the server's database beside the
// players, so a restarted server neither forgets an account nor pays a rating twice. A change that cannot
// be stored is not kept.
class AccountStore {
public:
    struct Account {
        std::string device;
        // The hash of the one mailed to the address; the password itself is never stored.
        std::string passwordHash;
    };

    // What an accounts file of an earlier server may hold; anything beyond is a file the server did not
    // write.
    static constexpr std::size_t maxFileBytes = 64 * 1024 * 1024;
    static constexpr std::size_t maxEntries = 200000;
    static constexpr std::size_t maxTextBytes = 254;

    explicit AccountStore(Database& database) : database_(database) {}

    bool Prepare(std::string& error);
    // Takes the accounts of a file an earlier server kept them in, once. A missing file is none; a bad one
    // is an error, the file is left as it is and nothing is taken. An address already stored keeps its
    // account. The file's passwords are kept as hashes.
    bool Import(const std::filesystem::path& file, std::string& error);

    std::optional<Account> Find(const std::string& email) const;
    // Keeps the account with the hash of its password.
    bool Add(const std::string& email, const std::string& device, const std::string& password,
             std::string& error);
    bool Rated(const std::string& device) const;
    bool MarkRated(const std::string& device, std::string& error);
    // Whether a social action of the player's was paid for already.
    bool SocialActionRewarded(const std::string& device, const std::string& action) const;
    bool MarkSocialActionRewarded(const std::string& device, const std::string& action, std::string& error);
    // The player a network's user is linked to; none while the user is linked to none.
    std::optional<std::string> LinkedDevice(const std::string& network, const std::string& uid) const;
    // Links the user to the player; a user linked already keeps the player it has.
    bool LinkSocial(const std::string& network, const std::string& uid, const std::string& device,
                    std::string& error);

private:
    Database& database_;
};

}  // namespace gameserver
