#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/routine/Routine.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

namespace Http {

// The start-up load of the server options: posts "/options/load", checks the reply envelope, hands the
// options to GameData, starts the clock and announces ServerDataReceived. Every failure ends start-up with
// a critical message, except a lost connection, which asks whether to retry.
class OptionsRequest {
public:
    // This client's share of the statics below.
    struct State {
        MessageBox::Answer userAnswer = MessageBox::Answer::Uncertain;
    };
    // Seconds an attempt may take before the player is asked whether to retry.
    static constexpr float attemptSeconds = 10;
    // A busy server (503 with "Retry-After" and no message of its own) is asked again after the wait it
    // names, of at most `busyWaitSeconds`, for at most `busyPatienceSeconds` of waits in all.
    static constexpr float busyWaitSeconds = 30;
    static constexpr float busyPatienceSeconds = 60;

    // Starts the routine on the request manager and returns at once.
    static void ReceiveServerData();
    static engine::Routine Run();
    // The device description sent as "SystemInfo", as JSON text.
    static std::string CollectSystemInfo();

    // The answer to the retry question; Uncertain while it is open.
    static MessageBox::Answer UserAnswer() { return userAnswer; }

    // What the request waits for before it starts the profile's start-up load and posts: the localiser's
    // texts. Tests put their own answer here.
    static inline core::Hook<bool()> localizationLoaded{"Http::OptionsRequest::localizationLoaded",
                                                        &Localizer::Loaded};

    static void ResetForTests();

private:
    static constexpr auto userAnswer = engine::LiveField{&State::userAnswer};
};

}  // namespace Http
