/*
 * Turns changes of the silver and gold balances into counted events of the platform game service.
 * LogBalanceChange decides whether a report may be made and signs the player in if needed, then
 * LogBalanceChangeInternal compares the new totals with the stored ones. The stored totals move on
 * only when that comparison has been made, so a change that couldn't be reported is part of the
 * next difference.
 */
#include "game/services/GPGSWrapper.h"

#include <cstdlib>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/sdk/PlayGames.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ServiceSettings.h"

namespace {

// Two edition flags joined into one mask, so a single IsGame call tests for both.
constexpr Game STORE_EDITIONS =
    static_cast<Game>(static_cast<int32_t>(Game::AmazonBuild) | static_cast<int32_t>(Game::ZevuraBuild));

GPGSWrapper::State& Totals() {
    return engine::Live<GPGSWrapper::State>();
}

bool IsStoreEdition() {
    return GameData::IsGame(GameData::CurrentGame(), STORE_EDITIONS);
}

// Counts one currency's change on its earning or spending event; a balance never reported is only kept.
void Report(ServiceSettings::Service& service, int32_t previous, int32_t total,
            ServiceSettingsKeys::Field earning, ServiceSettingsKeys::Field spending) {
    if (previous == 0 || previous == total)
        return;
    // The sign picks the event and the size is the count: from 1000 to 900 is -100, which adds 100
    // to the spending event.
    const int32_t difference = total - previous;
    const std::string event = service.Item(difference > 0 ? earning : spending);
    const auto steps = static_cast<uint32_t>(std::abs(difference));
    engine::Debug::Log(core::Format("The game service counts {0} on the event {1}", steps, event));
    engine::sdk::PlayGames::IncrementEvent(event, steps);
}

}  // namespace

void GPGSWrapper::LogBalanceChange(int32_t silverTotal, int32_t goldTotal) {
    if (IsStoreEdition())
        return;
    // Without a local user the call ends here: no sign-in is tried and the stored totals stay.
    if (!engine::sdk::PlayGames::HasLocalUser())
        return;
    if (engine::sdk::PlayGames::IsAuthenticated()) {
        LogBalanceChangeInternal(silverTotal, goldTotal);
        return;
    }
    // The answer may come after this call has returned, so both totals are captured by value.
    authenticateIfNeeded([silverTotal, goldTotal](bool success) {
        if (success)
            LogBalanceChangeInternal(silverTotal, goldTotal);
        else
            engine::Debug::LogError(core::Format(
                "Cant LogBalanceChange silver: {0}, gold: {1} because social authentication failed!",
                silverTotal, goldTotal));
    });
}

// Can be called directly as well as from the entry point, so it tests the edition itself.
void GPGSWrapper::LogBalanceChangeInternal(int32_t silverTotal, int32_t goldTotal) {
    if (IsStoreEdition())
        return;
    ServiceSettings* settings = ServiceSettings::Services();
    ServiceSettings::Service* service =
        settings ? settings->Item(ServiceSettingsKeys::Service::GooglePlayGames) : nullptr;
    // Without an entry for this service the call ends silently; an error is logged just when the
    // settings themselves are missing. The totals stay as they were in both cases.
    if (!service) {
        if (!settings)
            engine::Debug::LogError("No service settings: the balance change is not reported");
        return;
    }
    State& totals = ::Totals();
    Report(*service, totals.previousSilverAmountTotal, silverTotal,
           ServiceSettingsKeys::Field::GettingSilverEventKey,
           ServiceSettingsKeys::Field::SpendingSilverEventKey);
    Report(*service, totals.previousGoldAmountTotal, goldTotal,
           ServiceSettingsKeys::Field::GettingGoldEventKey, ServiceSettingsKeys::Field::SpendingGoldEventKey);
    // Stored after both reports, which need the old values; storing first would make each
    // difference 0.
    totals.previousSilverAmountTotal = silverTotal;
    totals.previousGoldAmountTotal = goldTotal;
}

const GPGSWrapper::State& GPGSWrapper::Totals() {
    // The leading colons pick the function at file scope; without them the method would call
    // itself.
    return ::Totals();
}

void GPGSWrapper::ResetForTests() {
    ::Totals() = State();
}
