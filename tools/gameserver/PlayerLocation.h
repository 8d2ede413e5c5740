#pragma once

#include <string>

// Where the server places a player. The stand-in has no address lookup: every player of this server is in
// one country and one region, and no city is known, so the boards' city area reads "UNKNOWN".
namespace gameserver {

struct PlayerLocation {
    // Upper case, as the options load answers it; the boards write it lower case.
    std::string countryCode;
    std::string region;
    std::string city;
};

const PlayerLocation& StandInLocation();

}  // namespace gameserver
