/*
 * Drives the right panel and its folding controller in a simulated engine. The first fixture sends
 * hide and show requests over the event bus and reads whether the panel's object is active. The
 * second builds a button column by hand, clicks or drags it, and reads positions once frames have
 * ticked. Both fill static hooks in the constructor and empty them in the destructor, because
 * those hooks outlive a fixture. The expected numbers follow from the sizes set in Make and the
 * constants of the controller.
 */
#include "game/hangar/RightPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/ChangeElementStateRequestInfo.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Has no behaviour: it only lends its type as a recipient that is not the right panel.
class Tutorial : public engine::Script {};

// A right panel beside a message box, hidden and shown by requests of two senders.
class RightPanelTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    // Members are built in declaration order, so the bus exists before the panel wakes.
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    RightPanel* panel = GameObject::Create("RightPanel")->AddComponent<RightPanel>();
    GameObject* tutorial = GameObject::Create("Tutorial");
    GameObject* page = GameObject::Create("Page");

    RightPanelTest() {
        MessageBox::splashCamera = [] { return static_cast<engine::ui::UICamera*>(nullptr); };
        MessageBox::hideSplash = [] {};
        testing_support::MakeMessageBox();
    }
    ~RightPanelTest() override {
        // These hooks are static; left filled, they would carry over into the next test.
        MessageBox::splashCamera = nullptr;
        MessageBox::hideSplash = nullptr;
        Dispatcher::ResetForTests();
    }

    // Sends one request on behalf of the sender, with show = false asking to hide. The recipient
    // is named by its C++ type, and the request travels as the single element of an array, packed
    // by ToValue.
    template <class Recipient>
    static void Request(GameObject* sender, bool show) {
        ChangeElementStateRequestInfo request;
        request.sender = sender->Id();
        request.recipients.insert(typeid(Recipient));
        request.state = show;
        EventInfo_U info(engine::rooms::Array{request.ToValue()});
        Dispatcher::Send<EventId::ChangeElementStateRequest>(info);
    }
    bool PanelShown() const { return panel->gameObject()->activeSelf(); }
};

// The tutorial asks to hide twice and the page once, which leaves two hiders, not three. One show
// request from the tutorial then leaves the page alone on the list, and the page's own request
// empties it.
TEST_F(RightPanelTest, StaysHiddenUntilEverySenderAsksToShowItAndNoMessageBoxIsOpen) {
    MessageBox::Show(MessageBox::Type::Info, "Notice");
    EXPECT_FALSE(PanelShown()) << "a message box hides it";
    // Sent while the box already hides the panel, so the request has to be remembered rather than
    // merely applied: closing the box must not bring the panel back.
    Request<RightPanel>(tutorial, false);
    MessageBox::Instance()->OnButtonPushed(MessageBox::Instance()->okButton.get());
    ASSERT_FALSE(MessageBox::IsShown());
    EXPECT_FALSE(PanelShown()) << "the tutorial still asks to hide it";

    Request<RightPanel>(tutorial, false);
    Request<RightPanel>(page, false);
    EXPECT_EQ(panel->PanelHiders().size(), 2u) << "a sender counts once";
    Request<RightPanel>(tutorial, true);
    EXPECT_FALSE(PanelShown()) << "the page still asks to hide it";
    Request<RightPanel>(page, true);
    EXPECT_TRUE(PanelShown()) << "one show request per sender is enough";

    Request<Tutorial>(page, false);
    EXPECT_TRUE(PanelShown()) << "a request for other elements changes nothing";
    Request<RightPanel>(page, true);
    EXPECT_TRUE(PanelShown()) << "showing for a sender that never hid it changes nothing";
}

// A folded column of buttons 100 high, 10 apart, with a pull handle and an optional sale button.
class RightPanelControllerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames{0.02};
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    CoroutineHelper* runner = GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    RightPanelController* controller = nullptr;
    GameObject* handle = nullptr;
    GameObject* list = nullptr;
    GameObject* sale = nullptr;
    GameObject* indicator = nullptr;
    engine::Transform* container = nullptr;
    int toggled = 0;
    // Read through the hook at the moment of asking, so a test can change the answer midway. It
    // starts empty, which means that the watched buttons do not exist yet; that differs from
    // false.
    std::optional<bool> attention;

    RightPanelControllerTest() {
        ScrollableVerticalPanel::hangarMainMenuBottomPanel = [] {
            return static_cast<engine::ui::Widget*>(nullptr);
        };
        // The lambda keeps a pointer to this fixture, so it must be gone before the fixture is.
        RightPanelController::attentionWanted = [this] { return attention; };
        RightPanelController::VisibleToggled().Add(
            engine::MakeDelegate(this, &RightPanelControllerTest::Toggled));
    }
    ~RightPanelControllerTest() override {
        // Removal needs a delegate equal to the added one, made from the same object and method.
        RightPanelController::VisibleToggled().Remove(
            engine::MakeDelegate(this, &RightPanelControllerTest::Toggled));
        ScrollableVerticalPanel::hangarMainMenuBottomPanel = nullptr;
        RightPanelController::attentionWanted = nullptr;
        Dispatcher::ResetForTests();
    }
    void Toggled() { ++toggled; }

    // Builds the controller with the given number of buttons, each 100 high with a gap of 10, plus
    // the pull button, and leaves it folded after one frame. The order matters: fields first, then
    // activation, then StartInitial.
    void Make(int buttons, bool withSale) {
        GameObject* root = GameObject::Create("RightPanelController");
        // Inactive until its fields are filled, so that the controller does not wake with empty
        // references.
        root->SetActive(false);
        controller = root->AddComponent<RightPanelController>();
        handle = GameObject::Create("btnPull", root->transform());
        handle->AddComponent<engine::ui::UIItem>();
        handle->AddComponent<engine::ui::Button>();
        controller->btnPull = handle->transform();
        list = GameObject::Create("List", root->transform());
        list->AddComponent<engine::ui::UIItem>();
        auto* area = list->AddComponent<engine::ui::ScrollArea>();
        auto* content =
            GameObject::Create("Content", list->transform())->AddComponent<engine::ui::LayoutContainer>();
        area->SetContentLayoutContainer(content);
        container = content->transform();
        controller->scrollableArea = area;
        auto* column = GameObject::Create("Column", content->transform())
                           ->AddComponent<Halvo::ButtonsPanel::VerticalPanel>();
        column->spaceBetweenButtons = 10;
        for (int i = 0; i < buttons; ++i) {
            auto* button = GameObject::Create("btn", column->transform())
                               ->AddComponent<Halvo::ButtonsPanel::PanelButton>();
            button->height = 100;
            column->buttons.emplace_back(button);
        }
        // As high as the others and in the same list, but told apart by its name. If it counted,
        // three buttons would fold by 440 instead of 330.
        auto* pull = GameObject::Create(RightPanelController::PULL_BUTTON_NAME, column->transform())
                         ->AddComponent<Halvo::ButtonsPanel::PanelButton>();
        pull->height = 100;
        column->buttons.emplace_back(pull);
        controller->VerticalPanel = column;
        controller->arrowSprite = GameObject::Create("Arrow", handle->transform())->transform();
        indicator = GameObject::Create("Indicator", handle->transform());
        // Starts hidden, so a marker seen later was switched on by the controller.
        indicator->SetActive(false);
        controller->indicator = indicator;
        controller->bottomMask = GameObject::Create("BottomMask", root->transform());
        // Without a sale button the controller's reference stays null, which is the case that
        // lifts the panel.
        if (withSale) {
            sale = GameObject::Create("btnSale", root->transform());
            sale->SetActive(false);
            controller->btnSale = sale;
        }
        root->SetActive(true);
        controller->StartInitial();
        frames.Tick();
    }
    float ContainerY() const { return container->localPosition().y; }
    // Holds the item while the container sits the given distance below its folded position, lets
    // one frame see it there, then releases. With three buttons the folded y is 330, so a pull of
    // 150 puts it at 180.
    void Drag(GameObject* item, float pulled) {
        item->GetComponent<engine::ui::UIItem>()->Press();
        const Vector3 at = container->localPosition();
        container->SetLocalPosition(Vector3(at.x, controller->ContainerDefaultPosition().y - pulled, at.z));
        frames.Tick();
        item->GetComponent<engine::ui::UIItem>()->Release();
    }
};

// Three buttons of 100 with a gap of 10 make 3 * 110 = 330. The handle hangs another
// pullButtonIndent of 50 below that, at -380. The mask is read in world coordinates, so its
// parent's lift of 50 is already included in -23.
TEST_F(RightPanelControllerTest, FoldsByTheHeightOfItsVisibleButtonsAndHangsTheHandleBelow) {
    Make(3, false);
    EXPECT_FLOAT_EQ(controller->Height(), 330) << "the pull button itself does not count";
    EXPECT_FLOAT_EQ(ContainerY(), 330);
    EXPECT_FLOAT_EQ(handle->transform()->localPosition().y, -380);
    EXPECT_FLOAT_EQ(controller->transform()->localPosition().y, 50) << "lifted without a sale button";
    EXPECT_FLOAT_EQ(controller->bottomMask->transform()->position().y, -23);
}

// SHOW_PULL is 200, so 150 falls short and 250 is enough. The snap back is done after a single
// frame, while opening advances by MOVE_STEP: 1 / 0.05 = 20 frames.
TEST_F(RightPanelControllerTest, AShortPullSnapsBackAndALongOneOpensThePanel) {
    Make(3, false);
    Drag(handle, 150);
    frames.Tick();
    EXPECT_FALSE(controller->IsShown());
    EXPECT_FLOAT_EQ(ContainerY(), 330) << "snapped back";

    Drag(handle, 250);
    EXPECT_TRUE(controller->IsMoving());
    frames.Tick(19);
    EXPECT_FALSE(controller->IsShown()) << "the move takes 20 frames";
    frames.Tick();
    EXPECT_TRUE(controller->IsShown());
    EXPECT_FLOAT_EQ(ContainerY(), 0);
    // The toggle is raised for the opening alone; the short pull before it raised nothing.
    EXPECT_EQ(toggled, 1);
    // The open column is pulled by its full 330, which is more than HIDE_PULL at 300, so the later
    // frames find no reason to fold it.
    frames.Tick(60);
    EXPECT_TRUE(controller->IsShown()) << "fully pulled, it stays";
    EXPECT_FLOAT_EQ(controller->arrowSprite->localRotation().eulerAngles().z, 90);
}

// The open position is y = 0, and a lower y would pull the column beyond it. The frame after the
// drag to -80 has to bring it back even though the list is still pressed.
TEST_F(RightPanelControllerTest, AShownPanelIsNeverPulledPastItsTop) {
    Make(3, false);
    handle->GetComponent<engine::ui::Button>()->Click();
    frames.Tick(20);
    ASSERT_TRUE(controller->IsShown());
    list->GetComponent<engine::ui::UIItem>()->Press();
    const Vector3 at = container->localPosition();
    container->SetLocalPosition(Vector3(at.x, -80, at.z));
    frames.Tick();
    EXPECT_FLOAT_EQ(ContainerY(), 0) << "held, it still stops at the top";
    list->GetComponent<engine::ui::UIItem>()->Release();
    // Longer than the 20 frames of a move, so a fold started by the release would have finished
    // and been noticed.
    frames.Tick(30);
    EXPECT_TRUE(controller->IsShown()) << "released fully pulled, it stays";
}

// Two buttons give a height of 220, below HIDE_PULL at 300. Even fully pulled the column is
// therefore short of the distance that keeps it open.
TEST_F(RightPanelControllerTest, AShownPanelShorterThanTheClosingPullClosesOnAnyRelease) {
    Make(2, false);
    handle->GetComponent<engine::ui::Button>()->Click();
    frames.Tick(20);
    ASSERT_TRUE(controller->IsShown());
    // Pulling by the whole height puts the container at 220 - 220 = 0, where it already was: this
    // is a press and release without movement.
    Drag(list, controller->Height());
    frames.Tick(20);
    EXPECT_FALSE(controller->IsShown());
    EXPECT_FLOAT_EQ(ContainerY(), 220);
    // One toggle for the opening and one for the closing.
    EXPECT_EQ(toggled, 2);
}

// The shift equals salesActivatedHeight, 110, and follows the sale button's active state in both
// directions within a frame. Only the list moves; the lift of the whole panel depends on whether a
// sale button exists.
TEST_F(RightPanelControllerTest, TheListMovesDownWhileTheSaleButtonShows) {
    Make(3, true);
    EXPECT_FLOAT_EQ(controller->transform()->localPosition().y, 0) << "not lifted with a sale button";
    EXPECT_FLOAT_EQ(list->transform()->localPosition().y, 0);
    sale->SetActive(true);
    frames.Tick();
    EXPECT_FLOAT_EQ(list->transform()->localPosition().y, -110);
    sale->SetActive(false);
    frames.Tick();
    EXPECT_FLOAT_EQ(list->transform()->localPosition().y, 0);
}

TEST_F(RightPanelControllerTest, TheHandleAsksForAttentionOnlyWhileThePanelIsFolded) {
    Make(3, false);
    attention = true;
    // Longer than the indicator's update rate of one second, so the check has had time to run.
    frames.TickSeconds(3);
    EXPECT_TRUE(indicator->activeSelf());
    handle->GetComponent<engine::ui::Button>()->Click();
    frames.Tick(20);
    ASSERT_TRUE(controller->IsShown());
    EXPECT_FALSE(indicator->activeSelf()) << "opening the panel takes the marker away";
    // Attention is still wanted here; only the open panel keeps the marker off.
    frames.TickSeconds(3);
    EXPECT_FALSE(indicator->activeSelf());
    // Withdrawn before the second click folds the panel again, so the folded state alone must not
    // bring the marker back.
    attention = false;
    handle->GetComponent<engine::ui::Button>()->Click();
    frames.Tick(20);
    frames.TickSeconds(2);
    EXPECT_FALSE(indicator->activeSelf());
}

// The hook returns an empty optional throughout, and the marker must stay as hidden as it was
// built.
TEST_F(RightPanelControllerTest, NoMarkerUntilTheButtonsItWatchesExist) {
    Make(3, false);
    frames.TickSeconds(3);
    EXPECT_FALSE(indicator->activeSelf());
}

}  // namespace
