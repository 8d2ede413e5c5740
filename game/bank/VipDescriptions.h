#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The labels that state what VIP adds to the experience and the silver of a battle, in per cent.
class VipDescriptions : public engine::Script {
public:
    engine::Ref<engine::ui::Label> lblExp;
    engine::Ref<engine::ui::Label> lblSilver;

    void UpdateElements();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnRefresh(EventInfo_SimpleEvent&);
};
