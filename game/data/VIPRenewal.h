#pragma once

#include <cstdint>
#include <string>
#include <utility>

// What a VIP product gives a player who is VIP already.
class VIPRenewal {
public:
    std::string ID;
    int32_t NewDurationInSeconds = 0;

    VIPRenewal(std::string id, int32_t newDurationInSeconds)
        : ID(std::move(id)), NewDurationInSeconds(newDurationInSeconds) {}
};
