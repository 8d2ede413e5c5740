/*
 * Turns a finished invitation into a server request for fuel and, when the server reports success,
 * into one analytics event with the caller's optional steps run around it.
 */
#include "game/social/SocialInviteBonus.h"

#include "engine/object/Script.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/social/SocialSettings.h"

std::string SocialInviteBonus::FuelLine() {
    return "Fuel inreased by " + std::to_string(GameDataOptions::fuelForInvite.live());
}

void SocialInviteBonus::Grant(engine::Script* owner, InviteAnalyticsAction action, Steps steps) {
    if (!SocialSettings::IsBonusForInviteAvailable())
        return;
    // The steps move into the callback, which may run after this call has returned.
    Http::Manager::FuelForInvite(Http::ResultCallback::Owned(
        owner, [action, steps = std::move(steps)](bool success, Http::Response&) {
            if (steps.onAnswer)
                steps.onAnswer(success);
            // Only fuel the server paid is reported as got.
            if (!success)
                return;
            // Level and gold are read when the answer arrives, not when the bonus was asked for.
            logEvent(InviteBonusEvent{action, ProfileInfo::Level(), ProfileInfo::Gold()});
            if (steps.afterEvent)
                steps.afterEvent();
        }));
}
