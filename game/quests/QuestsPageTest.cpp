#include "game/quests/QuestsPage.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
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
#include "game/quests/QuestsBQ.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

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

    QuestsPageTest() { GameObject::Create("Dispatcher")->AddComponent<Dispatcher>(); }
    ~QuestsPageTest() override {
        engine::PlayerPrefs::DeleteAll();
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }

    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }
    static ActivatedUpDownButton* Look(GameObject* parent, const char* name) {
        GameObject* object = Child(parent, name);
        object->AddComponent<engine::ui::Button>();
        return object->AddComponent<ActivatedUpDownButton>();
    }
    template <class Row>
    Row* MakeRow() {
        GameObject* object = GameObject::Create("QuestItem");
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
        row->completedBarColor = engine::Color{0, 1, 0, 1};
        row->incompletedBarColor = engine::Color{1, 0, 0, 1};
        row->Initialize({std::any(c.quest)});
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
        page->questsModel.emplace();
        page->questsModel->ExpirationTime = Future();
        page->questsModel->IsRewardReceived = c.setTaken;
        page->questsModel->Quests = c.quests;
        page->CreateOrUpdateItems();
        EXPECT_EQ(page->btnReceiveAllQuestsReward->Activated(), c.offered) << c.what;
        EXPECT_EQ(QuestsPage::CompletedQuests(), c.completed) << c.what << ": a task at its amount counts";
        EXPECT_EQ(page->btnReceived->activeSelf(), std::string(c.shown) == "btnReceived") << c.what;
        EXPECT_EQ(page->btnNotAvailable->activeSelf(), std::string(c.shown) == "btnNotAvailable") << c.what;
    }
}

TEST_F(QuestsPageTest, TheTasksShownAreRememberedForTheBadge) {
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
    page->savedQuestHashes.reset();
    EXPECT_EQ(page->BadgeNumber(), 3) << "two unseen and one to take";
    page->SaveQuestHashesForIndicator();
    EXPECT_EQ(QuestsPage::LoadQuestHashesForIndicator(), page->savedQuestHashes);
    EXPECT_EQ(page->BadgeNumber(), 1) << "seen, one still to take";
}

}  // namespace
