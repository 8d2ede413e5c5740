#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"

class ActivatedUpDownButton;
class ConsumableInfo;
class ProgressBar;

// One slot of the battle loadout on the HUD: the consumable's icon, how many are left, its reload and
// whether it can be used now. While it can, it writes its item's pressed state into the input facade's
// touch controller, and the own vehicle uses the consumable when it sees the mapped action.
class BattleConsumableButton : public engine::Script {
public:
    enum class ButtonState : int32_t { Active = 0, Reloading = 1, Disabled = 2 };

    // What the button reads of the own vehicle's battle consumable of its slot.
    struct ConsumableData {
        int32_t Amount = 0;
        // The engine time from which it can be used again.
        double readyTime = 0;
        float ReloadProgress = 0;
        bool NeedRay = false;
    };

    // The own vehicle's battle consumable of that id. Absent: the battle items are not built, so no
    // vehicle has any and every slot is Disabled.
    static inline core::Hook<std::optional<ConsumableData>(int32_t id)> myVehicleConsumable{
        "BattleConsumableButton::myVehicleConsumable"};
    // Starts or stops the battle interface's alarm sound, each only when it is not already so. Absent: no
    // interface sounds, nothing plays.
    static inline core::Hook<void(bool play)> setAlarmPlaying{"BattleConsumableButton::setAlarmPlaying"};

    static constexpr float BLINK_HALF_PERIOD = 0.4F;
    static constexpr float MIN_ICON_ALPHA = 0.1F;

    engine::Ref<engine::GameObject> countWrapper;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Ref<ActivatedUpDownButton> activatedScript;
    engine::Ref<engine::ui::UIItem> uiitem;
    engine::Ref<ProgressBar> bar;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisabled;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color blinkingColor{1, 0.3F, 0.3F, 1};
    bool changeIconAlpha = false;
    engine::Ref<engine::ui::Sprite> bgForAlarm;

    // Binds the button to a slot of the loadout; a negative id, or one the own vehicle lacks, disables it.
    virtual void Init(int32_t id, int32_t btnIndex);
    // The touch controller's element the button writes: "Use Super Weapon" for a super weapon, else
    // "Use Consumable " and the slot's number from 1.
    std::string ActionElementName() const;
    ButtonState State() const { return state; }
    void SetState(ButtonState value);
    // Null without the vehicle's consumable.
    const ConsumableInfo* Info() const;
    bool IsEmpty() const { return id < 0; }
    ButtonState ActualState() const;
    bool IsStateChanged() const { return ActualState() != state; }
    bool IsDisabled() const { return state == ButtonState::Disabled; }
    // Blinks only an Active button; a request made while it reloads starts when it turns Active.
    void StartBlinking(bool flag);
    bool IsBlinking() const { return blinking; }
    void SetBarPercentage(float value);
    int32_t Id() const { return id; }
    int32_t BtnIndex() const { return btnIndex; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnInputSourceUpdate();

    int32_t id = -1;
    int32_t btnIndex = -1;
    std::optional<ConsumableData> data;

private:
    engine::Routine Blinking(engine::Ref<engine::ui::Sprite> icon, engine::Color first, engine::Color second);
    void RefreshCount();

    ButtonState state = ButtonState::Active;
    engine::Coroutine blinkingRoutine;
    bool blinking = false;
    bool isStartToBlink = false;
    engine::Connection inputSourceUpdate;
};
