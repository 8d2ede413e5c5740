#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/ui/fwd.h"

// The button that switches between full screen and a window. No platform of this build offers it, so it
// keeps itself hidden.
class Fullscreen : public engine::Script {
public:
    engine::Ref<LabelLocalizationAgent> fullscreenLabelAgent;

    static bool IsTargetPlatformForShowingButton() { return false; }
    static bool IsCurPageSuitableForShowingButton();

    void UpdateButtonState();
    // The button's click.
    void ChangeState();
    void GoWindow();
    void GoFullscreen();

    void WindowModeChanged(EventInfo_SimpleEvent&);
    void OnHangarPageChanged(EventInfo_U&);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateLabel();
};
