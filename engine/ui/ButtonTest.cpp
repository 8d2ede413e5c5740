/*
 * Drives buttons and hoverable items directly, without touch input, and checks which handlers ran
 * and what the calls answered. Each test builds its own TestEngine before creating objects, then
 * records handler calls in local counters or lists that the handlers capture by reference. The
 * button tests cover handler order, removal, switched-off states and destruction from within a
 * handler; the last test does the same for hover events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIItem.h"

namespace engine::ui {
namespace {

TEST(Button, ClickReachesEveryHandlerWithThePressedObject) {
    testing::TestEngine t;
    auto* yes = GameObject::Create("btnYes")->AddComponent<Button>();
    auto* no = GameObject::Create("btnNo")->AddComponent<Button>();
    std::vector<std::string> pressed;
    Event<GameObject*>::Handler onPushed = [&](GameObject* item) { pressed.push_back(item->name()); };
    yes->clicked() += onPushed;
    no->clicked() += onPushed;
    int second = 0;
    yes->clicked() += [&](GameObject*) { ++second; };

    EXPECT_TRUE(yes->Click());
    EXPECT_TRUE(no->Click());
    EXPECT_EQ(pressed, (std::vector<std::string>{"btnYes", "btnNo"}));
    EXPECT_EQ(second, 1);

    // Removal names the same handler variable that was added, so the third click leaves the list
    // at two entries.
    yes->clicked() -= onPushed;
    yes->Click();
    EXPECT_EQ(pressed.size(), 2u);
}

TEST(Button, ATouchPressesTheButtonBeforeItClicksUnlessThePressSwitchedItOff) {
    testing::TestEngine t;
    auto* button = GameObject::Create("btnZoom")->AddComponent<Button>();
    std::vector<std::string> order;
    button->pressed() += [&](GameObject* item) { order.push_back("down " + item->name()); };
    button->clicked() += [&](GameObject*) { order.push_back("click"); };
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(order, (std::vector<std::string>{"down btnZoom", "click"}));
    // Added after the recording handler, so "down btnZoom" is still written before the button goes
    // off. Click answers true because the press went through, yet no second "click" follows.
    button->pressed() += [&](GameObject*) { button->SetEnabled(false); };
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(order, (std::vector<std::string>{"down btnZoom", "click", "down btnZoom"}));
}

TEST(Button, SwitchedOffOrInactiveButtonIgnoresClicks) {
    testing::TestEngine t;
    auto* object = GameObject::Create("btnOk");
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->clicked() += [&](GameObject*) { ++clicks; };

    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);
    // The component is enabled again here, so this refusal comes from the inactive object alone.
    // Of three clicks, one is counted.
    object->SetActive(false);
    EXPECT_FALSE(button->Click());
    object->SetActive(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
}

TEST(Button, HandlerMayDestroyTheButtonsObject) {
    testing::TestEngine t;
    auto* object = GameObject::Create("btnClose");
    auto* button = object->AddComponent<Button>();
    int later = 0;
    button->clicked() += [](GameObject* item) { Object::Destroy(item); };
    button->clicked() += [&](GameObject*) { ++later; };
    Ref<GameObject> ref(object);
    // Click still lowers its counter after the handlers return, so the button has to outlive the
    // Destroy call made inside one. The second handler runs too, and the reference is expected to
    // be empty after the Tick.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(later, 1);
    t.Tick();
    EXPECT_FALSE(ref);
}

TEST(UIItem, HoverNotificationsNameTheItemAndSkipAnInactiveOne) {
    testing::TestEngine t;
    auto* object = GameObject::Create("ChatBan");
    auto* item = object->AddComponent<UIItem>();
    std::vector<std::string> seen;
    item->hoverOver() += [&](UIItem* over) { seen.push_back("over " + over->gameObject()->name()); };
    item->hoverOut() += [&](UIItem* out) { seen.push_back("out " + out->gameObject()->name()); };
    EXPECT_TRUE(item->HoverOver());
    EXPECT_TRUE(item->HoverOut());
    // An inactive item answers false and raises nothing, so the list keeps its two entries.
    object->SetActive(false);
    EXPECT_FALSE(item->HoverOver());
    EXPECT_EQ(seen, (std::vector<std::string>{"over ChatBan", "out ChatBan"}));
}

}  // namespace
}  // namespace engine::ui
