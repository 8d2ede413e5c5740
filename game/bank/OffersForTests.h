#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace offers_testing {

// Server times on the Unix scale; the sale ends an hour after T0.
constexpr std::int64_t T0 = 1'700'000'000;
constexpr std::int64_t SaleEnd = T0 + 3600;

// The server clock runs on with the frames, as the options request's timer keeps it in the program.
class ServerClock : public engine::Script {
public:
    void Update() override {
        if (GameData* data = GameData::Instance())
            data->GameTimerTick();
    }
};

// A client whose server clock reads T0 and whose one-second alarms follow it, with an empty catalogue.
class OffersClient {
public:
    // Four frames a second, so a second of game time is four frames.
    engine::testing::TestEngine t{0.25};
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();

    OffersClient() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        HalvoTimer::ResetForTests();
        HalvoTimer::correctedCurrentTimeStamp = [] { return GameData::CorrectedCurrentTimeStamp(); };
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // The device's clock agrees with the server's, whatever the machine's date.
        GameData::deviceUtcNow = [] { return Clock::UnixTimeStampToDateTime(static_cast<double>(T0)); };
        GameData::ReceiveServerTime(T0);
        gameData->InitTime();
        gameData->gameObject()->AddComponent<ServerClock>();
        engine::GameObject::Create("Timer")->AddComponent<HalvoTimer>();
        GameData::offersEndTime = SaleEnd;
    }
    ~OffersClient() {
        HalvoTimer::correctedCurrentTimeStamp = nullptr;
        HalvoTimer::ResetForTests();
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
    OffersClient(const OffersClient&) = delete;
    OffersClient& operator=(const OffersClient&) = delete;

    // The options' catalogue and offers: "TanksData" as the server sends it and the options around it.
    static void LoadCatalogues(const std::string& tanksData, const std::string& options) {
        core::JsonNode tanks = core::JsonNode::parse(tanksData);
        core::JsonNode document = core::JsonNode::parse(options);
        const JsonPrefs prefs(document.dump());
        GameData::LoadVehicleInfos(tanks, prefs);
        GameData::LoadPatternInfos(tanks, prefs);
        GameData::LoadDecalInfos(tanks, prefs);
        GameData::LoadConsumableKitInfos(tanks, prefs);
        if (document.contains("DonateCatalog"))
            GameData::LoadProductCatalog(document["DonateCatalog"]);
        const core::JsonNode* vip =
            document.contains("DiscountOfferItems") && document["DiscountOfferItems"].contains("VIPOffers")
                ? &document["DiscountOfferItems"]["VIPOffers"]
                : nullptr;
        GameData::LoadOffers(prefs, vip);
    }
    static void Own(int32_t vehicleId) {
        ProfileInfo::vehicleUpgrades[vehicleId] =
            std::make_shared<VehicleUpgrades>(vehicleId, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    }

private:
    GameData* gameData = nullptr;
};

}  // namespace offers_testing
