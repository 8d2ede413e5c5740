#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace gameserver {

// Registered addresses and the devices paid for rating the game, kept in one JSON file beside the profiles
// and replaced whole on every change, so a restarted server neither forgets an account nor pays a rating
// twice. A change that cannot be stored is undone in memory too.
class AccountStore {
public:
    struct Account {
        std::string device;
        // The one mailed to the address.
        std::string password;
    };

    // What a stored file may hold; anything beyond is a file the server did not write.
    static constexpr std::size_t maxFileBytes = 64 * 1024 * 1024;
    static constexpr std::size_t maxEntries = 200000;
    static constexpr std::size_t maxTextBytes = 254;

    explicit AccountStore(std::filesystem::path file);

    // A missing file is an empty store; a bad one is an error, the store then keeps nothing and is not used.
    bool Load(std::string& error);

    const Account* Find(const std::string& email) const;
    bool Add(const std::string& email, Account account, std::string& error);
    bool Rated(const std::string& device) const;
    bool MarkRated(const std::string& device, std::string& error);
    // Undoes MarkRated when the award it stood for could not be paid.
    bool UnmarkRated(const std::string& device, std::string& error);

private:
    bool Store(std::string& error) const;

    std::filesystem::path file_;
    std::map<std::string, Account> accounts_;
    std::set<std::string> rated_;
};

}  // namespace gameserver
