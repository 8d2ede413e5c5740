#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

class ActivatedUpDownButton;

// The battle screen's zoom button: a press asks the battle camera to toggle its zoom, and the button shows
// itself active while the camera says it is zoomed.
class ZoomButton : public engine::Script {
public:
    static ZoomButton* Instance();
    engine::ui::UIItem* UIItem() const { return sprZoom.get(); }
    // Sends ChangeZoomState, unless the score table covers the battle.
    void ChangeZoomState();

    engine::Ref<engine::ui::UIItem> sprZoom;
    engine::Ref<ActivatedUpDownButton> activationScript;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Run at start, after each zoom change and when the own vehicle is killed.
    virtual void UpdateButton() {}

private:
    void OnZoomStateChanged(EventInfo_B& info);
    void OnTankKilled(EventInfo_III& info);
};
