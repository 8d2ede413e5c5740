#pragma once

#include "engine/base/CallbackList.h"
#include "engine/base/Connection.h"
#include "engine/base/Delegate.h"

namespace engine {

// Multicast delegates under the HandlerList contract: handlers may add or remove handlers while the
// event is raised, handlers of destroyed objects are skipped, and a throwing handler is logged
// without stopping the others. Subscribe gives a Connection; Remove finds an equal delegate.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    // An empty handler is not added; its connection reads as disconnected.
    Connection Subscribe(Handler handler) {
        if (!handler) return {};
        return handlers_.Add(std::move(handler));
    }
    void Add(Handler handler) { Subscribe(std::move(handler)); }
    // Removes the last equal handler, as multicast removal does.
    void Remove(const Handler& handler) {
        handlers_.RemoveLast([&](const Handler& added) { return added == handler; });
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() { handlers_.Clear(); }
    bool Empty() const {
        return !handlers_.Any([](const Handler& h) { return bool(h); });
    }
    size_t Count() const { return handlers_.Count(); }

    void Invoke(const Args&... args) const {
        handlers_.Deliver([&](const Handler& handler) {
            if (handler) handler(args...);
        });
    }
    void operator()(const Args&... args) const { Invoke(args...); }

private:
    HandlerList<Handler> handlers_;
};

}  // namespace engine
