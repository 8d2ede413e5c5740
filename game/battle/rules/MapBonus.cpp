/*
 * Keeps a bonus item hidden while an appearance effect plays, then reveals it at a moment taken
 * from the room's service clock. Show hides the item, creates the effect and works out the delay,
 * in that order, and then starts the coroutine that polls the clock. The coroutine destroys the
 * effect and reveals the item; OnDestroy removes an effect that is still there when the component
 * goes first.
 */
#include "game/battle/rules/MapBonus.h"

#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(MapBonus, "MapBonus");

namespace {
// Reads 0 without a connected client, so a bonus with a due time above 0 stays hidden until the
// clock is back.
double RoomTime() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() ? client->ServiceTime() : 0;
}
}  // namespace

void MapBonus::Show() {
    BonusItem::BonusItem* item = bonusItem.get();
    if (item == nullptr)
        item = gameObject()->GetComponent<BonusItem::BonusItem>();
    if (item == nullptr)
        return;
    bonusItem = engine::Ref<BonusItem::BonusItem>(item);
    item->SetVisible(false);
    if (const engine::GameObject* effect = appearanceEffect.get()) {
        engine::GameObject* created =
            engine::Instantiate(effect, item->transform()->position(), engine::Quaternion::identity());
        created->SetActive(true);
        createdEffect = engine::Ref<engine::GameObject>(created);
    }
    // Needs the effect created above, since the clip length is read from that copy.
    SetDelayTime();
    StartCoroutine(CheckAppearance());
}

void MapBonus::SetDelayTime() {
    appearanceDelay = BonusDispatcher::mapBonusAppearanceTime;
    // A ship's pick-up rises from the water for as long as its effect's animation runs.
    const engine::GameObject* created = createdEffect.get();
    const auto* animation = created ? created->GetComponentInChildren<engine::Animation>() : nullptr;
    if (animation != nullptr && animation->clip.length > 0)
        appearanceDelay = animation->clip.length;
}

engine::Routine MapBonus::CheckAppearance() {
    while (true) {
        BonusItem::BonusItem* item = bonusItem.get();
        if (item == nullptr)
            co_return;
        // With an appearance time of 100 and a delay of 2, the first check at or after 102 passes,
        // up to about CHECK_INTERVAL late.
        if (RoomTime() >= item->info.appearanceTime + appearanceDelay) {
            if (engine::GameObject* created = createdEffect.get())
                engine::Object::Destroy(created);
            createdEffect = {};
            // An item taken during the wait stays hidden.
            if (!item->IsTaken())
                item->SetVisible(true);
            co_return;
        }
        co_yield engine::WaitForSeconds(CHECK_INTERVAL);
    }
}

void MapBonus::OnDestroy() {
    if (engine::GameObject* created = createdEffect.get())
        engine::Object::Destroy(created);
}

void MapBonus::Fields(engine::FieldVisitor& f) {
    f("appearanceEffect", appearanceEffect);
    f("bonusItem", bonusItem);
    f("appearanceDelay", appearanceDelay);
}
