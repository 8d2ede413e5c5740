#pragma once

#include "engine/di/Installer.h"

namespace HV::DI {

// The hangar's leaderboard: its controller from the scene, as itself and as the controller interface, and
// the score upload, made as the scene starts.
class ScoresInstaller : public engine::di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace HV::DI
