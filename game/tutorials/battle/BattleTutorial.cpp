#include "game/tutorials/BattleTutorial.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Label.h"
#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/rules/BonusItem.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"
#include "game/tutorials/battle/SkipLessonButton.h"

ENGINE_REGISTER_COMPONENT(BattleTutorial, "BattleTutorial");

engine::Transform* BattleTutorial::Arrow() const { return arrow.get(); }
engine::GameObject* BattleTutorial::ClosestEnemy() const { return closestEnemy.get(); }
engine::Animation* BattleTutorial::Emersion() const { return emersion.get(); }
engine::ui::Label* BattleTutorial::LblTutorMessage() const { return lblTutorMessage.get(); }
SkipLessonButton* BattleTutorial::SkipButton() const { return skipLessonButton.get(); }
engine::GameObject* BattleTutorial::TouchLesson() const { return touchLesson.get(); }
BattleTutorial_PC_Part* BattleTutorial::PC_Part() const { return battleTutorial_PC_Part.get(); }
BonusItem::BonusItem* BattleTutorial::ClosestBonus() const { return closestBonus.get(); }

void BattleTutorial::Awake() {}
void BattleTutorial::OnDestroy() {}
void BattleTutorial::Fields(engine::FieldVisitor&) {}
void BattleTutorial::Skip(engine::GameObject*) {}
void BattleTutorial::OnBattleEnd(EventInfo_I&) {}
void BattleTutorial::SetActiveControls(bool) {}
void BattleTutorial::Init(EventInfo_SimpleEvent&) {}
engine::Routine BattleTutorial::Lessons() { co_return; }
void BattleTutorial::SetAnimationDirection(AnimDirections) {}
engine::Routine BattleTutorial::ShowTutorMessage(std::string, int32_t) { co_return; }
void BattleTutorial::SetTutorialMessage(const std::string&, int32_t) {}
engine::Routine BattleTutorial::HideTutorMessage() { co_return; }
engine::Routine BattleTutorial::MoveLesson() { co_return; }
engine::Routine BattleTutorial::GetClosestBonus() { co_return; }
void BattleTutorial::CountBotKills(EventInfo_III&) {}
void BattleTutorial::SetUpArrow() {}
engine::Routine BattleTutorial::CheckIfPickUpBonusLessonIsDone() { co_return; }
engine::Routine BattleTutorial::CheckIfMoveLessonIsDone() { co_return; }
engine::Routine BattleTutorial::FireLesson() { co_return; }
engine::Routine BattleTutorial::KillEnemiesLesson() { co_return; }
engine::Routine BattleTutorial::GreetingsCommander() { co_return; }
engine::Routine BattleTutorial::ShowReminder() { co_return; }
engine::Routine BattleTutorial::PickUpBonusLesson() { co_return; }
engine::Routine BattleTutorial::GetClosestEnemy() { co_return; }
void BattleTutorial::TurnArrow(const engine::Vector3&) {}
void BattleTutorial::InitBlinkingRoutines(const Sprites*, BlinkingMode) {}
void BattleTutorial::InitBlinkingRoutines(const Objects*, BlinkingMode) {}
void BattleTutorial::StopBlinkingRoutines() {}
void BattleTutorial::Complete() {}
void BattleTutorial::SetArrowActive(bool) {}
engine::Routine BattleTutorial::Tutorial() { co_return; }
engine::Routine BattleTutorial::Skipping() { co_return; }
void BattleTutorial::StopLessons() {}
void BattleTutorial::OnStatTableChangeVisibility(EventInfo_B&) {}
void BattleTutorial::OnExitToHangar(EventInfo_SimpleEvent&) {}
void BattleTutorial::OnPickUpBonus(EventInfo_IIII&) {}
void BattleTutorial::Subscribe(bool) {}
