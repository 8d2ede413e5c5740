/*
 * Checks how notices are read from JSON and which addresses they may use. The first two tests
 * cover the fallbacks and the choice of tab action, the last two the address rules for pictures
 * and for browser pages. Most inputs go through Parse, while the picture cases build their nodes
 * directly.
 */
#include "game/notifications/NotificationModels.h"

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"

namespace {

using namespace Halvo::Notifications::Models;

core::JsonNode Parse(const char* text) {
    core::JsonNode node;
    std::string error;
    // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

TEST(NotificationModelsTest, ReadsANoticeAndFallsBackOnMissingOrUnknownFields) {
    // One full notice with an unknown member and mixed letter case, one with wrongly typed
    // members, and one entry that is not an object at all.
    const NotificationsModel model(Parse(R"([
      {"id": 7, "header": "H", "text": "^CffffffffT", "imageUri": "https://pics.example/a.png", "sender": {"x": 1},
       "buttons": [{"button": "action", "action": {"type": "PAGE", "location": "bank", "tab": "silver",
                                                   "value": "silver_pack_2"}},
                   {"button": "Nonsense"}, {}]},
      {"header": 5, "buttons": "none"}, "not an object"])"));
    // The entry that is plain text is counted too; it becomes a notice of defaults.
    ASSERT_EQ(model.Notifications.size(), 3U);
    const Notification& first = *model.Notifications[0];
    EXPECT_EQ(first.Id, 7);
    EXPECT_EQ(first.Text, "^CffffffffT");
    ASSERT_TRUE(first.imageUri);
    EXPECT_FALSE(first.loaded);
    ASSERT_EQ(first.Buttons.size(), 3U);
    const Action& action = first.Buttons[0].Action;
    EXPECT_EQ(first.Buttons[0].Button, Button::Action);
    EXPECT_EQ(action.Type, Type::Page);
    EXPECT_EQ(action.Location, Page::Bank);
    ASSERT_TRUE(action.BankTabAction);
    EXPECT_FALSE(action.ShopTabAction);
    EXPECT_EQ(action.BankTabAction->Tab, Bank::Tab::Silver);
    EXPECT_EQ(action.BankTabAction->Value, "silver_pack_2");
    // "Nonsense" names no button, so the enumeration's first value stands in.
    EXPECT_EQ(first.Buttons[1].Button, Button::OK);
    // An empty button object has no action member, which reads as a URL action.
    EXPECT_EQ(first.Buttons[2].Action.Type, Type::URL);
    for (size_t index : {1U, 2U}) {
        const Notification& empty = *model.Notifications[index];
        EXPECT_EQ(empty.Id, 0);
        EXPECT_TRUE(empty.Buttons.empty());
        EXPECT_FALSE(empty.imageUri);
        EXPECT_TRUE(empty.loaded) << "a notice without a picture is ready at once";
    }
    // Equality looks at the Id alone, so a notice without header, text or buttons equals the full
    // one.
    EXPECT_TRUE(*model.Notifications[0] == Notification(Parse(R"({"id": 7})")));
}

TEST(NotificationModelsTest, AShopActionCarriesItsTabAndAMapActionNone) {
    const ActionButton shop(Parse(
        R"({"button": "Action", "action": {"type": "Page", "location": "Shop", "tab": "decal", "value": "12"}})"));
    ASSERT_TRUE(shop.Action.ShopTabAction);
    EXPECT_EQ(shop.Action.ShopTabAction->Tab, ShopTab::Decal);
    EXPECT_EQ(shop.Action.ShopTabAction->Value, "12");
    const ActionButton map(Parse(R"({"button": "Action", "action": {"type": "Page", "location": "Map"}})"));
    EXPECT_FALSE(map.Action.ShopTabAction);
    EXPECT_FALSE(map.Action.BankTabAction);
    // With no type given the action is a URL one, and the constructor returns before it looks at
    // the location.
    const ActionButton url(
        Parse(R"({"button": "Action", "action": {"location": "Bank", "value": "http://h/p"}})"));
    EXPECT_EQ(url.Action.Type, Type::URL);
    EXPECT_FALSE(url.Action.BankTabAction) << "the location is read only for page actions";
}

TEST(NotificationModelsTest, TakesOnlyHttpPictureAddresses) {
    // The refused rows stop at different steps: a scheme other than http or https, no "://", an
    // '@' before the path, a port of more than five digits, a space in the host, and an empty
    // host.
    const struct {
        const char* address;
        bool picture;
    } cases[] = {
        {"http://127.0.0.1:8080/pictures/a.png", true},
        {"HTTPS://Pics.Example/a.png", true},
        {"file:///etc/passwd", false},
        {"ftp://pics.example/a.png", false},
        {"pictures/a.png", false},
        {"http://user@pics.example/a.png", false},
        {"http://pics.example:99999999/a.png", false},
        {"http://pics example/a.png", false},
        {"http:///a.png", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A capture for each row keeps an error logged by one address from counting for the next.
        engine::testing::LogCapture log;
        core::JsonNode notice = {{"id", 1}, {"imageUri", c.address}};
        EXPECT_EQ(Notification(notice).imageUri.has_value(), c.picture) << c.address;
        // A refused address is told; a notice without one is not.
        const bool refused = !c.picture && *c.address != '\0';
        EXPECT_EQ(log.Contains(engine::LogType::Error, "Notification ctor exception: "), refused) << c.address;
    }
}

TEST(NotificationModelsTest, OpensOnlyPagesOfTheGameServersHost) {
    const std::string server = "http://127.0.0.1:41234";
    EXPECT_TRUE(BrowserAddressAllowed("http://127.0.0.1:41234/public/news", server));
    // Another scheme and a missing port still pass, because only the hosts are compared.
    EXPECT_TRUE(BrowserAddressAllowed("https://127.0.0.1/public/news?x=1", server));
    EXPECT_FALSE(BrowserAddressAllowed("http://evil.example/public/news", server));
    // The hosts must be equal as a whole; beginning with the server's host is not enough.
    EXPECT_FALSE(BrowserAddressAllowed("http://127.0.0.1.evil.example/", server));
    // The part before the '@' equals the server's host here, yet the address does not parse and so
    // is refused.
    EXPECT_FALSE(BrowserAddressAllowed("http://evil.example@127.0.0.1/", "http://evil.example"));
    EXPECT_FALSE(BrowserAddressAllowed("javascript:alert(1)", server));
    // Without a server address to compare with, no page opens, however well formed it is.
    EXPECT_FALSE(BrowserAddressAllowed("http://127.0.0.1/", ""));
}

}  // namespace
