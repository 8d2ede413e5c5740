/*
 * Clients share one thread by taking turns as the current context: a switch installs a client's
 * states and then its engine. Tick visits the clients in index order and counts a frame only once
 * all of them have run it.
 */
#include "engine/testing/Lockstep.h"

#include <string>

#include "engine/base/Debug.h"

namespace engine::testing {

Lockstep::Lockstep(double frameSeconds, double answerSeconds)
    : before_(&ClientStates::Current()), frameSeconds_(frameSeconds), answerSeconds_(answerSeconds) {}

Lockstep::~Lockstep() {
    // The context current when this began may be another's client that has ended since: the process's own
    // context stands in for it, as a dead one would hand its states' destructors freed memory.
    ClientStates& back = ClientStates::Lives(before_) ? *before_ : ClientStates::Own();
    for (std::size_t i = clients_.size(); i-- > 0;) {
        MakeCurrent(i);
        // The engine ends while its own states are current; the states end only after another
        // context has taken their place.
        clients_[i].engine.reset();
        back.MakeCurrent();
        clients_[i].states.reset();
    }
    back.MakeCurrent();
}

std::size_t Lockstep::Add() {
    Client client;
    client.states = std::make_unique<ClientStates>();
    client.states->MakeCurrent();
    client.engine = std::make_unique<Engine>();
    clients_.push_back(std::move(client));
    current_ = clients_.size() - 1;
    return current_;
}

void Lockstep::MakeCurrent(std::size_t client) {
    Client& target = clients_.at(client);
    target.states->MakeCurrent();
    target.engine->MakeCurrent();
    current_ = client;
}

void Lockstep::SetFrameSeconds(double seconds) {
    // Banks the time run at the old length, so the clock never jumps: 10 frames of 0.1 s stay 1.0
    // s, and a next frame of 0.2 s makes 1.2 s.
    clockBefore_ += static_cast<double>(frames_ - framesBefore_) * frameSeconds_;
    framesBefore_ = frames_;
    frameSeconds_ = seconds;
}

bool Lockstep::Tick(int frames) {
    const std::size_t previous = current_;
    for (int frame = 0; frame < frames; ++frame) {
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            MakeCurrent(i);
            if (!clients_[i].engine->WaitForBackgroundWork(answerSeconds_)) {
                Debug::LogError("Lockstep: client " + std::to_string(i) + " waited in vain for its answers.");
                // Clients earlier in the order have already run this frame, though frames_ does
                // not count it.
                MakeCurrent(previous);
                return false;
            }
            clients_[i].engine->Frame(frameSeconds_);
        }
        ++frames_;
    }
    MakeCurrent(previous);
    return true;
}

}  // namespace engine::testing
