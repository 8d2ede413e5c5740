#pragma once

#include "game/core/tools/Hook.h"

// Where the profile tells the social layer that the invite bonus came or went.
struct InviteBonusLink {
    // Raises the social layer's invite-bonus event; false when nobody listens to it.
    static inline core::Hook<bool()> lastInviteChanged{"InviteBonusLink::lastInviteChanged"};
};
