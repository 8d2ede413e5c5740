#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/ui/HangarPage.h"

// One series of advice panels, paged through with wrap-around at both ends.
class HowToPlayAdvicesManager : public engine::Script {
public:
    std::vector<engine::Ref<engine::GameObject>> advices;
    int32_t currentAdviceIndex = 0;

    // Logs the panel it shows, so that a run shows what the player reads.
    void SetActiveAdvice(int32_t index);
    void NextAdvice() { SetActiveAdvice(currentAdviceIndex + 1); }
    void PreviousAdvice() { SetActiveAdvice(currentAdviceIndex - 1); }

    // Each time the series is switched on it starts again at its first panel.
    void OnEnable() override { SetActiveAdvice(0); }
    void Fields(engine::FieldVisitor& f) override;
};

// The hangar's how-to-play page: always shows the touch series.
class HowToPlayPage : public HangarPage {
public:
    engine::Ref<HowToPlayAdvicesManager> forPC;
    engine::Ref<HowToPlayAdvicesManager> forMobile;
    engine::Ref<HowToPlayAdvicesManager> currentAdvicesManager;
    engine::Ref<engine::ui::Button> buttonNext;
    engine::Ref<engine::ui::Button> buttonPrevious;

    void NextAdvice();
    void PreviousAdvice();

    void Create() override;
    void Destroy() override;
    void Init() override;
    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnNextClick(engine::GameObject*) { NextAdvice(); }
    void OnPreviousClick(engine::GameObject*) { PreviousAdvice(); }
};
