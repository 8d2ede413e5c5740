#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/object/Script.h"

class EventInfo_I;
class EventInfo_S;
class EventInfo_SimpleEvent;

// The install-attribution events and the ids for which each prefix event is sent.
struct AFInAppEventType {
    static constexpr const char* VEHICLE_BOUGHT = "vehicle_bought";
    static constexpr const char* LEFT_BATTLE_MANUALLY = "left_battle_manually";
    static constexpr const char* BATTLE_END = "battle_end";
    static constexpr const char* PHOTON_DISCONNECT = "photon_disconnect";
    static constexpr const char* BOUGHT_VEHICLE_ID = "bought_vehicle_id_";
    static constexpr const char* BOUGHT_CAMOUFLAGE_ID = "bought_camouflage_id_";
    static constexpr const char* BOUGHT_STICKER_ID = "bought_sticker_id_";
    static constexpr const char* LEVEL_UP = "level_up_";
    static constexpr const char* CAMPAIGN_ID = "campaign_id_";

    // Whether the prefix event is sent for `id`; never for a prefix without a filter.
    static bool DictionaryIdContains(std::string_view prefix, int32_t id);
};

struct AFInAppEventParameterName {
    static constexpr const char* VEHICLE_ID = "vehicle_id";
    static constexpr const char* CAUSE = "cause";
};

// Turns game events of the bus into install-attribution events.
class AppsFlyerDispatcher : public engine::Script {
public:
    // The "cause" text of a battle's end cause.
    static std::string EndCauseName(int32_t cause);
    // Sends the prefix followed by the id when the prefix's filter holds the id.
    static void TrackRichEventWithID(std::string_view prefix, int32_t id);

    void Awake() override;
    void OnDestroy() override;

    void OnTutorialCompleted(EventInfo_I& info);
    void OnBattleLessonAccomplished(EventInfo_I& info);
    void OnPlayerLevelChanged(EventInfo_SimpleEvent& info);
    void OnVehicleBought(EventInfo_I& info);
    void OnPlayerFled(EventInfo_SimpleEvent& info);
    void OnBattleEnd(EventInfo_I& info);
    void OnTroubleDisconnect(EventInfo_SimpleEvent& info);
    void OnPhotonDisconnect(EventInfo_S& info);
    void OnCamouflageBought(EventInfo_I& info);
    void OnStickerBought(EventInfo_I& info);

private:
    static void CheckBattleTutorial();
};
