#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Debug.h"

namespace engine {

// Handlers in the order they were added, each registration with its Connection. The contract while the
// list delivers (its handlers may call back into it): a handler added waits for the next delivery; a
// handler disconnected or removed is not called any more, by this delivery or a later one; a handler may
// destroy the list, which disconnects the rest; a handler that throws is logged and the others still run.
template <class Handler>
class HandlerList {
public:
    HandlerList() = default;
    ~HandlerList() { Release(); }
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    // Registrations move with the list.
    HandlerList(HandlerList&& other) noexcept : state_(std::move(other.state_)) {}
    HandlerList& operator=(HandlerList&& other) noexcept {
        if (this != &other) {
            Release();
            state_ = std::move(other.state_);
        }
        return *this;
    }

    Connection Add(Handler handler) {
        if (!state_)
            state_ = std::make_shared<State>();
        const std::uint64_t id = state_->nextId++;
        state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return Connection(state_, id);
    }

    // Removes the last connected handler that `matches`; false when there is none.
    template <class Matches>
    bool RemoveLast(Matches&& matches) {
        if (!state_)
            return false;
        auto& entries = state_->entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if ((*it)->id != 0 && matches((*it)->handler)) {
                state_->Disconnect((*it)->id);
                return true;
            }
        }
        return false;
    }

    // Disconnects the connection when it is one of this list's; a connection of another list stays.
    void Remove(const Connection& connection) {
        if (!state_ || !connection.IsFrom(state_.get()))
            return;
        Connection(connection).Disconnect();
    }

    void Clear() {
        if (state_)
            state_->DisconnectAll();
    }

    // Connected handlers.
    std::size_t Count() const {
        if (!state_)
            return 0;
        return std::count_if(state_->entries.begin(), state_->entries.end(),
                             [](const auto& entry) { return entry->id != 0; });
    }

    template <class Matches>
    bool Any(Matches&& matches) const {
        if (!state_)
            return false;
        return std::any_of(state_->entries.begin(), state_->entries.end(),
                           [&](const auto& entry) { return entry->id != 0 && matches(entry->handler); });
    }

    // Calls `call(handler)` for each handler connected when the delivery starts, as the contract says.
    template <class Call>
    void Deliver(Call&& call) const {
        if (!state_)
            return;
        // Holds the entries while a handler destroys the list or adds to it.
        const std::shared_ptr<State> state = state_;
        const std::size_t count = state->entries.size();
        ++state->delivering;
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = state->entries[i].get();
            if (entry->id == 0)
                continue;
            Debug::Guard([&] { call(entry->handler); });
        }
        if (--state->delivering == 0 && state->holes)
            state->Compact();
    }

private:
    struct Entry {
        // 0 once disconnected.
        std::uint64_t id;
        Handler handler;
    };

    struct State final : ConnectionSource {
        // Entries stay where they are while a delivery runs, so a running handler is never moved or
        // destroyed; disconnected ones are swept when the outermost delivery ends.
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int delivering = 0;
        bool holes = false;

        void Disconnect(std::uint64_t id) override {
            if (id == 0)
                return;
            auto it =
                std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e->id == id; });
            if (it == entries.end())
                return;
            if (delivering > 0) {
                (*it)->id = 0;
                holes = true;
                return;
            }
            // The handler goes after the list is whole again, in case its destruction calls back.
            std::unique_ptr<Entry> doomed = std::move(*it);
            entries.erase(it);
        }

        bool Connected(std::uint64_t id) const override {
            return id != 0 &&
                   std::any_of(entries.begin(), entries.end(), [id](const auto& e) { return e->id == id; });
        }

        void DisconnectAll() {
            if (delivering > 0) {
                for (auto& entry : entries)
                    entry->id = 0;
                holes = true;
                return;
            }
            std::vector<std::unique_ptr<Entry>> doomed = std::move(entries);
            entries.clear();
        }

        void Compact() {
            std::vector<std::unique_ptr<Entry>> doomed;
            std::vector<std::unique_ptr<Entry>> kept;
            for (auto& entry : entries)
                (entry->id != 0 ? kept : doomed).push_back(std::move(entry));
            entries = std::move(kept);
            holes = false;
        }
    };

    void Release() {
        if (state_)
            state_->DisconnectAll();
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

// Multicast callbacks of std::function handlers, under the HandlerList contract.
template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;

    // An empty handler is not added; its connection reads as disconnected.
    Connection Add(Handler handler) {
        if (!handler)
            return {};
        return handlers_.Add(std::move(handler));
    }
    void Remove(const Connection& connection) { handlers_.Remove(connection); }
    void Clear() { handlers_.Clear(); }
    std::size_t Count() const { return handlers_.Count(); }

    void Invoke(const Args&... args) const {
        handlers_.Deliver([&](const Handler& handler) { handler(args...); });
    }

private:
    HandlerList<Handler> handlers_;
};

}  // namespace engine
