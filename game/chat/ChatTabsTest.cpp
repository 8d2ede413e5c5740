/*
 * Checks the clan tab's caption and badge and the country tab's flag without a chat window around
 * them. The clan tab is assembled by hand and then fed through the profile and the chat manager's
 * static event. The country tab is built from a template, and its sprite requests are read from
 * the log.
 */
#include "game/chat/ChatTabs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/chat/ChatController.h"
#include "game/chat/ChatManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Indicator.h"
#include "game/ui/TextCase.h"

namespace {

using engine::GameObject;

class ChatTabsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};

    // The base and the members are built before this body runs, so the engine already exists when
    // the dispatcher's object is created.
    ChatTabsTest() {
        ProfileInfo::ResetForTests();
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    }
    // The profile and the dispatcher are static state; they are reset here, before the engine
    // member is destroyed, so that the next test does not see this one's clan.
    ~ChatTabsTest() override {
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }
};

// The clan tab names the player's clan when it has a name and shows the waiting requests, "0" as nothing.
TEST_F(ChatTabsTest, TheClanTabNamesTheClanAndShowsTheRequests) {
    GameObject* object = GameObject::Create("ClanTab");
    // Inactive while its parts are put together. Activation further down wakes the tab, and only
    // then does it listen for the count, so the events must be invoked after it.
    object->SetActive(false);
    auto* tab = object->AddComponent<ClanTab>();
    tab->labels.emplace_back(
        GameObject::Create("lbl", object->transform())->AddComponent<engine::ui::Label>());
    GameObject* marker = GameObject::Create("Indicator", object->transform());
    auto* indicator = marker->AddComponent<Indicator>();
    indicator->lblValue =
        GameObject::Create("lblValue", marker->transform())->AddComponent<engine::ui::Label>();
    tab->requestsIndicator = indicator;
    object->SetActive(true);

    tab->UpdateLabels();
    // No clan is set yet, so this covers the plain caption; the expected text is computed by the
    // same function.
    EXPECT_EQ(tab->labels[0]->text(), ClanTab::LabelText());
    HV::Models::Clan clan;
    clan.id = 7;
    clan.name = "Reef Wardens";
    // Setting the clan does not stand in for a refresh here: the test calls UpdateLabels itself
    // before it reads the caption.
    ProfileInfo::SetClan(clan);
    tab->UpdateLabels();
    EXPECT_EQ(tab->labels[0]->text(), ": Reef Wardens") << "the key's text (none loaded) and the name";

    ChatManager::ClanTabIndicatorUpdated().Invoke("2");
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(indicator->lblValue->text(), "2");
    // The "0" becomes an empty text in the tab, and the indicator hides its object for that.
    ChatManager::ClanTabIndicatorUpdated().Invoke("0");
    EXPECT_FALSE(marker->activeSelf());
}

// A country tab made for a room with code "DE" shows the flag "de" and the room's name.
TEST_F(ChatTabsTest, TheCountryTabShowsTheRoomsFlagInLowerCase) {
    // The field paths start at the template's root name, so "Country/flag" is the child `flag` of
    // the root.
    const engine::Template prefab{"Country", R"({"name": "Country", "components": [
        {"type": "CountryTab", "fields": {"flags": ["Country/flag"], "labels": ["Country/lbl"]}}],
        "children": [{"name": "flag", "components": [{"type": "Sprite"}]},
                     {"name": "lbl", "components": [{"type": "Label"}]}]})"};
    const HV::Models::Room germany("Germany", "DE", HV::Models::ChatRoom::Country);
    // Must exist before Create, which already asks for both sprites.
    engine::testing::LogCapture log;
    CountryTab* tab = CountryTab::Create(HV::Models::ChatRoom::Country, &prefab, germany);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->flags.size(), 1u);
    // The test's flag has no atlas: the sprites asked for show in the log, first "xx", then the code's.
    EXPECT_TRUE(log.Contains("Sprite 'xx' not found"));
    EXPECT_TRUE(log.Contains("Sprite 'de' not found"));
    ASSERT_TRUE(tab->RoomModel());
    EXPECT_EQ(tab->RoomModel()->Name, "Germany");
}

}  // namespace
