#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/di/Container.h"
#include "game/core/debug/fwd.h"

namespace HV::Models {
class FriendsRoom;
}

namespace HV::Platoons {
class PlatoonsController;
}

// Whether the chat's friends page has platoon news the player has not seen: an own platoon made by a friend
// who wrote in the friends room, where that friend had no platoon, or another one, when the player last
// looked. What was seen is kept on the device.
class MyNewPlatoonsHandler : public engine::di::Injectable {
public:
    static constexpr const char* LAST_PLATOON_IDS_PREFS_KEY = "LastPlatoonIds";
    // Friend's player id -> the id of the own platoon that friend made.
    using PlatoonIds = std::map<int, int>;

    // Reads what the device has seen.
    MyNewPlatoonsHandler();

    bool IsNewPlatoon() const { return isNewPlatoon; }
    const std::optional<PlatoonIds>& NewPlatoonIds() const { return newPlatoonIds; }
    const std::optional<PlatoonIds>& LastPlatoonIds() const { return lastPlatoonIds; }

    // For every chat reply that carries the friends room.
    void CheckNewPlatoons(const HV::Models::FriendsRoom* friendsRoom);
    // What the last check found counts as seen, on the device too.
    void SaveLastPlatoonIds();
    // When the chat window switches to or away from the friends page.
    void MarkPlatoonsAsViewed();

    void Inject(engine::di::Container& container) override;

private:
    void Compare();
    void SetIsNewPlatoon(bool value);
    void Verbose(const std::string& text) const;

    HV::Platoons::PlatoonsController* platoonsController = nullptr;
    const HV::ILogger* logger = nullptr;
    std::optional<PlatoonIds> newPlatoonIds;
    std::optional<PlatoonIds> lastPlatoonIds;
    bool isNewPlatoon = false;
};
