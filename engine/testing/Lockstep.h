#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"

namespace engine::testing {

// Several whole clients in one process, each with an engine and client state of its own, ticked in
// lockstep. A frame runs the clients in the order they were added; before its frame a client waits for
// every answer its worker threads owe it, so an answer always arrives on the frame after its request
// whatever the machine's load, and a run is the same frame by frame every time.
class Lockstep {
public:
    explicit Lockstep(double frameSeconds = 1.0 / 60.0, double answerSeconds = 10.0);
    // Ends the clients last to first, each while current, then makes the previous state current again.
    ~Lockstep();
    Lockstep(const Lockstep&) = delete;
    Lockstep& operator=(const Lockstep&) = delete;

    // A new client, made current; its index.
    std::size_t Add();
    std::size_t Size() const { return clients_.size(); }
    void MakeCurrent(std::size_t client);
    Engine& EngineOf(std::size_t client) { return *clients_.at(client).engine; }

    // Runs `action` as the client, then makes the one current before current again.
    template <class Action>
    decltype(auto) As(std::size_t client, Action&& action) {
        const std::size_t previous = current_;
        MakeCurrent(client);
        struct Restore {
            Lockstep& owner;
            std::size_t previous;
            ~Restore() { owner.MakeCurrent(previous); }
        } restore{*this, previous};
        return action();
    }

    // False when a client's answers did not come within the answer time; the frames stop there.
    bool Tick(int frames = 1);
    // Ticks until `done` holds (asked between frames, with the first client current) or `maxFrames` pass.
    template <class Done>
    bool TickUntil(Done done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (As(0, done))
                return true;
            if (!Tick())
                return false;
        }
        return As(0, done);
    }
    double frameSeconds() const { return frameSeconds_; }
    // The wall-clock length of the frames from now on: frames longer than the engine's longest step are a
    // starved machine's, whose battles run slower than the wall clock.
    void SetFrameSeconds(double seconds);
    // The frames ticked so far, as milliseconds: a clock that every client shares and that repeats run by run.
    std::int64_t FrameClockMs() const {
        return static_cast<std::int64_t>(
            (clockBefore_ + static_cast<double>(frames_ - framesBefore_) * frameSeconds_) * 1000.0);
    }

private:
    struct Client {
        std::unique_ptr<ClientStates> states;
        std::unique_ptr<Engine> engine;
    };

    std::vector<Client> clients_;
    std::size_t current_ = 0;
    ClientStates* before_;
    double frameSeconds_;
    double answerSeconds_;
    std::int64_t frames_ = 0;
    // The clock's seconds and frames when the frames' length last changed.
    double clockBefore_ = 0;
    std::int64_t framesBefore_ = 0;
};

}  // namespace engine::testing
