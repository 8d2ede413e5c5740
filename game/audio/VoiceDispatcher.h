#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "game/audio/VoiceEventKey.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/Hook.h"
#include "game/data/RepeatedShotFilter.h"

// Turns the game's events that concern the local player into voice lines, and plays the lines others ask
// for by key.
class VoiceDispatcher : public engine::Script {
public:
    static constexpr int32_t SHELL_USUAL = 0;
    static constexpr int32_t SHELL_MACHINE_GUN = 7;
    static constexpr float OTHERS_CHAT_VOLUME_RATIO = 0.75F;

    // The local player's id in battle; -1 outside one.
    static inline core::Hook<int32_t()> myPlayerId{"VoiceDispatcher::myPlayerId"};
    // Whether the local player's usual gun is reloaded and not overheated.
    static inline core::Hook<bool()> isMyGunReady{"VoiceDispatcher::isMyGunReady"};
    // Whether the battle takes a kill of `victimId` by `attackerId` that actor `sender` tells of: only
    // this client or the victim's owner (the master for a bot) may.
    static inline core::Hook<bool(int32_t victimId, int32_t attackerId, int sender)> isKillTold{
        "VoiceDispatcher::isKillTold"};

    static bool IsInitialized() { return m_isInitialized; }

    // The key of a picked-up bonus type; none for a bonus that has no line.
    static std::optional<VoiceEventKey> BonusKey(int32_t bonusType);
    // True to stay silent: the shot already damaged another ship first. Only the naval title filters.
    bool CorrectHits(int32_t attackerId, int32_t victimId, int32_t shotId);

    void Awake() override;
    void OnDestroy() override;

private:
    void Subscriptions(bool subscribe);

    void OnSACLOSLaunchRequired(EventInfo_B& info);
    void OnSACLOSAimed(EventInfo_IB& info);
    void OnMissileThreat(EventInfo_B& info);
    void OnFlareLaunchRequired(EventInfo_B& info);
    void OnVehicleCrashing(EventInfo_I& info);
    void OnShellHit(EventInfo_U& info);
    void OnTankTakeDamageNeedVoice(EventInfo_SimpleEvent& info);
    void OnHelicopterKilled(EventInfo_IIV& info);
    void OnItemTaken(EventInfo_IIII& info);
    void OnTankOutOfTime(EventInfo_I& info);
    void OnVoiceRequired(EventInfo_I& info);
    void OnModuleReceived(EventInfo_U& info);
    void OnVehicleInstalled(EventInfo_I& info);
    void OnGameUpdateRequired(EventInfo_SimpleEvent& info);
    void OnQuestCompleted(EventInfo_I& info);
    void OnTargetAimed(EventInfo_IIB& info);
    void OnTankDamageApplied(EventInfo_U& info);
    void OnWeaponOverheated(EventInfo_I& info);
    void OnTankKilled(EventInfo_III& info);
    void OnPatternExpired(EventInfo_I& info);
    void OnDecalExpired(EventInfo_II& info);
    void OnTankShotMissed(EventInfo_II& info);
    void OnBattleChatCommand(EventInfo_U& info);

    struct State {
        bool m_isInitialized = false;
    };
    static constexpr auto m_isInitialized = engine::LiveField{&State::m_isInitialized};

    RepeatedShotFilter lastShotId;
};
