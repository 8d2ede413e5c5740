#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/tools/Hook.h"

// Turns the game events of the bus, from the hangar and from battle, into analytics records for the one
// analytics door. It also keeps event chains: an occurrence reported only when a second game event follows
// a first one. The chains are the client's, not the component's: they outlive scenes and the component.
class AnalyticsDispatcher : public engine::Script {
public:
    // An open chain: the enumeration value that names it, by its plain name, and what its start was given.
    struct EventChain {
        std::string key;
        std::vector<std::string> args;
    };
    // This client's open chains and their completion event.
    struct State;

    // What the dispatcher reads of the battle above it.
    static inline core::Hook<int()> myPlayerId{"AnalyticsDispatcher::myPlayerId"};
    static inline core::Hook<std::string()> currentMapName{"AnalyticsDispatcher::currentMapName"};

    // The first start of a key wins while its chain is open.
    template <engine::NamedEnum E>
    static void StartEventChain(E key, std::vector<std::string> args) {
        StartEventChain(KeyOf(key), std::string(engine::EnumName(key)), std::move(args));
    }
    template <engine::NamedEnum E>
    static void BreakEventChain(E key) {
        BreakEventChain(KeyOf(key));
    }
    // Raises EventChainCompleted with the open chain of the key and then drops it; nothing without one.
    template <engine::NamedEnum E>
    static void TryFinalizeEventChain(E key) {
        TryFinalizeEventChain(KeyOf(key));
    }
    static engine::Event<EventChain>& EventChainCompleted();
    // The chain a VIP-only item's click opens once the player agrees to go to the VIP shop.
    static void StartVipChain(int32_t itemId);
    // Whether a chain of the key is open.
    template <engine::NamedEnum E>
    static bool IsEventChainOpen(E key) {
        return IsEventChainOpen(KeyOf(key));
    }

    void Awake() override;
    void OnDestroy() override;

private:
    // A chain's key: its enumeration type and value together.
    using ChainKey = std::pair<std::type_index, int64_t>;
    template <class E>
    static ChainKey KeyOf(E key) {
        return {std::type_index(typeid(E)), static_cast<int64_t>(key)};
    }
    static void StartEventChain(const ChainKey& key, std::string name, std::vector<std::string> args);
    static void BreakEventChain(const ChainKey& key);
    static void TryFinalizeEventChain(const ChainKey& key);
    static bool IsEventChainOpen(const ChainKey& key);

    void Subscribe(bool on);
    void OnBattleLessonStarted(EventInfo_I& info);
    void OnBattleLessonAccomplished(EventInfo_I& info);
    void OnBattleTutorialSkipping(EventInfo_SimpleEvent& info);
    void OnTutorialStarted(EventInfo_I& info);
    void OnTutorialCompleted(EventInfo_I& info);
    void OnPlayerFled(EventInfo_SimpleEvent& info);
    void OnBattleEnd(EventInfo_I& info);
    void OnTroubleDisconnect(EventInfo_SimpleEvent& info);
    void OnPhotonDisconnectWithCause(EventInfo_S& info);
    void OnProfileServerChoosed(EventInfo_SimpleEvent& info);
    void OnConsumableUsed(EventInfo_II& info);
    void OnConsumableBought(EventInfo_I& info);
    void OnVipConsumableClicked(EventInfo_I& info);
    void OnVipAccountPurchased(EventInfo_SimpleEvent& info);
    void OnDailyBonusTaken(EventInfo_I& info);
    void OnFortuneWheelRolled(EventInfo_I& info);
    void OnConsumableKitBought(EventInfo_I& info);
    void OnSettingsSubmited(EventInfo_SimpleEvent& info);
    void OnCamouflageBought(EventInfo_I& info);
    void OnStickerBought(EventInfo_I& info);
    void OnPageChange(std::string previous, std::string next);
    void OnEventChainCompleted(EventChain chain);

    // The leave-battle record, and its battle-lesson twin while an unfinished training battle runs.
    static void LogLeaveBattle(AnalyticsEnums::Action action);
};
