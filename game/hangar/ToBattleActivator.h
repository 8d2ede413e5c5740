#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class ActivatedUpDownButton;

// Lets the battle button be pressed only while a crew is installed.
class ToBattleActivator : public engine::Script {
public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<ActivatedUpDownButton> activatedUpDownButton;

private:
    void Refresh();
    void OnVehicleSelected(EventInfo_I&);
    void OnCrewInstalled(EventInfo_I&);
};
