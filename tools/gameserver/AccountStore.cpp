#include "tools/gameserver/AccountStore.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "tools/gameserver/DurableFile.h"

namespace gameserver {
namespace {

using Json = nlohmann::ordered_json;

// Printable ASCII of a bounded length, as the server takes addresses, devices and passwords.
bool IsText(const Json& value) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    return !text.empty() && text.size() <= AccountStore::maxTextBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

AccountStore::AccountStore(std::filesystem::path file) : file_(std::move(file)) {}

bool AccountStore::Load(std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = file_.string() + " is not an account store: " + why;
        return false;
    };
    std::optional<std::string> text;
    // The store is flat: anything nested deeper was not written by the server.
    if (!ReadStoredFile(file_, maxFileBytes, 3, text, error))
        return false;
    if (!text)
        return true;
    const Json stored = Json::parse(*text, nullptr, false);
    if (!stored.is_object() || !stored.contains("accounts") || !stored["accounts"].is_object() ||
        !stored.contains("rated") || !stored["rated"].is_array())
        return refuse("not an object with \"accounts\" and \"rated\"");
    if (stored["accounts"].size() > maxEntries || stored["rated"].size() > maxEntries)
        return refuse("more than " + std::to_string(maxEntries) + " entries");
    std::map<std::string, Account> accounts;
    for (const auto& [email, record] : stored["accounts"].items()) {
        if (!IsText(email) || !record.is_object() || !IsText(record.value("device", Json())) ||
            !IsText(record.value("password", Json())))
            return refuse("a bad account");
        accounts[email] = Account{record["device"].get<std::string>(), record["password"].get<std::string>()};
    }
    std::set<std::string> rated;
    for (const Json& device : stored["rated"]) {
        if (!IsText(device))
            return refuse("a bad rated device");
        rated.insert(device.get<std::string>());
    }
    accounts_ = std::move(accounts);
    rated_ = std::move(rated);
    return true;
}

const AccountStore::Account* AccountStore::Find(const std::string& email) const {
    const auto account = accounts_.find(email);
    return account == accounts_.end() ? nullptr : &account->second;
}

bool AccountStore::Add(const std::string& email, Account account, std::string& error) {
    if (!accounts_.emplace(email, std::move(account)).second) {
        error = "the address is registered already";
        return false;
    }
    if (Store(error))
        return true;
    accounts_.erase(email);
    return false;
}

bool AccountStore::Rated(const std::string& device) const {
    return rated_.contains(device);
}

bool AccountStore::MarkRated(const std::string& device, std::string& error) {
    if (!rated_.insert(device).second)
        return true;
    if (Store(error))
        return true;
    rated_.erase(device);
    return false;
}

bool AccountStore::UnmarkRated(const std::string& device, std::string& error) {
    if (rated_.erase(device) == 0)
        return true;
    if (Store(error))
        return true;
    rated_.insert(device);
    return false;
}

bool AccountStore::Store(std::string& error) const {
    Json accounts = Json::object();
    for (const auto& [email, account] : accounts_)
        accounts[email] = Json{{"device", account.device}, {"password", account.password}};
    Json rated = Json::array();
    for (const std::string& device : rated_)
        rated.push_back(device);
    std::error_code failure;
    std::filesystem::create_directories(file_.parent_path(), failure);
    return ReplaceDurably(file_, Json{{"accounts", std::move(accounts)}, {"rated", std::move(rated)}}.dump(2),
                          error);
}

}  // namespace gameserver
