#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace gameserver {

// The sessions the server opened. Each token remembers the highest request number it has seen and which of the
// `window` numbers below it came, so a signed request sent again is told apart from a new one while requests the
// client sent side by side may arrive in any order. A number at or below the window's bottom counts as sent again.
class Sessions {
public:
    enum class Verdict { Fresh, Replayed, Unknown };

    // At most `capacity` sessions are kept; opening one more drops the oldest.
    explicit Sessions(std::size_t capacity);

    void Open(const std::string& token, std::int64_t requestNum);
    static constexpr std::int64_t window = 64;

    // Fresh, and then remembered, when the number is within the window and not seen before.
    Verdict See(const std::string& token, std::int64_t requestNum);

private:
    struct Seen {
        std::int64_t highest = 0;
        // Bit n: the number highest - 1 - n came.
        std::uint64_t below = 0;
    };
    std::size_t capacity_;
    std::unordered_map<std::string, Seen> highest_;
    std::deque<std::string> opened_;
};

}  // namespace gameserver
