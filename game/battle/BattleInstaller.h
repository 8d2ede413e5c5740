#pragma once

#include "engine/di/Installer.h"

namespace HV::DI {

// The battle scene's own bindings; the battle entry has bound the map card's matchmaker already.
class BattleInstaller : public engine::di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace HV::DI
