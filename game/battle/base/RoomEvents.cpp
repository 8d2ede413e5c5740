#include "game/battle/base/RoomEvents.h"

#include "engine/base/CallbackList.h"
#include "engine/base/ClientState.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/bus/Dispatcher.h"

struct RoomEvents::State {
    // The handlers read each event's value in place: a copy for each cost more than their reading of it.
    engine::CallbackList<std::uint8_t, const engine::rooms::Value&, int> handlers;
    // The room client the handlers listen to; followed when the bus is given another one.
    engine::rooms::RoomClient* listened = nullptr;
    engine::ScopedConnection listening;
};

namespace {
RoomEvents::State& state() {
    return engine::Live<RoomEvents::State>();
}

void Listen() {
    RoomEvents::State& s = state();
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client == s.listened)
        return;
    s.listened = client;
    s.listening = client ? client->OnEvent().Add([](const engine::rooms::EventData& e) {
        state().handlers.Invoke(e.Code, e.Content, e.Sender);
    })
                         : engine::ScopedConnection();
}
}  // namespace

engine::ScopedConnection RoomEvents::AddEventHandler(Handler handler) {
    Listen();
    return state().handlers.Add(
        [handler = std::move(handler)](std::uint8_t code, const engine::rooms::Value& content, int sender) {
            handler(code, content, sender);
        });
}

bool RoomEvents::CallEvent(std::uint8_t eventCode, const engine::rooms::Value& content, int senderId) {
    if (state().handlers.Count() == 0)
        return false;
    state().handlers.Invoke(eventCode, content, senderId);
    return true;
}
