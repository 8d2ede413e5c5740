#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/object/fwd.h"
#include "game/core/tools/Hook.h"

// The analytics actions of the fuel an invitation of friends earns, by the network that reported it.
enum class InviteAnalyticsAction : int32_t {
    GotViaFacebookInvitation = 7,
    GotViaMoimirInvitation = 8,
    GotViaOdnoklassnikiInvitation = 9,
    GotViaVKAndroidInvitation = 10,
    GotViaVKWebGLInvitation = 11,
};

constexpr auto EnumNameTable(InviteAnalyticsAction) {
    using enum InviteAnalyticsAction;
    return std::to_array<engine::EnumEntry<InviteAnalyticsAction>>(
        {{GotViaFacebookInvitation, "GotViaFacebookInvitation"},
         {GotViaMoimirInvitation, "GotViaMoimirInvitation"},
         {GotViaOdnoklassnikiInvitation, "GotViaOdnoklassnikiInvitation"},
         {GotViaVKAndroidInvitation, "GotViaVKAndroidInvitation"},
         {GotViaVKWebGLInvitation, "GotViaVKWebGLInvitation"}});
}

// The analytics event of a paid invitation bonus.
struct InviteBonusEvent {
    static constexpr const char* CATEGORY = "FuelBuying";
    static constexpr const char* LABEL_SUBJECT = "PlayerLevel";
    InviteAnalyticsAction action{};
    int32_t playerLevel = 0;
    int32_t gold = 0;
};

// What an adapter adds to the bonus.
struct InviteBonusSteps {
    // Every answer of the bonus request, before the event; told whether it succeeded.
    std::function<void(bool success)> onAnswer{};
    // After the event of a paid bonus.
    std::function<void()> afterEvent{};
};

// The fuel a network's report of a finished invitation earns, while the profile offers it.
class SocialInviteBonus {
public:
    SocialInviteBonus() = delete;

    // Where the analytics connect: sends the event to the analytics services.
    static inline core::Hook<void(const InviteBonusEvent&)> logEvent{"SocialInviteBonus::logEvent"};

    using Steps = InviteBonusSteps;
    // Asks the server for the bonus when it is available and sends the event once it is paid; `owner`'s
    // death drops the answer.
    static void Grant(engine::Script* owner, InviteAnalyticsAction action, Steps steps = {});
    // The line that tells the fuel an invitation earns, as the adapters log it.
    static std::string FuelLine();
};
