#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Byte blocks kept in the stored settings for a number of hours: each entry under its own key as base64
// text, and under "expirationData" a JSON object from each entry key to its expiry in Unix seconds. That
// table is also the record of which keys the cache owns: keys it does not list are never removed by a
// check or a sweep.
class CacheManager {
public:
    CacheManager() = delete;

    static constexpr int DEFAULT_STORAGE_DURATION = 24;
    static constexpr const char* EXPIRATION_DATA_KEY = "expirationData";

    // Refused, with an error line, when a stored setting of that name exists already.
    static void Add(const std::string& key, const std::vector<std::uint8_t>& data,
                    int storageDuration = DEFAULT_STORAGE_DURATION);
    // True while the entry has not expired; an expired entry is deleted.
    static bool Check(const std::string& key);
    // The bytes whether expired or not; empty for an absent or unreadable entry.
    static std::vector<std::uint8_t> Get(const std::string& key);
    static void Delete(const std::string& key);
    static void ClearOutdatedCache();
};
