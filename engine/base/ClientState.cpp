#include "engine/base/ClientState.h"

#include <algorithm>

namespace engine {
namespace {

// Never destroyed, like the process's own context: static destructors may still make or end states.
std::vector<ClientStates::Kind>& Kinds() {
    static auto* kinds = new std::vector<ClientStates::Kind>();
    return *kinds;
}

// Every context in the order made; the first is the process's own.
std::vector<ClientStates*>& Contexts() {
    static auto* contexts = new std::vector<ClientStates*>();
    return *contexts;
}

ClientStates* current = nullptr;

}  // namespace

ClientStates::ClientStates() {
    // A state's constructor may register another kind, which then reaches this context through the list.
    Contexts().push_back(this);
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        if (states_.size() <= i)
            states_.resize(i + 1, nullptr);
        if (!states_[i])
            states_[i] = Kinds()[i].make();
    }
    if (current == this)
        live_ = states_.data();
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
    for (std::size_t i = 0; i < states_.size(); ++i)
        kinds[i].destroy(states_[i]);
}

ClientStates& ClientStates::Current() {
    if (!current) {
        // Never destroyed: static destructors may still read client state.
        static ClientStates* own = new ClientStates();
        current = own;
        live_ = own->states_.data();
    }
    return *current;
}

ClientStates& ClientStates::Own() {
    Current();
    return *Contexts().front();
}

bool ClientStates::Lives(const ClientStates* context) {
    const auto& contexts = Contexts();
    return std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

bool ClientStates::IsCurrent() const {
    return current == this;
}

std::size_t ClientStates::Register(Kind kind) {
    // The first kind makes the process's own context, so a registered state is always live somewhere.
    Current();
    Kinds().push_back(kind);
    const std::size_t index = Kinds().size() - 1;
    const auto& contexts = Contexts();
    for (std::size_t c = 0; c < contexts.size(); ++c) {
        ClientStates& context = *contexts[c];
        if (context.states_.size() <= index)
            context.states_.resize(index + 1, nullptr);
        if (!context.states_[index])
            context.states_[index] = kind.make();
    }
    live_ = current->states_.data();
    return index;
}

void ClientStates::MakeCurrent() {
    current = this;
    live_ = states_.data();
}

}  // namespace engine
