#pragma once

#include <optional>
#include <string>

#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"

namespace BankKits {

// A kit award waiting for the player to claim it.
class KitAwardData {
public:
    // The product id.
    std::string ID;
    // None when the price record names no currency.
    std::optional<ProfileInfo::Price> Price;
    JsonPrefs kitPrefs;

    // None unless the object holds "itemId" (a text) and "price" (an object).
    static std::optional<KitAwardData> Create(const core::JsonNode& award);

private:
    explicit KitAwardData(JsonPrefs prefs);
};

}  // namespace BankKits
