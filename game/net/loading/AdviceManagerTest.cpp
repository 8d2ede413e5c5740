/*
 * Checks how advice numbers become texts and how long the manager lives. The fixture writes a
 * two-line English dictionary and waits for the localizer, since a text can be looked up only
 * after that. Tests then make a manager with chosen numbers and ask through the static method, as
 * the manager is found through its slot.
 */
#include "game/net/loading/AdviceManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

namespace {

using engine::GameObject;

// Advice texts of a small dictionary.
class AdviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "advice_3=Turn into the waves\nadvice_5=Mind the reef\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        ASSERT_TRUE(engine.TickUntil([] { return Localizer::Loaded(); }));
    }
    static AdviceManager* MakeAdvices(std::vector<int32_t> advices) {
        auto* manager = GameObject::Create("Advices")->AddComponent<AdviceManager>();
        // Set after AddComponent has already run Awake, which is fine because the list is read
        // only when an advice is requested.
        manager->advices = std::move(advices);
        return manager;
    }

    engine::testing::TempContent content;
    engine::testing::TestEngine engine;
};

TEST_F(AdviceManagerTest, AnAdviceIsTheTextOfARandomNumberOfTheList) {
    MakeAdvices({5});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(AdviceManager::GetRandomAdvice(), "Mind the reef");

    AdviceManager::Instance()->advices = {3, 5};
    std::set<std::string> seen;
    // With two equally likely texts, the chance that 60 draws miss one of them is 2 in 2^60, so
    // the test does not fail by bad luck in practice.
    for (int i = 0; i < 60; ++i)
        seen.insert(AdviceManager::GetRandomAdvice());
    EXPECT_EQ(seen, (std::set<std::string>{"Mind the reef", "Turn into the waves"}));
}

TEST_F(AdviceManagerTest, AnAdviceComesFromTheListAndAMissingListIsReported) {
    engine::testing::LogCapture log;
    // No manager exists yet, so the error must report NULL for both the instance and the list.
    EXPECT_EQ(AdviceManager::GetRandomAdvice(), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Cant get advice, some var not defined. instance = NULL,advices = NULL, "
                             "advices.Count = 0,"))
        << log.Text();
    // Now the manager exists but its list is empty: the same error, with different arguments.
    AdviceManager* advices = MakeAdvices({});
    EXPECT_EQ(AdviceManager::GetRandomAdvice(), "");
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "Cant get advice, some var not defined. instance = AdviceManager,advices = not null, "
                     "advices.Count = 0,"))
        << log.Text();
    advices->advices = {9};
    EXPECT_EQ(AdviceManager::GetRandomAdvice(), "") << "no text for the number: the key's text is empty";
}

TEST_F(AdviceManagerTest, TheManagerMovesUnderTheGameDataOnItsFirstFrameAndLivesAsLongAsIt) {
    GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    auto* data = GameObject::Create("GameData")->AddComponent<GameData>();
    AdviceManager* manager = MakeAdvices({3});
    // The slot is filled as soon as the component is added, while the move under the game data
    // waits for the first tick.
    EXPECT_EQ(AdviceManager::Instance(), manager);
    EXPECT_EQ(manager->transform()->parent(), nullptr);
    engine.Tick();
    EXPECT_EQ(manager->transform()->parent(), data->transform());

    // Only the game data's object is destroyed; the manager goes with it as its child, and its
    // OnDestroy empties the slot.
    engine::Object::Destroy(data->gameObject());
    engine.Tick();
    EXPECT_EQ(AdviceManager::Instance(), nullptr);
    // Both hold state beyond this test's objects, so they are reset for the tests that follow.
    GameData::ResetForTests();
    Dispatcher::ResetForTests();
}

}  // namespace
