#pragma once

#include <cstdint>
#include <functional>

#include "game/core/tools/Hook.h"

// Reports the player's earning and spending of silver and gold to the platform game service as counted
// events, from the difference between the balances it last reported and the new ones.
class GPGSWrapper {
public:
    // This client's share of the statics.
    struct State {
        int32_t previousSilverAmountTotal = 0;
        int32_t previousGoldAmountTotal = 0;
    };

    // Signs in through the achievements when they exist; the callback is not called when there are none
    // or the build may not sign in.
    static inline core::Hook<void(std::function<void(bool)>)> authenticateIfNeeded{
        "GPGSWrapper::authenticateIfNeeded"};

    GPGSWrapper() = delete;

    // Entry point with the balances after a change.
    static void LogBalanceChange(int32_t silverTotal, int32_t goldTotal);
    static void LogBalanceChangeInternal(int32_t silverTotal, int32_t goldTotal);
    static const State& Totals();
    static void ResetForTests();
};
