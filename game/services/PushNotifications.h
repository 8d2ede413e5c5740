#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"

// Schedules the local notifications of one background period and clears them.
class IPusher {
public:
    virtual ~IPusher() = default;
    virtual void SchedulingLocalNotifications() = 0;
    virtual void RemovingOldNotifications() = 0;
};

// The local scheduler: the push service's client library on the device.
class AndroidPusher : public engine::Script, public IPusher {
public:
    void SchedulingLocalNotifications() override;
    void RemovingOldNotifications() override;
};

// The push service's remote JSON interface, under a base address set in the template.
class PushwooshRequestManager : public engine::Script {
public:
    static constexpr const char* CONTENT_TYPE = "text/json; charset=utf-8";

    static PushwooshRequestManager* Instance();

    // The service's remote interface; empty where the build has none to talk to.
    std::string baseAddress;

    // Tells the service the player's id, level and region as the device's tags.
    void SetTagsAsync(const std::string& hwid);
    engine::Routine CreateMessage(const core::JsonNode& messages);
    engine::Routine CreateMessageApiRequest(std::string json);
    engine::Routine DeleteMessageApiRequest(std::string messageCode);

    static std::string SetTagsBody(const std::string& hwid);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

// Registers the device with the push service and schedules the module, fuel and daily-bonus notifications
// while the application is in the background in the hangar. One per process, kept across scenes.
class PushNotifications : public engine::Script {
public:
    // Where the hangar and the bank connect: whether the hangar controller exists and has started (none
    // without a controller), and the seconds until the fuel tank is full by time (none without a refill
    // timer).
    static inline core::Hook<std::optional<bool>()> hangarInitialized{"PushNotifications::hangarInitialized"};
    static inline core::Hook<std::optional<int32_t>()> refillSecondsRemainingFull{
        "PushNotifications::refillSecondsRemainingFull"};

    engine::Ref<PushwooshRequestManager> pwRequestManager;

    static PushNotifications* Instance();
    static PushwooshRequestManager* PwRequestManager();
    static int32_t ModuleUpgradeRemain();
    static int32_t DailyBonusRemain();
    static bool IsPushWooshInitialized();
    static bool IsScheduled();
    static bool SendFuelNotification();

    static void ScheduleLocalNotifications();
    static void RemoveLocalNotification();
    static void SettingLocalNotifications();
    static int32_t GetModuleUpgradeRemain();
    static int32_t GetDailyBonusRemain();
    void PushwooshInit();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPushwooshInitialized(std::string token);
    void OnFailedToRegisteredForPushNotifications(std::string error);
};
