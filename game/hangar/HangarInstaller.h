#pragma once

#include "engine/di/Installer.h"
#include "engine/di/MemoryPool.h"
#include "game/core/tools/Hook.h"

namespace HV::DI {

// The hangar scene's own bindings: the map selection page, the pool of its cards, the main menu's buttons and
// the tutorial's step that is part of the scene.
class HangarInstaller : public engine::di::Installer {
public:
    // Binds the scene's tutorial step, which lives above the hangar; absent: it is not bound.
    static inline core::Hook<void(HangarInstaller&)> bindTutorialStep{"HangarInstaller::bindTutorialStep"};

    void InstallBindings() override;
    // The one T of the scene, inactive objects included.
    template <class T>
    void BindFromScene() {
        BindComponentFromScene<T>(false);
    }

    engine::di::MemoryPoolSettings mapSelectorItemPoolSettings;
};

}  // namespace HV::DI
