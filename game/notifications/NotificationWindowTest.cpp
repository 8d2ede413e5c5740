/*
 * Fills a window built from its template with notices written as JSON and checks where buttons,
 * picture and text end up. The fixture creates the window under a bare root object, and both tests
 * assert first that this worked, since gtest's ASSERT macros cannot be used in a constructor.
 * After a FillData the tests tick the engine once and then read world bounds, in which a greater y
 * is higher up. Both tests refill the same window, so they also cover what an earlier notice
 * leaves behind.
 */
#include "game/notifications/NotificationWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/core/json/Json.h"

namespace {

using namespace Halvo::Notifications::Models;

class NotificationWindowTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    NotificationWindow* window = nullptr;

    NotificationWindowTest() {
        engine::GameObject* root = engine::GameObject::Create("Hangar2D");
        engine::GameObject* object = NotificationWindow::Instantiate(
            engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Hangar/NotificationWindow"), root->transform());
        window = object ? object->GetComponent<NotificationWindow>() : nullptr;
    }

    // Uses EXPECT_TRUE because gtest's ASSERT macros need a function that returns void; after a
    // parse error the test counts as failed but still runs on.
    static Notification Notice(const char* json) {
        core::JsonNode node;
        std::string error;
        EXPECT_TRUE(core::ParseJson(json, node, error)) << error;
        return Notification(node);
    }

    std::vector<std::string> ShownKinds() const {
        std::vector<std::string> kinds;
        for (const NotificationWindowButton* button : window->ShownButtons())
            kinds.push_back(engine::EnumName(button->button));
        return kinds;
    }
};

TEST_F(NotificationWindowTest, LinesTheButtonsUpInTheNoticesOrder) {
    ASSERT_NE(window, nullptr);
    const struct {
        const char* buttons;
        std::vector<std::string> shown;
    } cases[] = {
        {R"([{"button": "Action", "action": {"type": "Page", "location": "Bank", "tab": "silver"}},
             {"button": "OK"}])",
         {"Action", "OK"}},
        {R"([{"button": "OK"}, {"button": "Close"}])", {"OK", "Close"}},
        {R"([{"button": "Close"}, {"button": "Acquire"}, {"button": "OK"}])", {"Close", "Acquire", "OK"}},
        {"[]", {}},
    };
    // One window serves all cases, so a button left over from the case before would show up in the
    // next. The empty list at the end requires that Close, Acquire and OK all vanish.
    for (const auto& c : cases) {
        window->FillData(Notice((std::string(R"({"id": 42, "header": "H", "text": "T", "buttons": )") +
                                 c.buttons + "}")
                                    .c_str()),
                         [](bool) {});
        t.Tick(1);
        EXPECT_EQ(ShownKinds(), c.shown) << c.buttons;
        // Starts far to the left so that the first button passes. Later ones must begin strictly
        // beyond the right edge of the one before: if that spans 0 to 100, the next has to start
        // above 100.
        float right = -1e9F;
        for (const NotificationWindowButton* button : window->ShownButtons()) {
            const engine::Bounds box = button->GetComponent<engine::ui::Widget>()->WorldBounds();
            EXPECT_GT(box.min().x, right) << c.buttons << ": buttons side by side, none over another";
            right = box.max().x;
        }
    }
}

TEST_F(NotificationWindowTest, PutsThePictureAtTheTopOfTheTextAreaAndTheTextBelowIt) {
    ASSERT_NE(window, nullptr);
    Notification notice = Notice(R"({"id": 41, "header": "Dock news", "text": "The yard has a new hull."})");
    // Setting the texture by hand takes the place of the download.
    notice.Texture = engine::Texture2D::Create(50, 40, engine::TextureFormat::RGBA32, false);
    window->FillData(notice, [](bool) {});
    t.Tick(1);
    ASSERT_TRUE(window->sprBackground);
    const auto* picture = window->sprBackground->GetComponent<engine::ui::Widget>();
    ASSERT_NE(picture, nullptr);
    const engine::Bounds shown = picture->WorldBounds();
    // Kept by value and used again after the second notice, so the last check also requires that
    // the scroll background's top stays put once the picture is gone.
    const engine::Bounds area = window->scrollBackground->WorldBounds();
    EXPECT_NEAR(shown.size().x, 50, 0.01);
    EXPECT_NEAR(shown.max().y, area.max().y, 0.01) << "the picture starts the text area";
    EXPECT_NEAR(shown.center().x, area.center().x, 1) << "centred in the text area";
    const engine::Bounds text = window->lblText->WorldBounds();
    EXPECT_LE(text.max().y, shown.min().y + 0.01) << "the text below the picture";

    window->FillData(Notice(R"({"id": 42, "header": "Silver sale", "text": "More silver."})"), [](bool) {});
    t.Tick(1);
    EXPECT_FALSE(window->sprBackground) << "the next notice has no picture";
    EXPECT_NEAR(window->lblText->WorldBounds().max().y, area.max().y, 0.01) << "its text starts at the top";
}

}  // namespace
