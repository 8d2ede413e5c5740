#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"

namespace engine::rooms {

// Handlers by id. While the list is invoked, a handler added waits for the next invocation and a handler
// removed is not called any more; a handler that throws is logged and the others still run.
template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    bool Remove(int id) {
        return std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; }) > 0;
    }

    std::size_t Count() const { return handlers_.size(); }

    void Invoke(const Args&... args) {
        std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (!Contains(entry.id)) {
                continue;
            }
            try {
                (*entry.handler)(args...);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };

    bool Contains(int id) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine::rooms
