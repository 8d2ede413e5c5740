#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A short-lived offer of one bank product to this player.
class FlashSale {
public:
    // The product on sale.
    std::string id;
    // Unix seconds.
    int32_t lifeTimeEnd = 0;

    FlashSale(std::string id, int32_t lifeTimeEnd) : id(std::move(id)), lifeTimeEnd(lifeTimeEnd) {}

    // Seconds to the end on the server clock.
    int32_t TimeLeft() const;
};
