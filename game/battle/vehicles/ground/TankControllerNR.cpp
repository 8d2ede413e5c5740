/*
 * Fires a pooled shell on the owner's client and sends the others an event from which their copies
 * fire too; both paths end in DoPrimaryFireAsync. The spawn part subscribes to that event once the
 * base spawn has run, and OnDestroy drops it. Terrain contacts are counted apart from this, to
 * tell whether the tank stands.
 */
#include "game/battle/vehicles/ground/TankControllerNR.h"

#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(TankControllerNR, "TankControllerNR");

namespace {

constexpr int BURST_PRIORITY = 3;

class TankSpawnNR : public TankSpawn {
public:
    explicit TankSpawnNR(TankControllerNR& tank) : TankSpawn(tank), tank(tank) {}

protected:
    engine::Routine Routine() override {
        co_yield TankSpawn::Routine();
        // The tank may be destroyed while the base spawn runs, so it is checked again before it is
        // subscribed.
        if (tank.IsDestroyed() || tank.gameObject() == nullptr)
            co_return;
        Dispatcher::Subscribe<EventId::StartBurstFire, &TankControllerNR::OnStartBurstFire>(&tank,
                                                                                            BURST_PRIORITY);
    }

private:
    TankControllerNR& tank;
};

}  // namespace

TankControllerNR::TankControllerNR() {
    UsePart(std::make_unique<TankSpawnNR>(*this));
}

void TankControllerNR::OnDestroy() {
    TankController::OnDestroy();
    // Also runs for a tank whose spawn ended before it subscribed.
    Dispatcher::Unsubscribe<EventId::StartBurstFire, &TankControllerNR::OnStartBurstFire>(this);
}

void TankControllerNR::OnCollisionEnter(const engine::Collision& collision) {
    NotePress(collision);
    if (collision.gameObject == nullptr || collision.gameObject->layer() != terrainLayer)
        return;
    onGround = true;
    ++terrainContactPoints;
    PlayCollisionSound(collision);
}

void TankControllerNR::OnCollisionExit(const engine::Collision& collision) {
    // The same filter as on entry, so that exits are counted for the same objects and the two
    // balance.
    if (collision.gameObject == nullptr || collision.gameObject->layer() != terrainLayer)
        return;
    if (--terrainContactPoints <= 0)
        onGround = false;
}

bool TankControllerNR::PrimaryFire() {
    MarkActivity("PrimaryFire");
    const GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;
    auto weapon = weapons.find(shellType);
    // A missing or unready weapon refuses the shot before it is registered or announced; only the
    // activity mark stays.
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    if (simulateFireButtonReloading)
        simulateFireButtonReloading(shellType);
    DoPrimaryFireAsync();
    // This client has already launched its shell above, so the event goes to the others alone.
    EventInfo_II burst(PlayerId(), static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StartBurstFire>(burst, Dispatcher::EventTargetType::ToOthers);
    return true;
}

void TankControllerNR::OnStartBurstFire(EventInfo_II& info) {
    if (ReplaysBurst(info))
        DoPrimaryFireAsync();
}

void TankControllerNR::DoPrimaryFireAsync() {
    engine::Transform* shotPoint = ShotPoint();
    if (shotPoint == nullptr) {
        engine::Debug::LogWarning("shotPoint destroyed, fire cancelled.");
        return;
    }
    const engine::Vector3 position = shotPoint->position();
    engine::Quaternion rotation = shotPoint->rotation();
    // Only the main tank with an aimed target turns its shell: from (0, 2, 0) to a target at (0,
    // 2, 50) it flies along (0, 0, 1). Other shells keep the shot point's rotation.
    if (TargetAimed() && IsMain())
        rotation =
            engine::Quaternion::LookRotation((TargetPosition() - position).normalized(), shotPoint->up());
    LaunchPooledShell(primaryShellInfo.shellPrefabName, position, rotation, ShellDamage::Recorded);
}
