#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/ui/fwd.h"

// A carousel over a fixed list of panels known by key: next and previous buttons, a swipe area, a
// localised title, panels hidden from and shown back to the carousel, objects a panel hides while it is
// open and an advanced panel that other carousels fold away.
class PanelSwitch : public engine::Script {
public:
    struct PanelOpts {
        std::string key;
        std::string plainLabel;
        std::string localeLabelKey;
        std::string secondLabel;
        std::vector<engine::Ref<engine::GameObject>> hideOnOpen;
        std::vector<engine::Ref<PanelSwitch>> hideAdvancedPanelsOnOpen;
        bool isHidden = false;

        void Fields(engine::FieldVisitor& f);
    };
    struct AdvancedPanelOpts {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<LabelLocalizationAgent> label;

        void Fields(engine::FieldVisitor& f);
    };
    struct PanelButton {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Sprite> sprite;
        bool useColorsForStateControl = false;
        engine::Color colorEnabled{1.0F, 1.0F, 1.0F, 1.0F};
        engine::Color colorDisabled{1.0F, 1.0F, 1.0F, 50.0F / 255.0F};
        engine::Ref<ActivatedUpDownButton> activatedScript;

        void SetEnabled(bool flag);
        void Fields(engine::FieldVisitor& f);
    };

    // Where the audio and the leaderboard connect: an interface sound played once (false when no clip has
    // the name), and whether the hangar's leaderboard panel exists and has its scores.
    static inline core::Hook<bool(const std::string& clip)> playClip{"PanelSwitch::playClip"};
    static inline core::Hook<bool()> isScoresReceived{"PanelSwitch::isScoresReceived"};

    PanelButton buttonNext;
    PanelButton buttonPrevious;
    engine::Ref<LabelLocalizationAgent> panelLabel;
    std::string clickSound;
    int32_t initialPanelIndex = 0;
    std::vector<PanelOpts> panels;
    AdvancedPanelOpts advancedPanel;
    bool isAdvancedPanelHided = false;
    engine::Ref<engine::ui::ScrollArea> areaForSwipeControl;
    bool inverseSwipe = false;

    // Raised after each switch with the position in the switching order and the panel's key.
    engine::Event<int32_t, std::string>& OnPanelChanged() { return onPanelChanged; }

    // Null while no panel can be switched to.
    PanelOpts* CurrentPanel();
    int32_t CurrentPanelIndex() const { return m_currentPanelIndex; }
    // Indexes into panels of the panels that can be switched to, in switching order.
    const std::vector<int32_t>& ShownPanels();

    void SwitchTo(const std::string& key);
    void Hide(const std::string& key);
    void Show(const std::string& key);
    void SetLabelForKey(const std::string& key, const std::string& text);
    void SetSecondLabelForKey(const std::string& key, const std::string& text);
    void ButtonNextClicked();
    void ButtonPreviousClicked();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PanelsInit();
    // One line of the run that tells the carousel's panels and the one it opens on.
    void LogPanels() const;
    void BeforePanelChange(bool withSound);
    void AfterPanelChanged();
    void SetButtonsActiveState();
    PanelOpts* FindPanel(const std::string& key, int32_t* index = nullptr);
    void SetTitleText(const std::string& text);
    void OnNextClick(engine::GameObject*) { ButtonNextClicked(); }
    void OnPreviousClick(engine::GameObject*) { ButtonPreviousClicked(); }
    void OnSwipeScroll(engine::ui::ScrollArea*) { m_wasSwipe = true; }
    void OnSwipePress() { m_wasSwipe = false; }
    void OnSwipeRelease();
    void OnReshape(engine::Vector2 min, engine::Vector2 max);

    int32_t m_currentPanelIndex = 0;
    bool m_wasSwipe = false;
    std::vector<int32_t> m_showPanels;
    bool m_isPanelsInit = false;
    bool attached = false;
    engine::Event<int32_t, std::string> onPanelChanged;
};
