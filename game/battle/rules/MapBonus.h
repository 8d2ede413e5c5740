#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
namespace BonusItem {
class BonusItem;
}

// A map bonus shows itself at the same room-service time on every client: its creation time plus the
// appearance delay, with the appearance effect played until then.
class MapBonus : public engine::Script {
public:
    static constexpr float CHECK_INTERVAL = 0.15F;

    // Editor-set: the effect played until the bonus shows (an inactive object of the template).
    engine::Ref<engine::GameObject> appearanceEffect;
    engine::Ref<BonusItem::BonusItem> bonusItem;
    float appearanceDelay = 0;

    void Show();
    void SetDelayTime();
    // The created effect, until the bonus shows.
    engine::GameObject* CreatedEffect() const { return createdEffect.get(); }

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine CheckAppearance();

    engine::Ref<engine::GameObject> createdEffect;
};
