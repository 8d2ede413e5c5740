#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine::rooms {

// The client's clock in milliseconds, against which the server's is read.
using LocalClock = std::function<std::int64_t()>;
inline std::int64_t LocalClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine::rooms
