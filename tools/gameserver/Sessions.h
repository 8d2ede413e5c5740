#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace gameserver {

// The sessions the server opened. Each token remembers the highest request number it has seen, so a signed
// request sent again, or one older than the last, is told apart from a new one.
class Sessions {
public:
    enum class Verdict { Fresh, Replayed, Unknown };

    // At most `capacity` sessions are kept; opening one more drops the oldest.
    explicit Sessions(std::size_t capacity);

    void Open(const std::string& token, std::int64_t requestNum);
    // Fresh, and then the token's highest number, when the number is above the highest seen.
    Verdict See(const std::string& token, std::int64_t requestNum);

private:
    std::size_t capacity_;
    std::unordered_map<std::string, std::int64_t> highest_;
    std::deque<std::string> opened_;
};

}  // namespace gameserver
