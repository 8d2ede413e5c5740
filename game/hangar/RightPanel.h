#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"

class ScrollableVerticalPanel;
namespace Halvo::ButtonsPanel {
class VerticalPanel;
}

// The side panel of extra buttons on the right edge: hidden while a message box shows or while any sender
// (a tutorial, a page) has asked to hide it and not yet asked to show it again.
class RightPanel : public engine::Script {
public:
    // The scrolling button column; others test its scroll area for a running swipe.
    engine::Ref<ScrollableVerticalPanel> rightPanel;

    static RightPanel* Instance() { return instance; }
    // Whether the column is being scrolled by a swipe, so that a tap ending it opens nothing.
    static bool IsSwipeScrolling();
    bool VisibleState() const { return state; }
    const std::vector<engine::ObjectId>& PanelHiders() const { return panelHiders; }
    void UpdateVisibility();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnMessageBoxChangeVisibility(EventInfo_B&);
    void OnChangeElementStateRequest(EventInfo_U& info);

    bool state = false;
    std::vector<engine::ObjectId> panelHiders;

    static constexpr core::InstanceSlot<RightPanel> instance{};
};

// Folds the right panel's button column up by its own height until the player pulls it down by its handle
// or drags it far enough; a short pull snaps back. A marker on the handle asks for attention while the
// folded column holds unread chat, available quests or a fortune-wheel reward.
class RightPanelController : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        engine::Event<> visibleToggled;
    };

    static constexpr float MOVE_STEP = 0.05F;
    static constexpr float SHOW_PULL = 200;
    static constexpr float HIDE_PULL = 300;
    static constexpr float RELAYOUT_INTERVAL = 1;
    static constexpr float VISIBLE_LIST_LENGTH = 100;
    static constexpr float UNSALED_LIFT = 50;
    static constexpr float NAVAL_MASK_LOWERING = 23;
    static constexpr const char* PULL_BUTTON_NAME = "btnPullPanel";

    // Where the chat, the quests and the fortune wheel connect: none until their three buttons all exist,
    // then whether any of them asks for attention.
    static inline core::Hook<std::optional<bool>()> attentionWanted{"RightPanelController::attentionWanted"};

    engine::Ref<engine::Transform> btnPull;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<Halvo::ButtonsPanel::VerticalPanel> VerticalPanel;
    engine::Ref<engine::Transform> arrowSprite;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::GameObject> btnSale;
    engine::Ref<engine::GameObject> bottomMask;
    float indicatorUpdateRate = 1.0F;
    int32_t salesActivatedHeight = 110;
    int32_t pullButtonIndent = 50;

    static RightPanelController* Instance() { return instance; }
    // Raised whenever the panel is shown or hidden.
    static engine::Event<>& VisibleToggled() { return visibleToggled; }

    bool IsShown() const { return isShown; }
    bool IsScrolling() const { return isScrolling; }
    bool IsMoving() const { return moving; }
    float Height() const { return height; }
    engine::Vector2 ContainerDefaultPosition() const { return containerDefaultPosition; }
    engine::Vector2 ContainerShowPosition() const { return containerShowPosition; }
    engine::Transform* Container() const;

    void StartInitial();
    void UpdateContainerPosition();
    void ShowPanel();
    void HidePanel();
    void OnDown();
    void OnUp();
    void OnClick(engine::GameObject*);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    static engine::Routine IndicatorCheck(engine::Ref<RightPanelController> controller);
    void OnPageChanged(EventInfo_U&);
    void SetArrow();
    void CheckPosition();
    float PulledDistance() const;
    void PutContainer(engine::Vector2 at);
    void MoveContent(engine::Vector2 destination, std::function<void()> completed);
    void StopMove();
    void StepMove();

    bool isShown = false;
    bool isScrolling = false;
    float height = 0;
    float progress = 0;
    engine::Vector2 containerDefaultPosition;
    engine::Vector2 containerShowPosition;
    engine::Ref<engine::ui::UIItem> btnPullItem;
    engine::Ref<engine::ui::UIItem> areaItem;
    engine::Ref<engine::Transform> containerTransform;
    bool moving = false;
    engine::Vector2 moveDestination;
    std::function<void()> moveCompleted;
    bool setUp = false;
    float sinceRelayout = 0;
    std::optional<bool> saleShown;
    engine::Coroutine indicatorCheckRoutine;

    static constexpr core::InstanceSlot<RightPanelController> instance{};
    static constexpr auto visibleToggled = engine::LiveField{&State::visibleToggled};
};
