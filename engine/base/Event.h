#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"

namespace engine {

// Multicast callback list. Invocation works on a snapshot, so handlers may add or remove
// handlers; handlers of destroyed objects are skipped, and a throwing handler is logged
// without stopping the others.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    // Removes the last equal handler, as multicast removal does.
    void Remove(const Handler& handler) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const {
        return std::none_of(handlers_.begin(), handlers_.end(), [](const Handler& h) { return bool(h); });
    }
    size_t Count() const { return handlers_.size(); }

    void Invoke(const Args&... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (const auto& handler : snapshot) {
            if (!handler) continue;
            try {
                handler(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }
    void operator()(const Args&... args) const { Invoke(args...); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
