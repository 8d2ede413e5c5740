#include "tools/gameserver/Sessions.h"

namespace gameserver {

Sessions::Sessions(std::size_t capacity) : capacity_(capacity) {}

void Sessions::Open(const std::string& token, std::int64_t requestNum) {
    if (!highest_.emplace(token, requestNum).second)
        return;
    opened_.push_back(token);
    if (opened_.size() > capacity_) {
        highest_.erase(opened_.front());
        opened_.pop_front();
    }
}

Sessions::Verdict Sessions::See(const std::string& token, std::int64_t requestNum) {
    auto session = highest_.find(token);
    if (session == highest_.end())
        return Verdict::Unknown;
    if (requestNum <= session->second)
        return Verdict::Replayed;
    session->second = requestNum;
    return Verdict::Fresh;
}

}  // namespace gameserver
