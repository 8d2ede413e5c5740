#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/text/StringFormat.h"

namespace Halvo::ScreenControls {

// One on-screen button over an interface item: usable while both active (game code) and enabled (the
// component), tinted by that, and with its rectangle on the screen.
class BaseScreenControl : public engine::Script {
public:
    // (control, usable).
    engine::Event<BaseScreenControl*, bool>& StateChangedAction() { return stateChangedAction; }

    bool IsPressed() const;
    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool value);
    bool IsActive() const { return m_isActive && m_isEnabled; }
    // While disabled only the flag is kept; enabling tells the state it holds.
    void SetIsActive(bool value);
    void Activate();
    void Deactivate();
    engine::Rect Area() const { return area; }
    void SetArea(engine::Rect value) { area = value; }
    bool IsInitialized() const { return m_isInitialized; }

    engine::Ref<engine::ui::UIItem> uiItem;
    engine::Ref<engine::ui::Widget> controlSprite;
    float areaExtendQualifier = 0.07F;
    engine::Color colorNormalState = engine::Color::white();
    engine::Color colorDisabledState = engine::Color::white();
    bool m_isDebugEnabled = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void Init();
    virtual void Destroyed();
    virtual void Enabled();
    virtual void Disabled();
    virtual void OnStateChanged();
    virtual void OnDown();
    virtual void OnUp();
    virtual void OnClick();
    virtual void OnRelease();
    virtual void Log(std::string_view message);

    template <class... Args>
    void Log(std::string_view format, const Args&... args) {
        Log(std::string_view(core::Format(format, args...)));
    }

private:
    void CalcArea();
    void Bind(bool on);

    engine::Event<BaseScreenControl*, bool> stateChangedAction;
    engine::Rect area;
    bool m_isInitialized = false;
    bool m_isEnabled = false;
    bool m_isActive = true;
};

// Writes the pressed state of each listed control into its button element of the touch controller once
// per input update, while enabled.
class ScreenController : public engine::Script {
public:
    struct Button {
        // A button element of the touch controller.
        int touchButtonId = 0;
        engine::Ref<BaseScreenControl> guiButton;
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<Button> buttons;

    void Init();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnInputUpdate();

    bool m_isItialized = false;
    engine::Connection inputUpdate;
};

}  // namespace Halvo::ScreenControls
