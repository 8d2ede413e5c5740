#pragma once

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

// The podium's side of the workshops: a selected decoration is shown on the podium's ship while it is
// selected, and the ship returns to its installed decorations when the preview ends or a workshop's page is
// left.
class DecorationPreview : public engine::Script {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDecorationSelected(EventInfo_IB& info);
    void OnPageChanged(EventInfo_U& info);
};
