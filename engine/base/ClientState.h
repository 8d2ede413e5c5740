#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// The state that belongs to one client (one simulated device: its prefs, its profile, its bus). Each kind
// of state is a struct whose member initialisers are its only defaults; it lives in one static slot while
// its client is current and is parked in its context otherwise. The static API of a subsystem reads the
// live slot, so it always answers for the current client, and a fresh context starts from the defaults.
// Slots stay put, so a reference to a live member always names the current client's value.
class ClientStates {
public:
    // A context with every registered state at its defaults; it is not current until made so.
    ClientStates();
    // A current context hands over to the most recently made other one.
    ~ClientStates();
    ClientStates(const ClientStates&) = delete;
    ClientStates& operator=(const ClientStates&) = delete;

    // Parks the current context's states and makes this one's live.
    void MakeCurrent();
    bool IsCurrent() const;
    // The current context: the process's own one until another is made current.
    static ClientStates& Current();

    // This context's state of a kind: the live one while current, else its parked copy.
    template <class State>
    State& Of();

    struct Kind {
        void* (*make)();
        void (*destroy)(void*);
        // Parks the live state in the first copy and makes the second one live.
        void (*park)(void* parkedCopy, void* nextLive);
    };
    // Called once per state type, during static initialisation, by RegisterClientState.
    static std::size_t Register(Kind kind);

private:
    void* Parked(std::size_t index);

    std::vector<void*> parked_;
};

// The live slot of one kind of client state.
template <class State>
struct LiveState {
    static inline State live{};
    static inline std::size_t index = 0;
};

template <class State>
State& Live() {
    return LiveState<State>::live;
}

// Makes a kind of state follow the current context; call once from the subsystem's source file:
// `const bool registered = engine::RegisterClientState<ProfileState>();`
// A switch moves each state out of its slot and another in, so a state must take a move-assignment after
// it was moved from (as every standard container and function wrapper does).
template <class State>
bool RegisterClientState() {
    LiveState<State>::index = ClientStates::Register({
        [] { return static_cast<void*>(new State()); },
        [](void* parked) { delete static_cast<State*>(parked); },
        [](void* parkedCopy, void* nextLive) {
            State& live = LiveState<State>::live;
            *static_cast<State*>(parkedCopy) = std::move(live);
            live = std::move(*static_cast<State*>(nextLive));
        },
    });
    return true;
}

template <class State>
State& ClientStates::Of() {
    if (IsCurrent())
        return LiveState<State>::live;
    return *static_cast<State*>(Parked(LiveState<State>::index));
}

// Makes a context current for a scope and restores the previous one after.
class ClientStatesScope {
public:
    explicit ClientStatesScope(ClientStates& states) : previous_(&ClientStates::Current()) {
        states.MakeCurrent();
    }
    ~ClientStatesScope() { previous_->MakeCurrent(); }
    ClientStatesScope(const ClientStatesScope&) = delete;
    ClientStatesScope& operator=(const ClientStatesScope&) = delete;

private:
    ClientStates* previous_;
};

}  // namespace engine
