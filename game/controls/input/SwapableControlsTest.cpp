/*
 * Checks the swapping components through a test engine: objects are built, the setting is stored,
 * and a tick lets Start read it and swap. A further case counts the events that a panel sends when
 * it is shown and hidden. The stored preferences and the dispatcher outlive a single test, so the
 * fixture clears the first and the test unsubscribes from the second.
 */
#include "game/controls/input/SwapableControls.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/TouchableAreaChanger.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

class SwapableControlsTest : public ::testing::Test {
protected:
    // Without this, a setting stored by one test would reach the next.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    // The components swap at their start, so the setting is read when the frame runs.
    template <class T>
    T* Make() {
        auto* object = GameObject::Create("Swappable");
        return object->AddComponent<T>();
    }

public:
    // Public because a test body is a class derived from the fixture, and C++ does not let it form
    // a pointer to a protected member through the fixture's name.
    void OnTouchableArea(EventInfo_SimpleEvent&) { ++areaChanges; }

protected:
    engine::testing::TestEngine engine;
    int areaChanges = 0;
};

TEST_F(SwapableControlsTest, ObjectsMirrorAboutTheAnchorOnlyWhenTheSettingIsOn) {
    // -1 stands for a setting never stored, so it has to come first, while the preferences are
    // still empty.
    for (int setting : {-1, 0, 1}) {
        if (setting >= 0)
            PlayerPrefs::SetInt(SwapableControls::SWAP_CONTROLS_KEY, setting);
        auto* anchor = GameObject::Create("Anchor");
        auto* away = GameObject::Create("Away");
        auto* onLine = GameObject::Create("OnLine");
        away->transform()->SetPosition({3, 2, 1});
        onLine->transform()->SetPosition({0, 5, 0});
        auto* swap = Make<SwapControls>();
        swap->anchorMiddleCenter = anchor;
        // The empty entry in the middle checks that the loop skips it and still reaches the object
        // after it.
        swap->objectsToSwap = {away, nullptr, onLine};
        engine.Tick();
        EXPECT_EQ(away->transform()->position(), Vector3(setting == 1 ? -3.0F : 3.0F, 2, 1)) << setting;
        EXPECT_EQ(onLine->transform()->position(), Vector3(0, 5, 0));
    }
}

TEST_F(SwapableControlsTest, MirroringFlipsTheHorizontalScaleAndGroupsToggleOnEachSwap) {
    PlayerPrefs::SetInt(SwapableControls::SWAP_CONTROLS_KEY, 1);
    auto* mirrored = GameObject::Create("Mirrored");
    mirrored->transform()->SetLocalScale({2, 1, 1});
    auto* mirror = Make<MirrorControls>();
    mirror->objectsForMirror = {mirrored->transform()};
    auto* base = GameObject::Create("Base");
    auto* swappedObject = GameObject::Create("Swapped");
    auto* groups = Make<SwapControlsWithObjectGroups>();
    groups->baseSettingsObjectsGroup = {base};
    groups->swappedSettingsObjectsGroup = {swappedObject};
    engine.Tick();
    EXPECT_EQ(mirrored->transform()->localScale(), Vector3(-2, 1, 1));
    EXPECT_TRUE(base->activeSelf());
    EXPECT_FALSE(swappedObject->activeSelf());
    // The tick already made the first swap through Start, so this direct call is the second and
    // reverses the groups.
    groups->Swap();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_TRUE(swappedObject->activeSelf());
}

TEST_F(SwapableControlsTest, APanelThatChangesTheTouchableAreaTellsItOnShowAndOnHide) {
    Dispatcher::Subscribe<EventId::TouchableAreaChanged>(
        engine::MakeDelegate(static_cast<SwapableControlsTest*>(this), &SwapableControlsTest::OnTouchableArea));
    auto* panel = GameObject::Create("Panel");
    // Deactivated before the component is added, so the counted events come from the two SetActive
    // calls below: one for the show, one for the hide.
    panel->SetActive(false);
    panel->AddComponent<TouchableAreaChanger>();
    panel->SetActive(true);
    panel->SetActive(false);
    EXPECT_EQ(areaChanges, 2);
    // The delegate points at this fixture, which is destroyed after the test, so it must not stay
    // subscribed.
    Dispatcher::Unsubscribe<EventId::TouchableAreaChanged>(
        engine::MakeDelegate(static_cast<SwapableControlsTest*>(this), &SwapableControlsTest::OnTouchableArea));
}

}  // namespace
