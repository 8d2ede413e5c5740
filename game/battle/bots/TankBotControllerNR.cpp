/*
 * Fires this bot's gun as shells that every client makes for itself. On the firing client
 * PrimaryFire registers the shot, fires the shell and tells the other clients; their copies take
 * the message in OnStartBurstFire and fire a shell of their own if it came from the bot's owner.
 * The subscription lasts from JoinBattle to OnDestroy, with a flag that keeps the two in balance.
 * Removal also tags the object, which silences its explosion.
 */
#include "game/battle/bots/TankBotControllerNR.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerNR, "TankBotControllerNR");

namespace {

constexpr int BURST_PRIORITY = 3;

}  // namespace

// False, with nothing fired or sent, when there is no weapon for the current shell type or it is
// still reloading. The shot is registered before the shell flies, so the reload counts from this
// shot.
bool TankBotControllerNR::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    EventInfo_II burst(PlayerId(), static_cast<int>(primaryShellInfo.type));
    // Sent to the others only: this client has just fired its own shell and would otherwise fire a
    // second one.
    Dispatcher::Send<EventId::StartBurstFire>(burst, Dispatcher::EventTargetType::ToOthers);
    return true;
}

void TankBotControllerNR::DoPrimaryFireAsync() {
    TankBotParts::FireShell(*this);
}

void TankBotControllerNR::JoinBattle() {
    TankBotController::JoinBattle();
    // Joining again must not subscribe again, or one announcement could fire more than one shell.
    if (subscribed)
        return;
    Dispatcher::Subscribe<EventId::StartBurstFire, &TankBotControllerNR::OnStartBurstFire>(this,
                                                                                           BURST_PRIORITY);
    subscribed = true;
}

void TankBotControllerNR::OnStartBurstFire(EventInfo_II& info) {
    // Each copy hears the bursts of all such bots, so it first picks out its own by player id. The
    // client that runs the bot has already fired in PrimaryFire.
    if (info.int1 != PlayerId() || IsMine())
        return;
    // Only the bot's owner fires it.
    if (Dispatcher::Sender() != OwnerId()) {
        engine::Debug::LogWarning(
            core::Format("A burst of bot tank {0} announced by actor {1}, not its owner {2}, "
                         "is ignored.",
                         PlayerId(), Dispatcher::Sender(), OwnerId()));
        return;
    }
    // The copy does not ask its own weapon whether it is ready: the owner has decided that
    // already.
    DoPrimaryFireAsync();
}

void TankBotControllerNR::OnDestroy() {
    // Tagged before the common teardown, so that an explosion sound asked for during it is already
    // dropped by PlayExplosionSound.
    gameObject()->SetTag(REMOVED_TAG);
    TankBotController::OnDestroy();
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::StartBurstFire, &TankBotControllerNR::OnStartBurstFire>(this);
    subscribed = false;
}

void TankBotControllerNR::PlayExplosionSound() {
    if (!gameObject()->CompareTag(REMOVED_TAG))
        TankBotController::PlayExplosionSound();
}
