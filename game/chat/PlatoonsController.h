#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "game/chat/Platoon.h"
#include "game/core/bus/fwd.h"
#include "game/core/debug/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/MapId.h"

namespace Http {
class Response;
}

namespace HV::Platoons {

// The player's own platoons (from the profile) and the platoons open to the player (from the server's list),
// for the whole process; made with the project context.
class PlatoonsController : public engine::Script, public engine::di::Injectable {
public:
    using PlatoonList = std::vector<Models::Platoon>;

    static constexpr float PLATOONS_GETTING_INTERVAL = 10.0f;

    // Null while the profile names none.
    const PlatoonList* MyPlatoons() const { return myPlatoons ? &*myPlatoons : nullptr; }
    // Null until a list reply named one, and after a failed one.
    const PlatoonList* Platoons() const { return platoons ? &*platoons : nullptr; }
    engine::Event<>& myPlatoonsDataChanged() { return myPlatoonsChanged; }
    engine::Event<>& platoonsDataChanged() { return platoonsChanged; }

    // Either action may be empty.
    void CreatePlatoon(MapId mapId, std::function<void()> success, std::function<void()> failure);
    void GetPlatoonsList();
    // A list reply's platoons (none for a failed one): kept and announced when they differ from the last.
    void TakeList(std::optional<PlatoonList> list);

    // A JSON array of the ids; none for no list or an empty one.
    static std::optional<std::string> SerializePlatoonIds(const std::vector<int>* ids);
    // None for empty text, text that is no JSON array, or an empty array; nulls and ids beyond int are
    // skipped.
    static std::optional<std::vector<int>> DeserializePlatoonIds(std::string_view text);
    // The ids of the own platoons, in order; empty while there are none.
    std::vector<int> MyPlatoonIdList() const;
    // The same, as the room's player property "pl" carries them.
    std::optional<std::string> MyPlatoonIds() const;

    // The list of a reply's or the profile's platoon objects; none when none is a platoon.
    static std::optional<PlatoonList> BuildList(const core::JsonNode* list);
    // Equal when both hold the same platoons as often, in any order.
    static bool SameLists(const std::optional<PlatoonList>& a, const std::optional<PlatoonList>& b);

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    void OnOptionsLoad(const core::JsonNode& options);
    void OnPageChange(std::string previous, std::string current);
    void Verbose(std::string_view text) const;
    void Replace(std::optional<PlatoonList>& kept, std::optional<PlatoonList> list, std::string_view logText,
                 engine::Event<>& changed);

    std::optional<PlatoonList> myPlatoons;
    std::optional<PlatoonList> platoons;
    engine::Event<> myPlatoonsChanged;
    engine::Event<> platoonsChanged;
    const HV::ILogger* logger = nullptr;
};

}  // namespace HV::Platoons
