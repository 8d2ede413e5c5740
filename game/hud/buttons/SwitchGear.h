#pragma once

#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Range.h"

// One mark of the touch layout's gear column: lit while the ship's gear reaches it.
class IndicatorGear : public engine::Script {
public:
    // After this delay its sprites join the movement stick's group, so they come and go with the stick.
    static constexpr float ADD_TO_GROUP_DELAY = 1.0F;

    engine::Ref<engine::GameObject> activeIndicatorGear;
    bool isAddInGuiControl = false;
    std::vector<engine::Ref<engine::ui::Sprite>> sprites;

    int Index() const { return index; }
    IndicatorGear* SetIndex(int gear);
    void ActivatedIndicator(int gear);
    void ActivatedIndicator();
    bool IsLit() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void AddToGuiControl();

    int index = 0;
};

// The touch layout's gear display: a column of marks built for the ship's gear range.
class SwitchGear : public engine::Script {
public:
    engine::Ref<engine::GameObject> prefabIndicatorGear;
    engine::Ref<engine::Transform> parentPositive;
    engine::Ref<engine::Transform> parentNegative;
    float offsetCenter = 0;
    float offset = 0;
    engine::Ref<engine::GameObject> strokePositive;
    engine::Ref<engine::GameObject> strokeNegative;

    // Set only on the touch layout.
    static SwitchGear* Instance();

    // Rebuilds the marks, dark; without a range it takes the one stored.
    void Init(std::optional<Halvo::Range::Range> range);
    void UpdateActivity();
    int LastGear() const { return lastGear; }
    const std::vector<engine::Ref<IndicatorGear>>& PositiveGears() const { return indicatorPositiveGears; }
    const std::vector<engine::Ref<IndicatorGear>>& NegativeGears() const { return indicatorNegativeGears; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnBattleGUIIntialized(EventInfo_SimpleEvent&);

private:
    void OnGearSwitched(EventInfo_II& info);
    IndicatorGear* MakeMark(engine::Transform* parent, float y, int gear);

    int lastGear = 0;
    std::optional<Halvo::Range::Range> rangeCountGear;
    std::vector<engine::Ref<IndicatorGear>> indicatorPositiveGears;
    std::vector<engine::Ref<IndicatorGear>> indicatorNegativeGears;
    bool subscribed = false;
};

// The keyboard-and-mouse layout's gear display: a pointer moved along a fixed scale.
class SwitchGearPC : public engine::Script {
public:
    struct GearPC {
        engine::Ref<engine::Transform> transform;
        int gear = 0;

        bool isGear(int g) const { return g == gear; }
        float Y() const;
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<GearPC> gears;
    engine::Ref<engine::Transform> indicator;

    static SwitchGearPC* Instance();
    void Switch(int gear);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnGearSwitched(EventInfo_II& info);

    bool subscribed = false;
};
