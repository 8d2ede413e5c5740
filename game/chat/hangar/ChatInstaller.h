#pragma once

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/di/Installer.h"

namespace HV::DI {

// The hangar's chat: the page and item factories, the transport made as the scene starts, and the window
// and its player menu from their templates under the hangar's chat anchor.
class ChatInstaller : public engine::di::Installer {
public:
    engine::Ref<engine::Template> chatController;
    engine::Ref<engine::Transform> chatTransform;
    engine::Ref<engine::Template> chatMenu;

    void InstallBindings() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace HV::DI
