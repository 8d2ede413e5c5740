/*
 * Counts down on a label, beeps through the last seconds of a battle and shows the room's ping, in
 * three components that do not depend on each other. Counter and PingShow work from a call
 * repeated once a second, while CountdownBeep polls the battle clock every frame and leaves the
 * beeping to a coroutine. OnStop is raised only in Count, which MoveToEnd also goes through, so a
 * forced end updates the label and cancels the repeat just as a timed one does.
 */
#include "game/hud/Counter.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(Counter, "Counter");
ENGINE_REGISTER_COMPONENT(CountdownBeep, "CountdownBeep");
ENGINE_REGISTER_COMPONENT(PingShow, "PingShow");

namespace {

// Names the repeating call, so that CancelInvoke finds the one InvokeRepeating made; both must use
// the same name.
constexpr const char* COUNT = "Count";
constexpr const char* SHOW = "Show";

#ifdef NDEBUG
constexpr bool DEVELOPMENT_BUILD = false;
#else
constexpr bool DEVELOPMENT_BUILD = true;
#endif

}  // namespace

void Counter::Awake() {
    textMesh = GetComponent<engine::ui::Label>();
    isActive = false;
}

void Counter::StartTimer(int count, bool showCounter) {
    CancelInvoke(COUNT);
    countAtStart = count;
    // Starts one too high because Count lowers the value before showing it, and its first call has
    // no delay: a start at 3 shows 3, 2, 1, 0.
    currentCount = count + 1;
    InvokeRepeating(
        COUNT, [this] { Count(); }, 0, 1);
    isActive = true;
    if (engine::ui::Label* label = textMesh.get())
        label->gameObject()->SetActive(showCounter);
}

void Counter::Count() {
    --currentCount;
    if (engine::ui::Label* label = textMesh.get())
        label->SetText(std::to_string(currentCount));
    if (currentCount > 0)
        return;
    CancelInvoke(COUNT);
    // The label is written before this, so listeners already find the final value on it. A start
    // at 0 gets here on the first call.
    OnStop.Invoke();
    isActive = false;
}

void Counter::StopTimer() {
    CancelInvoke(COUNT);
    isActive = false;
}

void Counter::MoveToEnd() {
    if (!isActive)
        return;
    // Count lowers this to 0 and so takes its normal ending path at once.
    currentCount = 1;
    Count();
    isActive = false;
}

void CountdownBeep::Fields(engine::FieldVisitor& f) {
    f("timerTickSound", timerTickSound);
}

int CountdownBeep::TimeLeft() const {
    const BattleController* battle = BattleController::Instance();
    // The -1 for no battle fails the lower bound in Update, so no countdown starts.
    return battle ? battle->TimeRemaining() : -1;
}

void CountdownBeep::Update() {
    const int remaining = TimeLeft();
    if (remaining >= 0 && static_cast<float>(remaining) <= COUNTDOWN_REMAINING_TIME_MAX)
        PlayCountdownSound();
}

void CountdownBeep::PlayCountdownSound() {
    // Update calls this on every frame inside the countdown window; without the check the
    // coroutine would restart, and beep, each time.
    if (countdownStarted)
        return;
    if (countdownSoundPlayingRoutine)
        StopCoroutine(countdownSoundPlayingRoutine);
    countdownStarted = false;
    countdownSoundPlayingRoutine = StartCoroutine(CountdownRoutine());
}

void CountdownBeep::StopCountdownSound() {
    if (countdownSoundPlayingRoutine)
        StopCoroutine(countdownSoundPlayingRoutine);
    countdownSoundPlayingRoutine = {};
    // A coroutine stopped from outside never reaches its own reset, so the flag has to be cleared
    // here or no later countdown could start.
    countdownStarted = false;
}

engine::Routine CountdownBeep::CountdownRoutine() {
    countdownStarted = true;
    while (true) {
        const float remaining = static_cast<float>(TimeLeft());
        const VehicleController* mine = BattleController::MyVehicle();
        // The clock is read again before each beep, so the loop ends when time runs out, when the
        // clock goes back above the window or when the player's vehicle is gone. Clearing the flag
        // lets Update start it again.
        if (remaining < 1 || remaining > COUNTDOWN_REMAINING_TIME_MAX || !mine) {
            countdownStarted = false;
            co_return;
        }
        ++ticks;
        AudioDispatcher::PlayClipAtPosition(timerTickSound.get(), mine->transform()->position());
        co_yield engine::WaitForSeconds(remaining <= COUNTDOWN_REMAINING_TIME_MIN ? BEEP_FREQUENCY_MIN
                                                                                  : BEEP_FREQUENCY_MAX);
    }
}

void PingShow::Fields(engine::FieldVisitor& f) {
    f("textMesh", textMesh);
}

void PingShow::Awake() {
    // Returning before the repeat is set up means a release build never refreshes the ping.
    if (!DEVELOPMENT_BUILD) {
        gameObject()->SetActive(false);
        return;
    }
    InvokeRepeating(
        SHOW, [this] { Show(); }, 0, 1);
}

void PingShow::Show() {
    engine::ui::Label* label = textMesh.get();
    if (!label)
        return;
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // Without a connection the text is emptied, so an old ping does not stay on screen.
    label->SetText(client && client->IsConnected() ? core::Format("PING: {0}", client->LastRoundTripTime())
                                                   : std::string());
}
