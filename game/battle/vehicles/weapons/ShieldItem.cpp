/*
 * Runs a consumable's shield on one client from spawn to removal. OnInstantiate attaches the item
 * to its user and schedules ShowShield, which works out the time left and schedules Disappearing.
 * A kill or the destruction of the object can cut in at any stage, and each of these ends goes
 * through End, where the ended flag lets only the first one take effect.
 */
#include "game/battle/vehicles/weapons/ShieldItem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(ShieldItem, "ShieldItem");

namespace {

// Used for both subscriptions. The damage log depends on it too, as it must run after the user's
// own handler has scaled the hit.
constexpr int KILLED_PRIORITY = 3;

bool ShowsAtOnce() {
    return GameData::IsGame(Game::BeastQuarrels | Game::SkyLancer);
}

}  // namespace

void ShieldItem::OnInstantiate(double timestamp) {
    BattleItem::OnInstantiate(timestamp);
    // An item that failed its setup schedules and subscribes to nothing, and OnDestroy skips its
    // announcement for the same reason.
    if (!IsSetUp())
        return;
    const engine::rooms::NetworkView* view = View();
    viewId = view ? view->ViewID() : 0;
    VehicleController* user = owner.get();
    // An item without a user still goes through Disappearing, so that its view id is announced as
    // gone and its object is destroyed.
    if (user == nullptr) {
        Disappearing();
        return;
    }
    engine::Transform* self = transform();
    // Passing false keeps the local values instead of the world placement; the resets below then
    // centre the item on the body, whatever its prefab held.
    self->SetParent(user->Body(), false);
    self->SetLocalPosition(engine::Vector3());
    self->SetLocalRotation(engine::Quaternion::identity());
    self->SetLocalScale(engine::Vector3(1, 1, 1));
    Invoke(
        "ShowShield", [this] { ShowShield(); }, ShowsAtOnce() ? 0 : SHOW_DELAY);
    Subscribe(true);
}

void ShieldItem::ShowShield() {
    // The user can vanish or be killed during the delay. End doesn't cancel this pending call, so
    // the flag has to be checked here.
    VehicleController* user = owner.get();
    if (user == nullptr || ended)
        return;
    const float duration = consumableInfo->duration;
    // The time left from now on, which can be shorter than the full duration passed to the body
    // kit.
    float t = duration;
    if (!GameData::IsGame(Game::BeastQuarrels)) {
        if (!bodykitShowShield(*user, true, duration))
            engine::Debug::LogError(core::Format(
                "<color=yellow>[ShieldItem][ShowShield] BodykitController is null. profileId={0}; "
                "playerName={1};</color>",
                user->data ? user->data->profileId : 0, user->data ? user->data->playerName : std::string()));
        // Without a body kit nothing is drawn, but the shield still ends on time.
        if (!GameData::IsGame(Game::SkyLancer))
            t = duration - SHOW_DELAY;
        // Takes off the time the spawn spent travelling so that the clients end together. For 10 s
        // with the delay, t is 8; a spawn sent at 100.0 and received at 100.3 leaves 7.7. A
        // sender's clock that runs ahead counts as no travel, and a very old reading leaves 0.
        const double initTime = instantiationData->InitTime;
        if (initTime > 0 && std::isfinite(initTime)) {
            // A peer's clock reading is bounded: the spawn's travel can only shorten what is left.
            const double travel =
                std::clamp(instantiationTime - initTime, 0.0, static_cast<double>(std::max(t, 0.0F)));
            t -= static_cast<float>(travel);
        }
    }
    shown = true;
    engine::Debug::Log(core::Format("[Shield] Up on player {0} for {1:F1} s (shield {2}).", user->PlayerId(),
                                    std::max(t, 0.0F), user->Shield()));
    // A duration shorter than SHOW_DELAY makes t negative, for example 1 - 2 = -1; the floor turns
    // that into an immediate end.
    Invoke(
        "Disappearing", [this] { Disappearing(); }, std::max(t, 0.0F));
}

void ShieldItem::Disappearing() {
    End(true);
}

void ShieldItem::End(bool destroyObject) {
    if (ended)
        return;
    // Set before the event goes out, so a handler that leads back here finds the item already
    // ended.
    ended = true;
    VehicleController* user = owner.get();
    // A shield that ends during its delay was never shown, so there is nothing to hide.
    if (user != nullptr && !GameData::IsGame(Game::BeastQuarrels) && shown)
        bodykitShowShield(*user, false, 0);
    if (shown)
        engine::Debug::Log(core::Format("[Shield] Down on player {0}.",
                                        user ? user->PlayerId() : instantiationData->OwnerId));
    shown = false;
    // Sent even when the shield was never shown, because listeners track the item by its view id
    // from the start.
    EventInfo_I destroyed(viewId);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(destroyed);
    if (destroyObject)
        engine::Object::Destroy(gameObject());
}

void ShieldItem::OnVehicleKilled(EventInfo_III& info) {
    // The event arrives for other players' tanks as well. Comparing ids instead of the owner
    // reference still works when the vehicle is already gone.
    if (instantiationData && info.int1 == instantiationData->OwnerId)
        Disappearing();
}

void ShieldItem::OnTankTakesDamage(EventInfo_U& info) {
    const VehicleController* user = owner.get();
    // The event carries a plain list, so its length and types are checked before use: the player
    // hit, the damage, then the attacker. Only the user's own client logs the hit.
    if (!shown || user == nullptr || !user->IsMine() || info.objects.size() < 3 || !info.objects[0].IsInt() ||
        info.objects[0].AsInt() != user->PlayerId() || !info.objects[1].IsInt() || !info.objects[2].IsInt())
        return;
    engine::Debug::Log(core::Format(
        "[Shield] Absorbed a hit on player {0} from player {1}: {2} damage got through; shield {3}.",
        user->PlayerId(), info.objects[2].AsInt(), info.objects[1].AsInt(), user->Shield()));
}

void ShieldItem::OnDestroy() {
    // The pending timers hold this object's pointer, so they must go before it does.
    CancelInvoke();
    // Covers an object removed from outside, such as by a scene change: it still hides the shield
    // and announces the end. After a normal end this call returns at once.
    if (IsSetUp())
        End(false);
    Subscribe(false);
}

void ShieldItem::Subscribe(bool on) {
    // Repeated calls change nothing, so OnDestroy can unsubscribe an item that never subscribed.
    if (on == subscribed)
        return;
    subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::TankKilled, &ShieldItem::OnVehicleKilled>(this, KILLED_PRIORITY);
        Dispatcher::Subscribe<EventId::TankTakesDamage, &ShieldItem::OnTankTakesDamage>(this,
                                                                                        KILLED_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TankKilled, &ShieldItem::OnVehicleKilled>(this);
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &ShieldItem::OnTankTakesDamage>(this);
    }
}
