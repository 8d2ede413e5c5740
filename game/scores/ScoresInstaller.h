#pragma once

#include "engine/di/Installer.h"

namespace HV::DI {

// The hangar's leaderboard: the title's controller from the scene, as itself and as the controller
// interface, and the score upload, made as the scene starts.
class ScoresInstaller : public engine::di::Installer {
public:
    void InstallBindings() override;

private:
    template <class Controller>
    void BindController();
};

}  // namespace HV::DI
