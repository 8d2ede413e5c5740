/*
 * Checks the button's marker over its whole life: a count cached before the button exists, texts
 * sent while it lives, and a text sent after its destruction. The count and the update event are
 * static in ChatManager, which is how the test reaches the button without making a manager.
 */
#include "game/chat/ChatButton.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIItem.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/ui/Indicator.h"

namespace {

using engine::GameObject;

class ChatButtonTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};

    // The cached count is static and would otherwise carry over into the next test.
    ~ChatButtonTest() override { ChatManager::SetCachedRequestsNumber(0); }

    static ChatButton* MakeButton() {
        GameObject* object = GameObject::Create("btnChat");
        // Inactive while it is put together: Awake looks for the UIItem and writes to the
        // indicator, so both have to be there before activation.
        object->SetActive(false);
        object->AddComponent<engine::ui::UIItem>();
        GameObject* marker = GameObject::Create("Indicator", object->transform());
        auto* indicator = marker->AddComponent<Indicator>();
        indicator->lblValue =
            GameObject::Create("lbl", marker->transform())->AddComponent<engine::ui::Label>();
        auto* button = object->AddComponent<ChatButton>();
        button->indicator = indicator;
        object->SetActive(true);
        return button;
    }
};

// The marker shows the requests counted before the button was made at once, follows the manager's texts, and
// hides for "0"; without a button nothing is unread.
TEST_F(ChatButtonTest, TheMarkerFollowsTheRequestCountAndHidesForZero) {
    EXPECT_EQ(ChatButton::Instance(), nullptr);
    EXPECT_FALSE(ChatButton::HasUnreadMessages());
    // Set before the button exists, so only the read in Awake can bring the 2 to the marker.
    ChatManager::SetCachedRequestsNumber(2);
    ChatButton* button = MakeButton();
    EXPECT_EQ(ChatButton::Instance(), button);
    EXPECT_TRUE(ChatButton::HasUnreadMessages());
    EXPECT_EQ(button->indicator->lblValue->text(), "2");

    ChatManager::ChatButtonIndicatorUpdated().Invoke("!");
    EXPECT_EQ(button->indicator->lblValue->text(), "!");
    ChatManager::ChatButtonIndicatorUpdated().Invoke("0");
    EXPECT_FALSE(ChatButton::HasUnreadMessages());

    engine::Object::DestroyImmediate(button->gameObject());
    EXPECT_EQ(ChatButton::Instance(), nullptr);
    // No button is left to take this text; a subscription still in place would call into the
    // destroyed one.
    ChatManager::ChatButtonIndicatorUpdated().Invoke("3");
}

}  // namespace
