#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/input/InputMapping.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/ui/Factory.h"

class ActivatedUpDownButton;
class TweenBlink;
class UserRemapKeyboard;

// One row of the key list: an action (or one pole of an axis action), its general and its alternative key.
// A tap on a key button makes the row wait for a key; the first key held gives the action that key, and
// five seconds of real time without one end the waiting with no change.
class KeyRemapItem : public engine::Script, public IItem {
public:
    struct Data {
        enum class ButtonType : int32_t { General = 0, Alternative = 1 };

        // Position of the action among the map's actions; both poles of an axis share it.
        int Index = 0;
        const engine::InputAction* InputAction = nullptr;
        engine::AxisContribution AxisContribution = engine::AxisContribution::Positive;
        // Entry 0 is the general key, entry 1 the alternative one.
        std::vector<engine::ActionElementMap> ActionElementMaps;
        std::string Name;
        std::string LocKey;

        std::optional<engine::ActionElementMap> GetButtonActionElementMap(ButtonType type) const;
    };
    using ButtonType = Data::ButtonType;

    static constexpr float ASSIGMENT_TIMEOUT = 5.0F;

    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::Label> actionName;
    engine::Ref<engine::ui::Label> lblGeneralText;
    engine::Ref<engine::ui::Label> lblAlternativeText;
    engine::Ref<TweenBlink> tweener;
    engine::Ref<ActivatedUpDownButton> commonActivator;
    // By button type.
    std::vector<engine::Ref<ActivatedUpDownButton>> itemsActivators;

    const Data& data() const { return data_; }
    bool IsRemapInProcess() const { return isRemapInProcess; }
    ButtonType RemapBtnType() const { return remapBtnType; }

    // parameters[0]: the row's Data; parameters[1]: the common ParamDict with "parentPanel".
    void Initialize(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    engine::Vector2 GetSize() const override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;

    // The key buttons, found under the row by name: "btnGeneral" and "btnAlternative".
    void OnClickGeneralButton(engine::GameObject* button);
    void OnClickAlternativeButton(engine::GameObject* button);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void BindButtons(bool bind);
    void StartRemap(engine::GameObject* button, ButtonType type);
    void StopRemap();
    engine::ui::Label* KeyLabel(ButtonType type) const;
    std::string KeyText(ButtonType type) const;

    engine::Ref<UserRemapKeyboard> parentPanel;
    Data data_;
    bool isRemapInProcess = false;
    float clickTime = 0;
    engine::Ref<engine::GameObject> remapUiitem;
    ButtonType remapBtnType = ButtonType::General;
};
