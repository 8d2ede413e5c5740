/*
 * Drives a TabControl through a real toggle group, container and scroll area, and covers
 * SwitchObjects as well. The fixture builds the strip, records the name of each reported key in
 * changes, and offers Add, which makes a tab from a parsed template and inserts it. Tests then
 * compare the container's row, the group's buttons and the tabs list, which have to agree after
 * each addition, replacement or removal. Row positions follow from a visible length of 400 and
 * tabs 100 wide by default.
 */
#include "game/ui/TabControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/SwitchObjects.h"

namespace {

using engine::GameObject;

enum class Room : int32_t { Country = 0, Clan = 1, Friends = 2 };
// TabKey::Of takes its name from EnumName, so these strings turn up as object names, in changes
// and in the warning text.
constexpr auto EnumNameTable(Room) {
    return std::to_array<engine::EnumEntry<Room>>(
        {{Room::Country, "Country"}, {Room::Clan, "Clan"}, {Room::Friends, "Friends"}});
}
// Shares both number and name with Room::Country, so only the type in the key can tell them apart.
enum class Other : int32_t { Country = 0 };
constexpr auto EnumNameTable(Other) {
    return std::to_array<engine::EnumEntry<Other>>({{Other::Country, "Country"}});
}

// A concrete tab that counts its caption refreshes.
class CountingTab : public Tab {
public:
    int updates = 0;
    void UpdateLabels() override { ++updates; }
};
ENGINE_REGISTER_COMPONENT(CountingTab, "CountingTab");

class TabControlTest : public ::testing::Test {
protected:
    TabControlTest() {
        GameObject* root = GameObject::Create("Strip");
        // Kept off until the references are set: Awake hooks onto the toggle group only if it is
        // there by then.
        root->SetActive(false);
        strip = root->AddComponent<TabControl>();
        strip->toggleButtonGroup = root->AddComponent<engine::ui::ToggleButtonGroup>();
        strip->tabsContainer = GameObject::Create("Container")->AddComponent<engine::ui::LayoutContainer>();
        // A y other than zero lets a test see that centring moves the row along x alone.
        strip->tabsContainer->transform()->SetLocalPosition(engine::Vector3(0, 7, 0));
        area = GameObject::Create("Area")->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(400);
        area->SetContentLayoutContainer(strip->tabsContainer.get());
        strip->scrollableArea = area;
        root->SetActive(true);
        strip->OnTabChanged() += [this](TabKey key) { changes.push_back(key.name); };
    }
    // A destructor body runs before the members are destroyed, so the dispatcher is reset while
    // the engine still stands.
    ~TabControlTest() override { Dispatcher::ResetForTests(); }

    CountingTab* Add(Room key, int32_t index = 99, float width = 100) {
        // The toggleButton field names the template's own object, which puts button and tab
        // together, as selection requires.
        prefab = engine::Template::Parse("Tab", R"({"name": "Tab", "components": [
            {"type": "ToggleButton"}, {"type": "Layout"},
            {"type": "CountingTab", "fields": {"toggleButton": "Tab"}}]})");
        auto* tab = Tab::Create<CountingTab>(key, prefab.get());
        // The width has to be set before AddTab, which lays out and centres the row at once. The
        // layout is already there because the active copy has woken.
        tab->layout->SetBounds(engine::Vector2(0, -30), engine::Vector2(width, 0));
        strip->AddTab(index, tab);
        return tab;
    }
    float RowX() const { return strip->tabsContainer->transform()->localPosition().x; }
    std::vector<std::string> RowOrder() const {
        std::vector<std::string> names;
        // Reads the container's items, since the tabs list keeps the order of addition rather than
        // the order on screen.
        for (const auto& item : strip->tabsContainer->items())
            names.push_back(item.layout->gameObject()->name());
        return names;
    }

    // Engine first, then the dispatcher, both ahead of the constructor body and of the tabs that
    // subscribe when they wake.
    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    TabControl* strip = nullptr;
    engine::ui::ScrollArea* area = nullptr;
    std::unique_ptr<engine::Template> prefab;
    std::vector<std::string> changes;
};

TEST_F(TabControlTest, ShortRowsAreCentredAndLongRowsKeepTheirPlace) {
    Add(Room::Country);
    Add(Room::Clan);
    // Index 0 puts the tab in front, while the default of 99 lies past the end and appends.
    CountingTab* friends = Add(Room::Friends, 0);
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"Friends", "Country", "Clan"}));
    EXPECT_EQ(friends->transform()->parent(), strip->tabsContainer->transform());
    // Three tabs of 100 leave (400 - 300) / 2 = 50.
    EXPECT_FLOAT_EQ(RowX(), 50);
    EXPECT_FLOAT_EQ(strip->tabsContainer->transform()->localPosition().y, 7);

    strip->RemoveTab(Room::Clan);
    // Two tabs are left: (400 - 200) / 2 = 100.
    EXPECT_FLOAT_EQ(RowX(), 100);
    EXPECT_EQ(strip->ToggleButtonGroup()->toggleButtons().size(), 2u);
    EXPECT_EQ(strip->FindTab(TabKey::Of(Room::Clan)), nullptr);

    // The row grows to 100 + 100 + 350 = 550, more than 400, so x stays at the 100 set before.
    Add(Room::Clan, 99, 350);
    EXPECT_FLOAT_EQ(RowX(), 100);
}

TEST_F(TabControlTest, SelectionReportsTheTabKeyAndUnknownKeysChangeNothing) {
    Add(Room::Country);
    Add(Room::Clan);
    strip->SwitchTo(Room::Clan);
    // Selecting the tab already selected must not report a second time.
    strip->SwitchTo(Room::Clan);
    EXPECT_EQ(changes, (std::vector<std::string>{"Clan"}));
    strip->SwitchTo(Room::Friends);
    // The same number in another enumeration is another key.
    strip->SwitchTo(Other::Country);
    EXPECT_EQ(changes.size(), 1u);
    strip->SwitchTo(Room::Country);
    EXPECT_EQ(changes, (std::vector<std::string>{"Clan", "Country"}));

    engine::testing::LogCapture log;
    strip->RemoveTab(Room::Friends);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Can't delete Friends tab, it doesn't exist!"));
}

TEST_F(TabControlTest, ATabOfAKeyAlreadyShownReplacesTheOldTabWholly) {
    // Held through a Ref, which turns empty once the tab is destroyed; a plain pointer could not
    // be tested.
    engine::Ref<CountingTab> first = Add(Room::Country);
    Add(Room::Clan);
    CountingTab* second = Add(Room::Country, 0);
    // Lets the pending destruction of the old tab finish before the reference is checked.
    engine.Tick();
    EXPECT_FALSE(first);
    EXPECT_EQ(strip->Tabs().size(), 2u);
    EXPECT_EQ(strip->FindTab(TabKey::Of(Room::Country)), second);
    EXPECT_EQ(strip->ToggleButtonGroup()->toggleButtons().size(), 2u);
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"Country", "Clan"}));
    EXPECT_FLOAT_EQ(RowX(), 100);

    // Adding the same tab again moves it rather than doubling it.
    strip->AddTab(5, second);
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{"Clan", "Country"}));
    EXPECT_EQ(strip->ToggleButtonGroup()->toggleButtons().size(), 2u);
}

TEST_F(TabControlTest, TabsRefreshTheirCaptionsWhenMadeAndOnLanguageOrSettingsChanges) {
    CountingTab* tab = Add(Room::Country);
    EXPECT_EQ(tab->updates, 1);
    Dispatcher::Send<EventId::OnLanguageChange>();
    Dispatcher::Send<EventId::SettingsSubmited>();
    // One refresh from CreateTab and one for each of the two events.
    EXPECT_EQ(tab->updates, 3);

    engine::testing::LogCapture log;
    // A template without a CountingTab makes the finder return null, so the copy is dropped and an
    // error logged.
    auto plain = engine::Template::Parse("Plain", R"({"name": "Plain"})");
    EXPECT_EQ(Tab::Create<CountingTab>(Room::Clan, plain.get()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is not a tab of the asked class"));
}

TEST(SwitchObjects, ShowsOneObjectByIndexAndKeepsTheIndexForOnesPastTheEnd) {
    engine::testing::TestEngine engine;
    GameObject* holder = GameObject::Create("Switch");
    // Off until the list is filled, because Awake hides the objects it finds there and runs when
    // the holder is switched on.
    holder->SetActive(false);
    auto* sw = holder->AddComponent<SwitchObjects>();
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c"}) {
        objects.push_back(GameObject::Create(name));
        sw->gameObjects.emplace_back(objects.back());
    }
    holder->SetActive(true);
    // Joins the names of the active objects, so an extra object left on would show up in the
    // string.
    auto shown = [&] {
        std::string on;
        for (GameObject* o : objects)
            on += o->activeSelf() ? o->name() : "";
        return on;
    };
    EXPECT_EQ(shown(), "");
    sw->Switch(1);
    EXPECT_EQ(shown(), "b");
    // Three is the size of the list, the first index past the end: b is hidden, yet id stays 1.
    sw->Switch(3);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(sw->id, 1);
    sw->Switch(2);
    sw->Switch(-1);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(sw->id, -1);
    EXPECT_TRUE(sw->IsCorrectId(2));
    EXPECT_FALSE(sw->IsCorrectId(3));
    EXPECT_FALSE(sw->IsCorrectId(-1));
}

}  // namespace
