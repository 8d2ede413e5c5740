#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/rooms/Region.h"
#include "engine/rooms/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/EventId.h"
#include "game/core/tools/Hook.h"
#include "game/net/HttpServer.h"

class EventInfo;
class Factory;
class UniAligner;

namespace Halvo::Loading {

class ChooseServerButton;

// Decides at the first start which game server the client talks to: the only one, the one stored, or the
// one the player picks from a window of the servers with their pings. The choice is stored and announced
// with ProfileServerChoosed.
class ServerChooser : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        std::optional<Http::Server> currentServer;
    };
    static constexpr const char* PREFS_KEY = "CurrentServer";
    // Where an old install kept the device id, before it was kept per region.
    static constexpr const char* LEGACY_DEVICE_KEY = "GUID";

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::SlicedSprite> bg;
    engine::Ref<engine::ui::Sprite> headerBg;
    engine::Ref<UniAligner> aligner;
    engine::Ref<Factory> factory;

    // The chosen server; none before the choice.
    static const std::optional<Http::Server>& CurrentServer();
    // Forgets the stored choice, so the next start decides again.
    static void ClearChoose();

    void ServerChoosed(const Http::Server& server);
    // The window's entries, in list order.
    std::vector<ChooseServerButton*> Entries() const;
    // The window is shown and waits for the player.
    bool IsAsking() const;

    // Whether the social layer has already announced the web platform (it does so once per run), so that a
    // chooser made after the announcement does not wait for it.
    static inline core::Hook<bool()> webPlatformDefined{"Halvo::Loading::ServerChooser::webPlatformDefined"};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine WaitForGameData();
    void OnWebPlatformDefined(EventId id, EventInfo* info);
    void OnResolutionChanged(EventId id, EventInfo* info);
    void StartInit();
    static void MigrateLegacyDeviceId();
    void ResizeWindow();
    engine::Routine LearnRegions();
    engine::Routine PingRegions();
    void MarkRecommended();

    static constexpr auto currentServer = engine::LiveField{&State::currentServer};

    bool subscribed = false;
    bool isWebPlatformDefined = false;
    bool isGameDataInitialized = false;
    bool isStartInitExecuted = false;
    std::unique_ptr<engine::rooms::RegionPinger> pingManager;
    std::vector<engine::rooms::RegionCode> photonRegionsToPing;
};

}  // namespace Halvo::Loading
