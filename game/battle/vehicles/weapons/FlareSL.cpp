/*
 * Attaches a warplane's decoy to its owner, throws heat traps at intervals and removes itself when
 * its time is up. OnInstantiate starts two routines that run side by side: one waits out the
 * duration and destroys the object, the other throws until the count is used up or the owner is
 * gone. Both use consumableInfo without a check, so they start only after IsSetUp has passed.
 */
#include "game/battle/vehicles/weapons/FlareSL.h"

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/WarmTrap_Unit.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/data/ConsumableInfo.h"

ENGINE_REGISTER_COMPONENT(FlareSL, "FlareSL");

namespace {

constexpr float SECONDS_PER_MINUTE = 60;
// Keeps two throws of a very fast rate in different frames' waits.
constexpr float THROW_PAUSE_MARGIN = 0.001F;

}  // namespace

void FlareSL::OnInstantiate(double timestamp) {
    BattleItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    if (owner)
        transform()->SetParent(owner->transform(), true);
    StartCoroutine(TerminateFlare());
    // Without a known owner the flare stays where it was spawned and throws nothing.
    if (owner)
        StartCoroutine(StartInvokeWarmTraps());
}

float FlareSL::InterceptionProbability() const {
    return consumableInfo != nullptr ? consumableInfo->interceptionProbability : 1;
}

engine::AudioClip* FlareSL::WarmTrapSound() const {
    if (!warmTrapSounds.empty())
        return CollectionExtensions::GetRandomItem(warmTrapSounds).get();
    return warmTrapSound.get();
}

engine::Routine FlareSL::TerminateFlare() {
    co_yield engine::WaitForSeconds(consumableInfo->duration);
    // Ends the throwing routine as well, so no trap follows once the flare is due to go.
    StopAllCoroutines();
    engine::Object::Destroy(gameObject());
}

engine::Routine FlareSL::StartInvokeWarmTraps() {
    // The count is a float compared with i: 2.5 lets 0, 1 and 2 through, which makes three traps,
    // and 0 makes none.
    for (int i = 0; consumableInfo->flightDistance > static_cast<float>(i); ++i) {
        // An owner gone in the meantime takes the stream with it.
        VehicleController* thrower = owner.get();
        if (thrower == nullptr)
            co_return;
        ThrowWarmTrap(*thrower);
        // Without a rate the first trap is the only one.
        if (!(consumableInfo->flightSpeed > 0))
            co_return;
        // The rate is in throws per minute: 30 gives 60 / 30 = 2 s, plus the margin. The check
        // above keeps the divisor positive.
        co_yield engine::WaitForSeconds(SECONDS_PER_MINUTE / consumableInfo->flightSpeed +
                                        THROW_PAUSE_MARGIN);
    }
}

void FlareSL::ThrowWarmTrap(VehicleController& thrower) {
    engine::Transform* body = thrower.Body();
    // A vehicle without a separate body throws from its own transform.
    engine::Transform* from = body != nullptr ? body : thrower.transform();
    engine::GameObject* object = engine::Instantiate(WarmTrap.get(), from->position(), from->rotation());
    if (WarmTrap_Unit* trap = object != nullptr ? object->GetComponent<WarmTrap_Unit>() : nullptr) {
        // The magnitude alone is used, so a negative vehicle speed does not turn the trap's drift
        // round.
        trap->speed = std::abs(thrower.CurrentSpeed());
        engine::Transform* own = thrower.transform();
        // The vehicle's up axis expressed in its own axes, which comes out as (0, 1, 0) whatever
        // way the aircraft is turned.
        trap->direction = own->InverseTransformDirection(own->up());
    }
    AudioDispatcher::PlayClipAtPosition(WarmTrapSound(), thrower.transform()->position(),
                                        thrower.transform());
}

void FlareSL::Fields(engine::FieldVisitor& f) {
    f("WarmTrap", WarmTrap);
    f("warmTrapSound", warmTrapSound);
    f("warmTrapSounds", warmTrapSounds);
}
