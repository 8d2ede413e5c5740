#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/rooms/Region.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/net/HttpServer.h"
#include "game/ui/Factory.h"

class ActivatedUpDownButton;

namespace Halvo::Loading {

class PingIndicator;
class ServerChooser;

// One server of the region window: its name, its room-service region as the server names it, and the
// average of its last pings. A click chooses it.
class ChooseServerButton : public engine::Script, public IItem {
public:
    static constexpr int PingValuesCapacityLimit = 10;
    static constexpr int32_t UnknownPing = 999999;
    // How long the server's status request may take before it counts as naming no region.
    static constexpr float StatusTimeoutSeconds = 10;

    engine::Ref<engine::ui::Label> lblServerName;
    engine::Ref<engine::ui::Label> lblPing;
    engine::Ref<engine::ui::Label> lblPingVal;
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<ActivatedUpDownButton> recommendedDisabler;
    engine::Ref<ActivatedUpDownButton> infoReceivedActivator;
    engine::Ref<PingIndicator> pingIndicator;

    const Http::Server& Server() const { return *server; }
    // The room-service region of the server, once known, with its last measured ping.
    const std::optional<engine::rooms::Region>& Region() const { return region; }
    void SetRegionPing(int milliseconds);
    int32_t Ping() const { return ping; }
    bool IsRecommended() const;
    void SetRecommended(bool value);
    // Takes the region's latest ping into the average.
    void SetPing();
    void OnClick();

    engine::Vector2 GetSize() const override;
    // parameters[0]: the Http::Server; parameters[1]: the common ParamDict with "ServerChooser".
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    void UpdateElements() override {}

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine RequestStatus();
    void OnButtonClicked(engine::GameObject*);

    std::optional<Http::Server> server;
    engine::Ref<ServerChooser> serverChooser;
    std::optional<engine::rooms::Region> region;
    int32_t ping = UnknownPing;
    std::deque<int> pingValues;
};

}  // namespace Halvo::Loading
