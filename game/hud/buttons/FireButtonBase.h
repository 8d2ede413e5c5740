#pragma once

#include "engine/object/Script.h"
#include "game/battle/weapons/GunShellInfo.h"

// A fire button of the HUD: the kind of shell it fires keys it in the HUD root's table.
class FireButtonBase : public engine::Script {
public:
    GunShellInfo::ShellType shellType = GunShellInfo::ShellType::Usual;

    void Fields(engine::FieldVisitor& f) override;
};
