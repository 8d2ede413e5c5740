/*
 * Runs the kits tab against a real list, dispatcher, localizer and timer, with item templates
 * written to temporary content. Each test puts kits straight into the live profile data through
 * one helper, then triggers a rebuild by a direct call or by the profile event, and reads the IDs
 * or the count back from the list. The game clock is fed from the fixture's own start time, so a
 * kit's window can be given as an offset from it. Clock, singletons and profile are static state,
 * which is why the teardown puts them all back.
 */
#include "game/bank/KitsBankTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/bank/KitBehaviour.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"
#include "game/ui/Localizer.h"

namespace {

using BankKits::Type;
using core::JsonNode;

// The time label is named by its path from the root object, so "Kit/time" has to match the names
// of the root and its child below. The %TYPE% mark is replaced by the component type that the
// template is to create.
constexpr char itemTemplate[] = R"({"name": "Kit", "components": [
    {"type": "%TYPE%", "fields": {"lblTimeRemains": "Kit/time"}},
    {"type": "Layout", "fields": {"boundsMin": [-110, -75], "boundsMax": [110, 75]}}],
    "children": [{"name": "time", "components": [{"type": "Label"}]}]})";

std::string Template(const std::string& type) {
    std::string text = itemTemplate;
    // The 6 is the length of "%TYPE%", so the whole mark is replaced and the quotes around it
    // stay.
    text.replace(text.find("%TYPE%"), 6, type);
    return text;
}

// A Kits tab with its list, the timer running on the game's clock, and item templates for the Newbie vehicle
// kit and the Pro vehicle and VIP kits (none for the Pro gold kit).
class KitsBankTabTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempContent content;
    // Member initialisers run before SetUp, so this holds the clock as it was before SetUp
    // replaces it.
    decltype(HalvoTimer::correctedCurrentTimeStamp.Get()) savedClock =
        HalvoTimer::correctedCurrentTimeStamp.Get();
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    KitsBankTab* tab = nullptr;
    Factory* list = nullptr;
    GameData* gameData = nullptr;

    void SetUp() override {
        const std::string folder = "resources/DeepReign/GUIPrefabs/Hangar/BankKits/";
        content.Write(folder + "Newbie/halvo.vehicle_kit.json",
                      Template("BankKits.NewbieVehicleKitBehaviour"));
        content.Write(folder + "Pro/halvo.vehicle_next_kit.json",
                      Template("BankKits.ProVehicleKitBehaviour"));
        // The hidden VIP kit has a template, so its absence from the list comes from its show flag
        // and not from a missing file.
        content.Write(folder + "Newbie/halvo.vip_kit.json", Template("BankKits.KitBehaviour"));
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblTimeRemains=Time left\n");
        Localizer::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The items' labels need the translated text, so the set-up waits here until it has
        // loaded.
        t.TickUntil([] { return Localizer::Loaded(); });
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // The server time is set to the fixture's now, which puts the game clock and the kit
        // windows on the same scale.
        GameData::ReceiveServerTime(static_cast<double>(now));
        gameData->InitTime();
        HalvoTimer::correctedCurrentTimeStamp = [] { return GameData::CorrectedCurrentTimeStamp(); };
        engine::GameObject::Create("Timer")->AddComponent<HalvoTimer>();
        auto* object = engine::GameObject::Create("KitsTab");
        // The object stays inactive while its list is created and assigned, so the tab already has
        // its factory when it is switched on.
        object->SetActive(false);
        tab = object->AddComponent<KitsBankTab>();
        list = engine::GameObject::Create("List", object->transform())->AddComponent<Factory>();
        list->itemsParent = list->transform();
        tab->factory = list;
        object->SetActive(true);
        t.Tick();
    }
    void TearDown() override {
        HalvoTimer::correctedCurrentTimeStamp = savedClock;
        HalvoTimer::ResetForTests();
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Writes to the profile only; the list doesn't change until something rebuilds it. Within one
    // type an ID has to be new, because try_emplace keeps the first kit and drops a second with
    // the same ID.
    void Offer(Type type, const std::string& entity, const std::string& id, bool show, int64_t from,
               int64_t to) {
        JsonNode kit{{"itemId", id},      {"needToShow", show},   {"availableFrom", from},
                     {"availableTo", to}, {"displayedAmount", 5}, {"dailyReward", 1},
                     {"duration", 1}};
        ProfileInfo::bankKits.live()[type].try_emplace(id, *BankKits::Factory::Get(type, entity, kit));
    }
    // The IDs come in list order, so comparing with a vector checks the order as well as the
    // content.
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (IItem* item : list->Items())
            ids.push_back(item->GetUniqId());
        return ids;
    }
};

// Of the seven kits, b fails on its show flag, c starts 50 seconds too late and e ended a second
// ago. Kits d and f pass the filter but have no template, which leaves a and g. The window of f
// starts exactly at now, so the error logged for it also shows that the start belongs to the
// window.
TEST_F(KitsBankTabTest, OnlyKitsToShowInsideTheirWindowAreListedAndAMissingTemplateIsLogged) {
    Offer(Type::Newbie, "halvo.vehicle_kit", "a.open", true, now - 10, now + 100);
    Offer(Type::Newbie, "halvo.vip_kit", "b.hidden", false, now - 10, now + 100);
    Offer(Type::Newbie, "halvo.crew_kit", "c.starts", true, now + 50, now + 100);
    Offer(Type::Pro, "halvo.gold_kit", "d.notemplate", true, now - 10, now + 100);
    Offer(Type::Pro, "halvo.vehicle_next_kit", "e.ended", true, now - 100, now - 1);
    Offer(Type::Pro, "halvo.vehicle_after_next_kit", "f.noitem", true, now, now + 100);
    Offer(Type::Pro, "halvo.vehicle_next_kit", "g.open", true, now - 1, now + 100);
    tab->CreateOrUpdateItems();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.open", "g.open"}));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "DeepReign/GUIPrefabs/Hangar/BankKits/Pro/halvo.gold_kit"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "DeepReign/GUIPrefabs/Hangar/BankKits/Pro/halvo.vehicle_after_next_kit"))
        << "the kits after a missing template are still listed";
}

TEST_F(KitsBankTabTest, AnItemTellsTheTimeLeftAndGoesWhenItsWindowCloses) {
    Offer(Type::Newbie, "halvo.vehicle_kit", "a.short", true, now - 10, now + 3);
    Offer(Type::Pro, "halvo.vehicle_next_kit", "b.long", true, now - 10, now + 3600);
    tab->CreateOrUpdateItems();
    ASSERT_EQ(tab->ItemsCount(), 2);
    // The second item is b.long, whose window has about an hour to run, so its label is read well
    // before it closes.
    auto* item = dynamic_cast<BankKits::KitBehaviour*>(list->Items()[1]);
    ASSERT_NE(item, nullptr);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // text begins with the prefix.
    EXPECT_EQ(item->lblTimeRemains->PlainText().rfind("Time left ", 0), 0U)
        << item->lblTimeRemains->PlainText();
    int gone = 0;
    item = dynamic_cast<BankKits::KitBehaviour*>(list->Items()[0]);
    // This handler is added beside the tab's own, so the tab still removes the item while the test
    // counts the calls.
    item->OnSelfDestruction() +=
        engine::Delegate<void(BankKits::KitBehaviour*)>([&](BankKits::KitBehaviour*) { ++gone; });

    // The clock jumps 5 seconds ahead instead of being waited for: a.short, with 3 seconds left,
    // is now past its end, while b.long still has 3595. The ticks that follow give the items time
    // to notice.
    gameData->currentTimeStamp += 5;
    t.TickSeconds(1.5);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b.long"}));
    EXPECT_EQ(gone, 1) << "once";
}

TEST_F(KitsBankTabTest, TheTabRebuildsOnAProfileThatCarriedKits) {
    Offer(Type::Newbie, "halvo.vehicle_kit", "a.open", true, now - 10, now + 100);
    // A default node is null, so the handler skips the rebuild even though a kit is on offer.
    ProfileInfo::kitsDict = JsonNode();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(tab->ItemsCount(), 0) << "the last profile carried no kits";
    // An empty object is enough to pass the null check, since the items are built from bankKits
    // and not from this node.
    ProfileInfo::kitsDict = JsonNode::object();
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(tab->ItemsCount(), 1);
}

}  // namespace
