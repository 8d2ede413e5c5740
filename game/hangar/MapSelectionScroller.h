/*
 * Declares a script that shares its object with a ScrollArea and scrolls it only while active and
 * enabled.
 */
#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/fwd.h"

class MapSelection;

// Scrolls the map selection's list so that the selected card comes to the middle of the view.
class MapSelectionScroller : public engine::Script {
public:
    engine::ui::ScrollArea* ScrollableArea() const { return scrollableArea.get(); }
    bool WaitingForMapsUpdate() const { return waitingForMapsUpdate; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // In seconds, since it is compared with summed frame times.
    float scrollingDuration = 0.35f;
    engine::Ref<engine::AudioClip> clickSelectMapSound;
    engine::Ref<MapSelection> mapSelection;

private:
    void StartScrolling();
    engine::Routine ScrollToSelected();
    void OnMapsListReady();
    void OnSelectionChanged(engine::ui::ToggleButtonGroup*);
    void OnGameModeChanged(EventInfo_SimpleEvent&);

    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    // The group Awake subscribed to, kept so that OnDestroy leaves that same one.
    engine::Ref<engine::ui::ToggleButtonGroup> listenedGroup;
    // Raised when the selected toggle has no usable card; the next MapsListReady lowers it and
    // scrolls.
    bool waitingForMapsUpdate = false;
};
