#include "game/hangar/HangarCameraManagerBQ.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(HangarCameraManagerBQ, "HangarCameraManagerBQ");

void HangarCameraManagerBQ::Fields(engine::FieldVisitor& f) {
    f("hangarCamera", hangarCamera);
    f("lookPoints", lookPoints);
}

void HangarCameraManagerBQ::Awake() {
    if (const engine::Transform* camera = hangarCamera.get()) {
        startPosition = camera->position();
        startRotation = camera->rotation();
    }
}

void HangarCameraManagerBQ::OnCameraAction(Events action) {
    lastAction = action;
    engine::Transform* camera = hangarCamera.get();
    if (!camera)
        return;
    if (action == Events::OnBackToMainMenu) {
        camera->SetPositionAndRotation(startPosition, startRotation);
        return;
    }
    const auto index = static_cast<std::size_t>(action);
    if (index >= lookPoints.size() || !lookPoints[index])
        return;
    camera->SetPositionAndRotation(lookPoints[index]->position(), lookPoints[index]->rotation());
}
