/*
 * Prefers the battle screen's camera and otherwise finds one by the control's layer.
 */
#include "game/controls/input/BattleControlsLinks.h"

#include "engine/ui/UICamera.h"

engine::ui::UICamera* BattleControlsLinks::CameraFor(int layer) {
    engine::ui::UICamera* camera = guiCamera();
    return camera ? camera : engine::ui::UICamera::FindCameraForLayer(layer);
}
