#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

// The battle tutorial's way out: fades in once the move lesson has run a while and fades out on a skip.
// The fades run on the shared routine host, so a battle end does not cut them short.
class SkipLessonButton : public engine::Script {
public:
    static constexpr float APPEARANCE_SPEED = 1.33F;
    static constexpr float DISAPPEARING_SPEED = 2.0F;
    static constexpr float SHOW_DELAY = 15;
    static constexpr float HIDE_DELAY = 0.33F;

    engine::ui::Button* BtnSkipLesson() const { return btnSkipLesson.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBattleLessonStarted(EventInfo_I& info);
    void BattleTutorialSkipping(EventInfo_SimpleEvent& info);
    void OnBattleEnd(EventInfo_I& info);
    void SetAlpha(float alpha);
    engine::Routine Showing();
    engine::Routine Hiding();

    engine::Ref<engine::ui::Button> btnSkipLesson;
    engine::Ref<engine::ui::SlicedSprite> sprButtonUp;
    engine::Ref<engine::ui::Label> lblSkipLesson;
    engine::Coroutine showingRoutine;
    engine::Coroutine hidingRoutine;
    bool subscribed = false;
};
