/*
 * Takes the renderer from the part's own object and answers visibility through it, so a part whose
 * renderer is absent, inactive or disabled counts as unseen whatever its flag says.
 */
#include "game/battle/base/BodyMain.h"

#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(BodyMain, "BodyMain");

void BodyMain::Init() {
    renderer = gameObject()->GetComponent<engine::Renderer>();
    isInit = true;
}

bool BodyMain::IsSeenByCamera() const {
    const engine::Renderer* part = renderer.get();
    return part != nullptr && part->isActiveAndEnabled() && isSeenByCamera;
}

void BodyMain::Fields(engine::FieldVisitor& f) {
    f("renderer", renderer);
}
