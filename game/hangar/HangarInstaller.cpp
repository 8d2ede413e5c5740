/*
 * Binds the hangar scene's own components and the map card pool into the scene container.
 */
#include "game/hangar/HangarInstaller.h"

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItemPool.h"

ENGINE_REGISTER_COMPONENT(HV::DI::HangarInstaller, "HV.DI.HangarInstaller");

namespace HV::DI {

void HangarInstaller::InstallBindings() {
    BindComponentFromScene<MapSelection>(false);
    BindComponentFromScene<MainMenuButtons>(false);
    if (bindTutorialStep)
        bindTutorialStep(*this);
    // The settings are copied when binding, so the factory does not depend on this installer, and
    // later changes to its field do not reach the pool.
    container().BindSingle<MapSelectorItemPool>(
        {}, [settings = mapSelectorItemPoolSettings](engine::di::Container& c) {
            return std::make_unique<MapSelectorItemPool>(c, settings);
        });
}

}  // namespace HV::DI
