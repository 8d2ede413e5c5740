#pragma once

#include <optional>
#include <string>

#include "engine/di/Container.h"
#include "game/battle/base/fwd.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/chat/Platoon.h"
#include "game/core/debug/fwd.h"

namespace engine::rooms {
class RoomInfo;
}
namespace HV::Platoons {
class PlatoonsController;
}

namespace Matchmaking {

// The matchmaker of platoon rooms: the platoon's members play together in team 0, everyone else in team 1.
class PlatoonMatchMaker : public IMatchMaker, public engine::di::Injectable {
public:
    static constexpr int MY_PLATOON_TEAM = 0;

    void Inject(engine::di::Container& container) override;

    const std::optional<std::string>& PreviousRoom() const override { return previousRoom; }
    void SetPreviousRoom(std::optional<std::string> room) override { previousRoom = std::move(room); }
    int GetTeamForNewPlayer(const TankData& playerData) override;
    std::optional<std::string> SelectExistingRoom(const std::string& selectedRoom) override;
    // The group is the platoon's room level, not the argument.
    std::optional<std::string> SelectNewRoom(MapId mapId, bool createIfNeeded, int& playersCount,
                                             int group) override;

    // As the random battles' room, with the platoon's id and its members count listed too.
    bool CreateRoom(MapId mapId, int selectedGroup, const HV::Platoons::Models::Platoon& platoon);
    bool CheckRoomInfo(const engine::rooms::RoomInfo& room) const;
    bool RoomIsOpenForMe(const engine::rooms::RoomInfo& room) const;

    // Set by the platoon map cards.
    std::optional<HV::Platoons::Models::Platoon> PlatoonThatCreatedThisRoom;

private:
    std::optional<std::string> previousRoom;
    HV::Platoons::PlatoonsController* platoonsController = nullptr;
    const HV::ILogger* logger = nullptr;
};

}  // namespace Matchmaking
