#pragma once

#include <string>

#include "game/core/json/JsonFwd.h"
#include "game/data/ProfileInfo.h"

namespace Halvo::Offers {

// An award for installing another of the maker's titles.
class GameOffer {
public:
    bool enabled = false;
    // The key in the options and the profile, and the name of the offer's icon.
    std::string id;
    std::string name;
    // The advertised game's Android package id.
    std::string bundleId;
    // The store page to open.
    std::string url;
    ProfileInfo::Price award = ProfileInfo::Price::Gold(0);

    // "enabled", "displayName", "bundleId", "url" and "price" of the object; without an object every field
    // keeps its default but the id.
    static GameOffer fromDictionary(const std::string& gameId, const core::JsonNode* dictionary);
};

}  // namespace Halvo::Offers
