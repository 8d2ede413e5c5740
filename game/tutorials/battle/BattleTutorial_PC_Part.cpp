/*
 * Shows key icons beside the tutor's message and takes them away again, and runs the move lesson
 * for the keyboard. Start notes the frame's original length, Align adds to it for each icon shown,
 * and HideTutorMessage puts the noted value back, so a lesson that shows an icon has to end with
 * the hiding. Parts that are not linked are skipped instead of failing.
 */
#include "game/tutorials/battle/BattleTutorial_PC_Part.h"

#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/controls/input/JoystickController.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "game/ui/FittedFrames.h"

namespace {
constexpr int32_t VOICE_MOVE_LESSON_BUTTONS = 55;
}

BattleTutorial* BattleTutorial_PC_Part::Tutorial() const {
    return battleTutorial.get();
}

engine::ui::Sprite* BattleTutorial_PC_Part::Spr() const {
    return spr.get();
}

engine::ui::Sprite* BattleTutorial_PC_Part::SprAlt() const {
    return sprAlt.get();
}

void BattleTutorial_PC_Part::Start() {
    // Has to run before the first Align. Read later, the length would already include an icon's
    // share, and hiding would restore that widened value.
    if (StretchImageByText* stretcher = imageStretcher.get())
        defaultAddToTextLength = stretcher->addToTextLength;
}

void BattleTutorial_PC_Part::Fields(engine::FieldVisitor& f) {
    f("imageStretcher", imageStretcher);
    f("sprXPadding", sprXPadding);
    f("battleTutorial", battleTutorial);
    f("spr", spr);
    f("sprAlt", sprAlt);
}

void BattleTutorial_PC_Part::SetBtnsSprite(engine::ui::Sprite* sprite, const std::string& spriteName) {
    if (sprite == nullptr)
        return;
    // The new picture is set before Align, which reads the icon's size. Align measures and moves
    // `spr` whichever sprite was passed, so showing `sprAlt` leaves that one where it is.
    sprite->gameObject()->SetActive(true);
    sprite->SetSprite(spriteName);
    const BattleTutorial* tutorial = battleTutorial.get();
    const engine::ui::Label* label = tutorial ? tutorial->LblTutorMessage() : nullptr;
    Align(label ? label->text() : std::string());
}

void BattleTutorial_PC_Part::SetBtnsSprite(const std::string& spriteName) {
    SetBtnsSprite(spr.get(), spriteName);
}

// Every call widens the frame again, also for the second icon of a lesson; the hiding restores it.
void BattleTutorial_PC_Part::Align(const std::string& text) {
    StretchImageByText* stretcher = imageStretcher.get();
    engine::ui::Sprite* icon = spr.get();
    if (stretcher == nullptr || icon == nullptr)
        return;
    engine::Transform* place = icon->transform();
    // Back to the origin first, so that the offset below doesn't add up over repeated calls.
    place->SetLocalPosition(engine::Vector3::zero());
    const engine::ui::Label* label = stretcher->textMesh.get();
    const float textWidth = label ? label->MeshDimensionsForString(text).x : 0.0F;
    const float halfWidth = icon->Size().x * 0.5F;
    // The icon is placed by its centre, hence half its width. With a padding of 20, a text 300
    // wide and an icon 60 wide it moves 20 + 300 + 30 = 350 along its own right.
    place->SetLocalPosition(place->localPosition() +
                            place->localRotation() * engine::Vector3::right() *
                                (sprXPadding + textWidth + halfWidth));
    // With the same numbers the frame grows by 30 + 10 = 40. The length must change before
    // StretchImage is called.
    stretcher->addToTextLength += halfWidth + sprXPadding * 0.5F;
    stretcher->StretchImage();
}

engine::Routine BattleTutorial_PC_Part::HideTutorMessage() {
    if (BattleTutorial* tutorial = battleTutorial.get()) {
        tutorial->SetTutorMessageVisible(false);
        tutorial->SetAnimationDirection(BattleTutorial::AnimDirections::reversed);
        if (engine::Animation* emersion = tutorial->Emersion()) {
            emersion->Play();
            // The icons and the frame's length stay as they are until the clip has run, so they
            // don't change while the panel is still sliding.
            co_yield engine::WaitForSeconds(emersion->clip.length);
        }
    }
    for (engine::ui::Sprite* icon : {spr.get(), sprAlt.get()})
        if (icon != nullptr)
            icon->gameObject()->SetActive(false);
    if (StretchImageByText* stretcher = imageStretcher.get())
        stretcher->addToTextLength = defaultAddToTextLength;
}

engine::Routine BattleTutorial_PC_Part::MoveLesson() {
    BattleTutorial* tutorial = battleTutorial.get();
    if (tutorial == nullptr)
        co_return;
    tutorial->SetCurrentBattleLesson(BattleTutorial::BattleLessons::move);
    // The message comes first because SetBtnsSprite measures the label's current text. Placed
    // earlier, the icon would be aligned to the text before this one.
    co_yield tutorial->ShowTutorMessage(tutorial->KeyMove(), VOICE_MOVE_LESSON_BUTTONS);
    SetBtnsSprite(spr.get(), "arrowBtns");
    // A missing manager, an empty list or a dead reference to the first stick is passed over, and
    // the lesson goes on without it.
    if (JoystickManager* sticks = JoystickManager::Instance(); sticks && !sticks->joysticks.empty())
        if (JoystickController* first = sticks->joysticks.front().get())
            first->SetIsOn(true);
    co_yield tutorial->CheckIfMoveLessonIsDone();
    co_yield HideTutorMessage();
}
