#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/fwd.h"

// Base of the hangar panels that show the sprite of an installed item; refreshes when made and whenever
// the profile comes from the server.
class PanelBase : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> spriteBase;
    // Shows "!" while the item is not available.
    engine::Ref<Indicator> indicator;
    int32_t currentId = -1;

    virtual void Create();
    virtual void Destroy();
    virtual bool IsAvailable(int32_t id) { return id > 0; }
    virtual int32_t GetNewID() { return -1; }
    virtual void UpdateElements();
    virtual void OnEventTrigger(EventId id, EventInfo* payload);
    virtual std::string GetSprite(int32_t) { return {}; }
    virtual void OnClick() {}

    void Awake() override { Create(); }
    void OnDestroy() override { Destroy(); }
    void Fields(engine::FieldVisitor& f) override;
};
