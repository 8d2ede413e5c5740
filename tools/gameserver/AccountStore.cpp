/*
 * Keeps accounts, rating marks, rewarded social actions and social links in four tables of the
 * shared database. Prepare creates the tables, so it has to succeed before anything else is
 * called. Import moves an older accounts file into them in one transaction. Changes return false
 * with an error text, while the const lookups have no way to report one and answer a failed query
 * like an absent row.
 */
#include "tools/gameserver/AccountStore.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gameserver/Database.h"
#include "tools/gameserver/Signature.h"
#include "tools/gameserver/StoredFile.h"

namespace gameserver {
namespace {

using Json = nlohmann::ordered_json;

// Printable ASCII of a bounded length, as the server takes addresses, devices and passwords.
bool IsText(const Json& value) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    // A byte above 0x7E fails whether char is signed or not: as a negative value it misses the
    // lower bound, otherwise the upper one. Spaces pass.
    return !text.empty() && text.size() <= AccountStore::maxTextBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

// Runs at each start, hence IF NOT EXISTS; the chain stops at the first failure and keeps its
// error. The primary keys are what the INSERT OR IGNORE statements below rely on to drop
// duplicates.
bool AccountStore::Prepare(std::string& error) {
    return database_.Run(
               "CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, device TEXT NOT NULL, "
               "passwordHash TEXT NOT NULL)",
               {}, error) &&
           database_.Run("CREATE TABLE IF NOT EXISTS rated (device TEXT PRIMARY KEY)", {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS socialActivity (device TEXT NOT NULL, action TEXT NOT NULL, "
               "PRIMARY KEY (device, action))",
               {}, error) &&
           database_.Run(
               "CREATE TABLE IF NOT EXISTS socialLinks (network TEXT NOT NULL, uid TEXT NOT NULL, "
               "device TEXT NOT NULL, PRIMARY KEY (network, uid))",
               {}, error);
}

// Checks the whole file before the first row is written, so a bad entry at its end is refused
// before any entry is taken.
bool AccountStore::Import(const std::filesystem::path& file, std::string& error) {
    bool imported = false;
    if (!database_.WasImported(file, imported, error))
        return false;
    if (imported)
        return true;
    const auto refuse = [&](const std::string& why) {
        error = file.string() + " is not an account store: " + why;
        return false;
    };
    // The expected shape is three levels deep: the root object, "accounts" or "rated", and one
    // account's record.
    std::optional<std::string> text;
    // The store is flat: anything nested deeper was not written by the server.
    if (!ReadStoredFile(file, maxFileBytes, 3, text, error))
        return false;
    // A missing file is not marked as imported, so one that appears later is still taken.
    if (!text)
        return true;
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and is
    // refused by the next check.
    const Json stored = Json::parse(*text, nullptr, false);
    if (!stored.is_object() || !stored.contains("accounts") || !stored["accounts"].is_object() ||
        !stored.contains("rated") || !stored["rated"].is_array())
        return refuse("not an object with \"accounts\" and \"rated\"");
    if (stored["accounts"].size() > maxEntries || stored["rated"].size() > maxEntries)
        return refuse("more than " + std::to_string(maxEntries) + " entries");
    // is_object comes before value(), which throws on anything else. A missing field becomes null,
    // which IsText refuses.
    for (const auto& [email, record] : stored["accounts"].items())
        if (!IsText(email) || !record.is_object() || !IsText(record.value("device", Json())) ||
            !IsText(record.value("password", Json())))
            return refuse("a bad account");
    for (const Json& device : stored["rated"])
        if (!IsText(device))
            return refuse("a bad rated device");

    // All rows and the import mark belong to this one transaction; each early return below leaves
    // it without a Commit.
    Database::Transaction transaction(database_);
    if (!transaction.Begun(error))
        return false;
    for (const auto& [email, record] : stored["accounts"].items())
        if (!database_.Run(
                "INSERT OR IGNORE INTO accounts VALUES (?, ?, ?)",
                {email, record["device"].get<std::string>(),
                 PasswordHash(record["password"].get<std::string>())},
                error))
            return false;
    for (const Json& device : stored["rated"])
        if (!database_.Run("INSERT OR IGNORE INTO rated VALUES (?)", {device.get<std::string>()}, error))
            return false;
    // The mark is written before the commit, so the rows and the mark are kept together. Otherwise
    // a stop between the two could repeat the import or lose it.
    return database_.MarkImported(file, error) && transaction.Commit(error);
}

std::optional<AccountStore::Account> AccountStore::Find(const std::string& email) const {
    std::vector<Database::Row> rows;
    std::string error;
    if (!database_.Run("SELECT device, passwordHash FROM accounts WHERE email = ?", {email}, &rows, error) ||
        rows.empty())
        return std::nullopt;
    // The columns come in the order of the SELECT: device first, then the hash.
    return Account{TextOf(rows[0][0]), TextOf(rows[0][1])};
}

bool AccountStore::Add(const std::string& email, const std::string& device, const std::string& password,
                       std::string& error) {
    // Gives the caller a readable reason. The INSERT below has no OR IGNORE, so the primary key
    // still turns a duplicate into an error rather than a silent success.
    if (Find(email)) {
        error = "the address is registered already";
        return false;
    }
    return database_.Run("INSERT INTO accounts VALUES (?, ?, ?)", {email, device, PasswordHash(password)},
                         error);
}

bool AccountStore::Rated(const std::string& device) const {
    std::vector<Database::Row> rows;
    std::string error;
    return database_.Run("SELECT 1 FROM rated WHERE device = ?", {device}, &rows, error) && !rows.empty();
}

// Marking a device twice succeeds both times, so the result does not tell whether the mark is new;
// Rated has to be asked beforehand.
bool AccountStore::MarkRated(const std::string& device, std::string& error) {
    return database_.Run("INSERT OR IGNORE INTO rated VALUES (?)", {device}, error);
}

// The device and the action form the key together, so each action is rewarded separately for each
// device.
bool AccountStore::SocialActionRewarded(const std::string& device, const std::string& action) const {
    std::vector<Database::Row> rows;
    std::string error;
    return database_.Run("SELECT 1 FROM socialActivity WHERE device = ? AND action = ?", {device, action},
                         &rows, error) &&
           !rows.empty();
}

bool AccountStore::MarkSocialActionRewarded(const std::string& device, const std::string& action,
                                            std::string& error) {
    return database_.Run("INSERT OR IGNORE INTO socialActivity VALUES (?, ?)", {device, action}, error);
}

std::optional<std::string> AccountStore::LinkedDevice(const std::string& network,
                                                      const std::string& uid) const {
    std::vector<Database::Row> rows;
    std::string error;
    if (!database_.Run("SELECT device FROM socialLinks WHERE network = ? AND uid = ?", {network, uid}, &rows,
                       error) ||
        rows.empty() || rows.front().empty())
        return std::nullopt;
    // A column value is a variant; one that holds no text counts as no link.
    const std::string* device = std::get_if<std::string>(&rows.front().front());
    return device ? std::optional<std::string>(*device) : std::nullopt;
}

// True also when the user was already linked to another device, so a caller that needs to know
// which link holds must read LinkedDevice.
bool AccountStore::LinkSocial(const std::string& network, const std::string& uid, const std::string& device,
                              std::string& error) {
    return database_.Run("INSERT OR IGNORE INTO socialLinks VALUES (?, ?, ?)", {network, uid, device}, error);
}

}  // namespace gameserver
