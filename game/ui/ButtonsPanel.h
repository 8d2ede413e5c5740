#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/StateNotifiers.h"

namespace Halvo::ButtonsPanel {

// A button of a stacked panel; it tells the panel when it is switched on or off.
class PanelButton : public StateEventSender {
public:
    float height = 0;
    // Lower first.
    int32_t priority = 0;

    // The highest top edge minus the lowest bottom edge of the renderers under the button, 0 without any.
    void CalculateHeight();

    void Fields(engine::FieldVisitor& f) override;
};

// A column of buttons of differing heights; a hidden button leaves no gap. While the panel itself is
// switched off, the stacking waits for it to be switched on.
class VerticalPanel : public engine::Script {
public:
    enum class AlignType : int { Top = 0, Center = 1, Bottom = 2 };

    float startYPos = 0;
    float endOffset = 0;
    float spaceBetweenButtons = 10;
    AlignType alignBy = AlignType::Top;
    std::vector<engine::Ref<PanelButton>> buttons;
    bool doAlignOnEnable = false;

    // index -1 (or past the end) appends; a button already in the panel is ignored.
    void AddButton(PanelButton* button, int index);
    virtual void Align();
    virtual void AlignByTop();
    virtual void AlignByBottom();
    virtual void AlignByCenter();
    int GetActiveButtonsCount() const;
    // Top and Bottom; Center stacks nothing.
    void AlignBySide(AlignType alignType);
    void OnButtonStateChanged(StateEventSender* button, bool state);

    void Start() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The buttons that exist and are active and enabled, in list order.
    std::vector<PanelButton*> ShownButtons() const;
};

}  // namespace Halvo::ButtonsPanel

// The hangar's main menu: buttons ordered by priority, equal priorities in a new random order at every
// stacking, inside a scroll area whose layout ends on the top of the hangar's bottom panel.
class ScrollableVerticalPanel : public Halvo::ButtonsPanel::VerticalPanel {
public:
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::Layout> mainLayout;
    engine::Ref<engine::GameObject> bottomMask;
    float contentLength = 0;
    int32_t lastCamHeight = 0;

    // The hangar controller's main-menu bottom panel; null while there is none.
    static inline core::Hook<engine::ui::Widget*()> hangarMainMenuBottomPanel{
        "ScrollableVerticalPanel::hangarMainMenuBottomPanel"};

    void Align() override;
    void AlignByTop() override;
    void SortButtons();
    // Fits the holding layout and the bottom mask to the hangar's bottom panel.
    void VerticalAlign();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnHangarEvent(EventInfo_SimpleEvent& info);
};
