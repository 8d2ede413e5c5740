#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

// The hangar button that opens the leaderboard page.
class ScoresButton : public engine::Script {
public:
    static constexpr char PAGE_NAME[] = "ScoresPage";

    void Clicked();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::UIItem> uiItem_;
};
