/*
 * Checks the quests page, its rows and the animal title's variants, first alone and then against a
 * local game server. The first fixture builds rows and pages by hand from Task values and looks at
 * their buttons, signs and colours. The second starts a server with finished tasks, sends claims
 * through ReceiveReward and reads back what the analytics services recorded. Claim runs the engine
 * until the callback or the button shows an answer, and Reports turns the records into short texts
 * to compare. Both fixtures clear saved settings, the profile and the Dispatcher, so one test does
 * not colour the next.
 */
#include "game/quests/QuestsPage.h"

#include <gtest/gtest.h>

#include <any>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/quests/QuestsBQ.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using HV::Models::Quest;

// The page judges expiry by the game's clock.
std::int64_t Now() {
    return static_cast<std::int64_t>(GameData::CorrectedCurrentTimeStamp());
}
std::int64_t Future() {
    return Now() + 86'400;
}
std::int64_t Past() {
    return Now() - 60;
}

// The defaults describe a task that can be claimed once its progress reaches the amount. Future is
// evaluated anew at each call that omits the expiry.
Quest Task(float progress, int32_t amount, bool taken = false, std::int64_t expiry = Future(),
           int32_t slot = 0) {
    Quest quest;
    quest.SlotId = slot;
    quest.Action = Quest::QuestAction::Kill;
    quest.Progress = progress;
    quest.Amount = amount;
    quest.IsRewardReceived = taken;
    quest.ExpirationTime = expiry;
    return quest;
}

class QuestsPageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // QuestsPage subscribes through the Dispatcher, so one exists before a test adds a page.
    QuestsPageTest() { GameObject::Create("Dispatcher")->AddComponent<Dispatcher>(); }
    ~QuestsPageTest() override {
        // A destructor's body runs before the members are destroyed, so the engine in t is still
        // there for these steps. Hashes left in the settings would change the badge in a later
        // test.
        engine::PlayerPrefs::DeleteAll();
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }

    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }
    // Pages and rows look for the click item on the same object as the look, so both components go
    // on one object.
    static ActivatedUpDownButton* Look(GameObject* parent, const char* name) {
        GameObject* object = Child(parent, name);
        object->AddComponent<engine::ui::Button>();
        return object->AddComponent<ActivatedUpDownButton>();
    }
    template <class Row>
    Row* MakeRow() {
        GameObject* object = GameObject::Create("QuestItem");
        // The object stays inactive while it is wired, because a row attaches to its claim button
        // in OnEnable. Were it active from the start, the row would find no button and a press
        // would do nothing.
        object->SetActive(false);
        auto* row = object->AddComponent<Row>();
        row->info = Child(object, "info")->AddComponent<engine::ui::Label>();
        row->btnReceiveReward = Look(object, "btnReceiveReward");
        GameObject* bar = Child(object, "progress");
        auto* progress = bar->AddComponent<ProgressBar>();
        progress->fillerSliced = Child(bar, "filler")->AddComponent<engine::ui::SlicedSprite>();
        row->progressBar = progress;
        object->SetActive(true);
        return row;
    }
};

// The button and the text colour are judged apart. A task at 5 of 5 that was taken or has expired
// keeps the active colour but has its button off, while 4 of 5 gives the inactive colour and no
// button.
TEST_F(QuestsPageTest, ARowOffersItsRewardOnlyForATaskDoneInTimeAndNotYetTaken) {
    struct Case {
        const char* what;
        Quest quest;
        bool offered;
        bool done;
    };
    const Case cases[] = {
        {"done", Task(5, 5), true, true},
        {"done beyond the amount", Task(7, 5), true, true},
        {"under way", Task(4, 5), false, false},
        {"done and taken", Task(5, 5, true), false, true},
        {"done and expired", Task(5, 5, false, Past()), false, true},
    };
    for (const Case& c : cases) {
        QuestsItemQuest* row = MakeRow<QuestsItemQuest>();
        row->Initialize({std::any(c.quest)});
        EXPECT_EQ(row->btnReceiveReward->Activated(), c.offered) << c.what;
        EXPECT_EQ(row->info->color(), c.done ? row->activeQuestColor : row->inactiveQuestColor) << c.what;
        EXPECT_EQ(row->GetUniqId(), "0") << c.what;
    }
    // The row gets an int where it expects a task. It has to stay unbound with its button off, and
    // must not throw.
    QuestsItemQuest* unbound = MakeRow<QuestsItemQuest>();
    unbound->Initialize({std::any(42)});
    EXPECT_FALSE(unbound->quest) << "a parameter that is not a task binds nothing";
    EXPECT_FALSE(unbound->btnReceiveReward->Activated());
}

TEST_F(QuestsPageTest, TheAnimalTitlesRowShowsOneSignAndColoursItsBar) {
    struct Case {
        const char* what;
        Quest quest;
        const char* shown;
    };
    const Case cases[] = {
        {"under way", Task(1, 5), "btnNotAvailable"},
        {"done and taken", Task(5, 5, true), "btnReceived"},
        {"done", Task(5, 5), "btnAvailable"},
    };
    for (const Case& c : cases) {
        auto* row = MakeRow<QuestsItemQuestBQ>();
        GameObject* object = row->gameObject();
        row->lblAvailable = Child(object, "lblAvailable")->AddComponent<engine::ui::Label>();
        row->btnNotAvailable = Child(object, "btnNotAvailable");
        row->btnAvailable = Child(object, "btnAvailable");
        row->btnReceived = Child(object, "btnReceived");
        // Green and red differ from each other and from the white both fields default to, so a bar
        // painted with a default cannot pass.
        row->completedBarColor = engine::Color{0, 1, 0, 1};
        row->incompletedBarColor = engine::Color{1, 0, 0, 1};
        row->Initialize({std::any(c.quest)});
        // Goes over all three signs, so a case fails when the right one is hidden and also when
        // another stays on.
        for (GameObject* sign : {row->btnNotAvailable.get(), row->btnAvailable.get(), row->btnReceived.get()})
            EXPECT_EQ(sign->activeSelf(), sign->name() == c.shown) << c.what << ": " << sign->name();
        EXPECT_EQ(row->progressBar->fillerSliced->color(),
                  c.quest.Completed() ? row->completedBarColor : row->incompletedBarColor)
            << c.what;
    }
}

TEST_F(QuestsPageTest, TheAnimalTitlesPageOffersTheSetOnlyWhenEveryTaskIsDoneAndTaken) {
    GameObject* object = GameObject::Create("Quests");
    object->SetActive(false);
    auto* page = object->AddComponent<QuestsPageBQ>();
    page->btnReceiveAllQuestsReward = Look(object, "btnReceiveAllQuestsReward");
    page->lblQuests = Child(object, "lblQuests")->AddComponent<engine::ui::Label>();
    page->lblAvailable = Child(object, "lblAvailable")->AddComponent<engine::ui::Label>();
    page->btnAvailable = Child(object, "btnAvailable");
    page->btnNotAvailable = Child(object, "btnNotAvailable");
    page->btnReceived = Child(object, "btnReceived");
    object->SetActive(true);

    struct Case {
        const char* what;
        std::vector<Quest> quests;
        bool setTaken;
        bool offered;
        int32_t completed;
        const char* shown;
    };
    const Case cases[] = {
        {"a task under way", {Task(5, 5, true), Task(1, 5)}, false, false, 1, "btnNotAvailable"},
        {"a task done, not taken", {Task(5, 5, true), Task(5, 5)}, false, false, 2, "btnNotAvailable"},
        {"all done and taken", {Task(5, 5, true), Task(5, 5, true)}, false, true, 2, "btnAvailable"},
        {"the set taken as well", {Task(5, 5, true), Task(5, 5, true)}, true, false, 2, "btnReceived"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model, so no flag is left over from the one before. The
        // expiry lies ahead, which keeps IsAllQuestsExpired from holding the button off.
        page->questsModel.emplace();
        page->questsModel->ExpirationTime = Future();
        page->questsModel->IsRewardReceived = c.setTaken;
        page->questsModel->Quests = c.quests;
        page->CreateOrUpdateItems();
        // Expected in one case of the four: each task's reward taken and the set's own reward not.
        // Taking the set as well turns the button off again.
        EXPECT_EQ(page->btnReceiveAllQuestsReward->Activated(), c.offered) << c.what;
        EXPECT_EQ(QuestsPage::CompletedQuests(), c.completed) << c.what << ": a task at its amount counts";
        EXPECT_EQ(page->btnReceived->activeSelf(), std::string(c.shown) == "btnReceived") << c.what;
        EXPECT_EQ(page->btnNotAvailable->activeSelf(), std::string(c.shown) == "btnNotAvailable") << c.what;
    }
}

TEST_F(QuestsPageTest, TheTasksShownAreRememberedForTheBadge) {
    // Broken text and an empty list both count as having no memory. In the mixed list the number 5
    // is dropped and the two strings keep their order.
    engine::PlayerPrefs::SetString(QuestsPage::HASHES_KEY, "not a list");
    EXPECT_FALSE(QuestsPage::LoadQuestHashesForIndicator());
    engine::PlayerPrefs::SetString(QuestsPage::HASHES_KEY, "[]");
    EXPECT_FALSE(QuestsPage::LoadQuestHashesForIndicator()) << "an empty list is none";
    engine::PlayerPrefs::SetString(QuestsPage::HASHES_KEY, R"(["12", 5, "-3"])");
    EXPECT_EQ(QuestsPage::LoadQuestHashesForIndicator(), (std::vector<std::string>{"12", "-3"}));

    GameObject* object = GameObject::Create("Quests");
    auto* page = object->AddComponent<QuestsPage>();
    page->questsModel.emplace();
    page->questsModel->ExpirationTime = Future();
    page->questsModel->Quests =
        std::vector<Quest>{Task(5, 5, false, Future(), 0), Task(0, 5, false, Future(), 1)};
    // Without remembered hashes both tasks are new: 2 unseen plus 1 to take makes 3. Saving
    // removes the 2, and the 1 stays until the reward is claimed.
    page->savedQuestHashes.reset();
    EXPECT_EQ(page->BadgeNumber(), 3) << "two unseen and one to take";
    page->SaveQuestHashesForIndicator();
    // The settings and the page's memory must hold the same list, since the badge reads the memory
    // and a profile load replaces that with the stored list.
    EXPECT_EQ(QuestsPage::LoadQuestHashesForIndicator(), page->savedQuestHashes);
    EXPECT_EQ(page->BadgeNumber(), 1) << "seen, one still to take";
}

// Claims against the stand-in server, whose player holds three finished tasks (Kill 10 paying 50 silver or 3
// gold to a VIP, Win 2 paying 20 silver or 2 gold, Hit 5 paying 5 silver to everyone) and the day's set, with
// both analytics services listening.
class QuestsClaimTest : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;
    using ServiceRecord = engine::sdk::ServiceRecord;

    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder folder{"quests-claims"};
    gameserver::LocalServer server;
    engine::di::Container container;
    engine::ClientStates device;
    // Declared after device, from which it is built. Members are destroyed in reverse order, so
    // the scope ends before the states it refers to.
    engine::ClientStatesScope deviceScope{device};
    QuestsPage* page = nullptr;
    ActivatedUpDownButton* button = nullptr;

    void SetUp() override {
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        const int64_t end = now + 86'400;
        // Progress equals the amount, so each task is finished. Its place in the array, 0 to 2, is
        // the slot the claims below use.
        const auto task = [end](const char* action, int amount, Json reward) {
            return Json{{"action", action},      {"amount", amount},          {"progress", amount},
                        {"expirationTime", end}, {"isRewardReceived", false}, {"reward", std::move(reward)}};
        };
        const Json tasks = Json::array({task("Kill", 10,
                                             {{"base", {{"currency", "Silver"}, {"value", 50}}},
                                              {"vip", {{"currency", "Gold"}, {"value", 3}}}}),
                                        task("Win", 2,
                                             {{"base", {{"currency", "Silver"}, {"value", 20}}},
                                              {"vip", {{"currency", "Gold"}, {"value", 2}}}}),
                                        task("Hit", 5, {{"base", {{"currency", "Silver"}, {"value", 5}}}})});
        folder.Write("options.json", "{}");
        const Json day{{"DailyTasks",
                        {{"expirationTime", end},
                         {"value", 7},
                         {"currency", "Gold"},
                         {"isRewardReceived", false},
                         {"tasks", tasks}}}};
        // The server's player starts from the same day with no money, and the client is given the
        // day alone further down. The two sides must agree on the tasks, or a slot would be paid
        // as one task and reported as another.
        Json profile = day;
        profile["Gold"] = 0;
        profile["Silver"] = 0;
        folder.Write("data/start-profile.json", profile.dump());
        std::string error;
        ASSERT_TRUE(server.Start(
            {.optionsFile = folder.path() / "options.json", .dataDir = folder.path() / "data"}, error))
            << error;
        testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());
        testing_support::StartGameData(now);
        GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
        GameObject* mobile = GameObject::Create("AppMetricaWrapper");
        // Inactive until the key is set, so the component wakes with it in place.
        mobile->SetActive(false);
        mobile->AddComponent<HVAppMetrica::AppMetricaWrapper>()->apiKey = "key";
        mobile->SetActive(true);
        GameObject* object = GameObject::Create("Quests");
        GameObject::Create("Wrapper", object->transform());
        page = object->AddComponent<QuestsPage>();
        // Set by hand, because the options file is an empty object. The claim of the whole set
        // reports this price as earned.
        page->questsOptionsModel.Reward = ProfileInfo::Price::Gold(7);
        // Init puts the page in the instance slot, without which a paid claim reports nothing.
        page->Init();
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(day.dump()));
        GameObject* take = GameObject::Create("btnTake");
        take->AddComponent<engine::ui::Button>();
        button = take->AddComponent<ActivatedUpDownButton>();
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        engine::Application::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        ProfileInfo::ResetForTests();
    }

    // Claims and waits for the answer; true when the claim was paid.
    bool Claim(std::optional<int32_t> slot) {
        // Older records go first, so Reports covers this claim alone.
        ServiceRecord::Current().Clear();
        bool paid = false;
        QuestsPage::ReceiveReward(slot, button, [&paid] { paid = true; });
        // ReceiveReward has already switched the button off, so a button that is on again means a
        // refusal. The loop ends on payment, refusal or the count limit, which makes a claim
        // without an answer fail instead of hanging the test.
        for (long i = 0; i < 5'000'000 && !paid && !button->Activated(); ++i) {
            t.Tick();
            std::this_thread::yield();
        }
        t.Tick();
        return paid;
    }
    // The claim's analytics: events as "category|action|label|value", earned money as "earned amount
    // currency", mobile reports as "kind parameters".
    static std::vector<std::string> Reports() {
        // The texts are grouped by kind, whatever the order of the calls: events, then earnings,
        // then mobile reports. Expected lists have to follow this order.
        std::vector<std::string> texts;
        for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CustomEvent")) {
            if (call.parameters["name"] != "LogEvent")
                continue;
            const auto& p = call.parameters["parameters"];
            texts.push_back(p["eventCategory"].get<std::string>() + "|" +
                            p["eventAction"].get<std::string>() + "|" + p["eventLabel"].get<std::string>() +
                            "|" + std::to_string(p["eventValue"].get<int64_t>()));
        }
        for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CurrencyAccrual"))
            texts.push_back("earned " + std::to_string(call.parameters["amount"].get<int64_t>()) + " " +
                            call.parameters["currency"].get<std::string>());
        for (const auto& call :
             ServiceRecord::Current().Calls(engine::sdk::MobileAnalytics::SERVICE, "reportEvent"))
            texts.push_back(call.parameters["name"].get<std::string>() + " " +
                            call.parameters["parameters"].dump());
        return texts;
    }
};

TEST_F(QuestsClaimTest, APaidClaimReportsTheTaskTheMoneyOfThePlayersStatusAndTheCompletion) {
    struct Case {
        const char* what;
        std::optional<int32_t> slot;
        bool vip;
        std::vector<std::string> reports;
    };
    // The order of the cases matters: the server refuses the set while a task's reward is untaken,
    // so the three tasks are claimed first and the set last. The number that ends an event is 2
    // for a VIP player and 1 otherwise.
    const Case cases[] = {
        {"a task paid at the base price",
         0,
         false,
         {"Quest |Completed Quest Kill 10|Player Level 4|1", "earned 50 Silver",
          R"(Completion {"Quest":{"Kill 10":"Succeed"}})"}},
        {"a VIP player's task",
         1,
         true,
         {"Quest |Completed Quest Win 2|Player Level 4|2", "earned 2 Gold",
          R"(Completion {"Quest":{"Win 2":"Succeed"}})"}},
        {"a task with no price for a VIP player earns nothing to report",
         2,
         true,
         {"Quest |Completed Quest Hit 5|Player Level 4|2", R"(Completion {"Quest":{"Hit 5":"Succeed"}})"}},
        {"the whole set earns the options' reward",
         std::nullopt,
         false,
         {"Quest |Completed Quest All|Player Level 4|1", "earned 7 Gold",
          R"(Completion {"Quest":{"All":"Succeed"}})"}},
    };
    for (const Case& c : cases) {
        // The status is set before the claim because the report reads it when the answer arrives,
        // and it decides both the price and the event's value.
        ProfileInfo::ApplyProfileChanges(
            core::JsonNode::parse(c.vip ? R"({"IsPlayerVip": true})" : R"({"IsPlayerVip": false})"));
        ASSERT_TRUE(Claim(c.slot)) << c.what;
        // A copy is patched: the 14 characters of "Player Level 4" give way to the level the
        // profile now has, and the rest must match as written.
        std::vector<std::string> expected = c.reports;
        // Applying the answer works the level out again from the experience; the event is labelled with it.
        expected[0].replace(expected[0].find("Player Level 4"), 14,
                            "Player Level " + std::to_string(ProfileInfo::Level()));
        EXPECT_EQ(Reports(), expected) << c.what;
    }
}

TEST_F(QuestsClaimTest, ARefusedClaimOrOneWithoutThePageReportsNothing) {
    // Three finished but unclaimed tasks make the server refuse the set. The failure step then
    // puts the button on again, and neither the success step nor the report runs.
    EXPECT_FALSE(Claim(std::nullopt)) << "the tasks' rewards are still to take";
    EXPECT_TRUE(button->Activated());
    EXPECT_TRUE(Reports().empty());

    page->gameObject()->SetActive(false);
    // The page gives up the instance slot when destroyed. The claim that follows still goes out
    // and is paid, since ReceiveReward is static, but there is no page left to report it.
    engine::Object::Destroy(page->gameObject());
    t.Tick();
    ASSERT_EQ(QuestsPage::Instance(), nullptr);
    ASSERT_TRUE(Claim(0));
    EXPECT_TRUE(Reports().empty()) << "the reports belong to the page";
}

}  // namespace
