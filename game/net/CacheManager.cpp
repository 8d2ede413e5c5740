#include "game/net/CacheManager.h"

#include <optional>

#include "engine/base/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/json/Json.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/MiscTools.h"

using engine::PlayerPrefs;

namespace {

// Expiry times by key; an unreadable time counts as 0, already expired.
using ExpiryTable = core::JsonNode;

std::optional<ExpiryTable> ReadExpiryTable() {
    if (!PlayerPrefs::HasKey(CacheManager::EXPIRATION_DATA_KEY))
        return std::nullopt;
    core::JsonNode stored;
    std::string error;
    ExpiryTable table = ExpiryTable::object();
    if (!core::ParseJson(PlayerPrefs::GetString(CacheManager::EXPIRATION_DATA_KEY), stored, error) ||
        !stored.is_object())
        return table;
    for (const auto& [key, value] : stored.items())
        table[key] = value.is_number() ? value.get<double>() : 0.0;
    return table;
}

void SaveExpiryTable(const ExpiryTable& table) {
    PlayerPrefs::SetString(CacheManager::EXPIRATION_DATA_KEY, core::WriteJson(table));
    if (!PlayerPrefs::Save())
        engine::Debug::LogError(
            "Exceeded storage limit (only usually issue on the Web Player) error: the stored settings could "
            "not be saved");
}

double NowSeconds() {
    return Clock::DateTimeToUnixTimeStamp(core::DateTime::UtcNow());
}

}  // namespace

void CacheManager::Add(const std::string& key, const std::vector<std::uint8_t>& data, int storageDuration) {
    if (PlayerPrefs::HasKey(key)) {
        engine::Debug::LogError("CacheManager tried to overwrite the existing stored setting \"" + key +
                                "\": fix duplicate keys or Check the key before adding");
        return;
    }
    PlayerPrefs::SetString(key, MiscTools::Base64Encode(std::string(data.begin(), data.end())));
    ExpiryTable table = ReadExpiryTable().value_or(ExpiryTable::object());
    table[key] = NowSeconds() + static_cast<double>(storageDuration) * Clock::HOUR_SECONDS;
    SaveExpiryTable(table);
}

bool CacheManager::Check(const std::string& key) {
    std::optional<ExpiryTable> table = ReadExpiryTable();
    if (!table || !table->contains(key))
        return false;
    if ((*table)[key].get<double>() > NowSeconds())
        return true;
    Delete(key);
    return false;
}

std::vector<std::uint8_t> CacheManager::Get(const std::string& key) {
    std::optional<std::string> bytes = MiscTools::Base64Decode(PlayerPrefs::GetString(key));
    if (!bytes)
        return {};
    return {bytes->begin(), bytes->end()};
}

void CacheManager::Delete(const std::string& key) {
    PlayerPrefs::DeleteKey(key);
    ExpiryTable table = ReadExpiryTable().value_or(ExpiryTable::object());
    table.erase(key);
    SaveExpiryTable(table);
}

void CacheManager::ClearOutdatedCache() {
    std::optional<ExpiryTable> table = ReadExpiryTable();
    if (!table)
        return;
    for (const auto& entry : table->items())
        Check(entry.key());
}
