#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/SocialPlatform.h"
#include "game/data/Titles.h"

// One of the maker's other titles as the promotion page shows it, with the ways to reach it per platform.
class GamePromo {
public:
    Game GameId = Game::Undefined;
    // The id of the title's cross-promotion offer.
    std::string ServerId;
    std::string Texture;
    std::string GoogleBundleId;
    std::string AmazonBundleId;
    std::string Name;
    std::string WsaPdpId;
    std::string IosId;
    std::string IosScheme;
    std::string MacId;
    std::map<SocialPlatform, std::string> webUrls;

    // A row of the built-in table; a bad "id" is logged and read as Undefined.
    static GamePromo FromDictionary(const core::JsonNode& row);
    // The built-in table's rows, in their order.
    static std::vector<GamePromo> BuiltInTable();
};
