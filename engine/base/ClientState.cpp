#include "engine/base/ClientState.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<ClientStates::Kind>& Kinds() {
    static std::vector<ClientStates::Kind> kinds;
    return kinds;
}

// Every context in the order made; the first is the process's own.
std::vector<ClientStates*>& Contexts() {
    static std::vector<ClientStates*> contexts;
    return contexts;
}

ClientStates* current = nullptr;

}  // namespace

ClientStates::ClientStates() {
    Contexts().push_back(this);
}

ClientStates::~ClientStates() {
    auto& contexts = Contexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
    if (current == this) {
        // The process's own context never ends, so there is always one to hand over to.
        ClientStates& next = contexts.empty() ? Current() : *contexts.back();
        next.MakeCurrent();
    }
    const auto& kinds = Kinds();
    for (std::size_t i = 0; i < parked_.size(); ++i)
        kinds[i].destroy(parked_[i]);
}

ClientStates& ClientStates::Current() {
    if (!current) {
        // Never destroyed: static destructors may still read client state.
        static ClientStates* own = new ClientStates();
        current = own;
    }
    return *current;
}

bool ClientStates::IsCurrent() const {
    return current == this;
}

std::size_t ClientStates::Register(Kind kind) {
    Kinds().push_back(kind);
    return Kinds().size() - 1;
}

void* ClientStates::Parked(std::size_t index) {
    while (parked_.size() <= index)
        parked_.push_back(Kinds()[parked_.size()].make());
    return parked_[index];
}

// The current context's parked copies are scratch, left moved from: each state moves twice, the live one
// into the previous context's copy and this context's copy into the live slot.
void ClientStates::MakeCurrent() {
    ClientStates& previous = Current();
    if (&previous == this)
        return;
    const auto& kinds = Kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i].park(previous.Parked(i), Parked(i));
    current = this;
}

}  // namespace engine
