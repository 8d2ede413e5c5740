#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"

class BattleTutorial;
class StretchImageByText;

// The keyboard-and-mouse half of a battle tutorial: its lesson sequence runs instead of the touch one on
// devices that show no touch sticks. One subclass per vehicle kind. It shows key and mouse icons beside the
// tutor's message, widening the message's frame for them, and otherwise uses the tutorial's own panel,
// arrow and lessons.
class BattleTutorial_PC_Part : public engine::Script {
public:
    virtual std::string KeyFire() const { return "tutorialMessageKey_9"; }
    virtual std::string KeyUseSuperWeapon() const { return "tutorialMessage_16"; }
    virtual engine::Routine Lessons() = 0;
    virtual engine::Routine MoveLesson();
    // The tutorial's own hiding, then the icons hidden and the frame back to its length.
    virtual engine::Routine HideTutorMessage();

    // Shows the icon with the named sprite and places `spr` right of the tutor's message.
    void SetBtnsSprite(engine::ui::Sprite* sprite, const std::string& spriteName);
    void SetBtnsSprite(const std::string& spriteName);
    // Puts `spr` right of the text and widens the frame by it; nothing without a frame.
    void Align(const std::string& text);

    BattleTutorial* Tutorial() const;
    engine::ui::Sprite* Spr() const;
    engine::ui::Sprite* SprAlt() const;
    float DefaultAddToTextLength() const { return defaultAddToTextLength; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::Ref<StretchImageByText> imageStretcher;
    float sprXPadding = 20;
    engine::Ref<BattleTutorial> battleTutorial;
    float defaultAddToTextLength = 0;
    engine::Ref<engine::ui::Sprite> spr;
    engine::Ref<engine::ui::Sprite> sprAlt;
};
