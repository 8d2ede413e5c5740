#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/rooms/fwd.h"
#include "game/app/ClientOptions.h"
#include "game/app/fwd.h"
#include "game/core/debug/fwd.h"

namespace engine::rooms {
class RoomViews;
}

namespace deepreign {

// The composition root of one client, built in the current engine and client context: it applies the
// options, loads the loading scene (whose scene context starts the project context, whose installer
// creates the services and connects the subsystems) and puts the headless player on its road.
class ClientRoot {
public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";

    explicit ClientRoot(ClientOptions options);
    ~ClientRoot();
    ClientRoot(const ClientRoot&) = delete;
    ClientRoot& operator=(const ClientRoot&) = delete;

    // False, with `error` saying why, when the options cannot be used (a key file that cannot be read) or the
    // content lacks the project's layer table.
    bool Start(std::string& error);

    // The player on the road; null before Start and once it is gone.
    HeadlessPlayer* Player() const;
    // Whether the player went the whole road, and where on it the player is.
    bool RoadCompleted() const;
    std::string Whereabouts() const;

private:
    void ConfigureStore() const;

    ClientOptions options_;
    engine::Ref<HeadlessPlayer> player_;
    // The in-process room service, when the program brought none.
    std::unique_ptr<engine::rooms::RoomServer> rooms_;
    std::unique_ptr<engine::rooms::RoomClient> roomClient_;
    // The views of that client's rooms; they go before the client.
    std::unique_ptr<engine::rooms::RoomViews> roomViews_;
};

}  // namespace deepreign
