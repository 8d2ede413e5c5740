#pragma once

#include "engine/di/Installer.h"
#include "engine/di/MemoryPool.h"

namespace HV::DI {

// The hangar scene's own bindings: the map selection page, the pool of its cards and the main menu's buttons.
class HangarInstaller : public engine::di::Installer {
public:
    void InstallBindings() override;

    engine::di::MemoryPoolSettings mapSelectorItemPoolSettings;
};

}  // namespace HV::DI
