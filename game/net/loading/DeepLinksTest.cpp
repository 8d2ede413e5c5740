#include "game/net/loading/DeepLinks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/VIPOffer.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/core/tools/HookSwap.h"

namespace {

using core::HookSwap;

using engine::GameObject;
using engine::sdk::SocialSdk;

// A hangar pager on its main menu, the hangar scene to switch to and the voice events the pager asks for.
class DeepLinksTest : public ::testing::Test {
protected:
    DeepLinksTest() {
        // The dispatcher already exists here, because the bus member is initialised before the
        // constructor's body runs.
        Dispatcher::Subscribe<EventId::VoiceRequired>(engine::MakeDelegate(this, &DeepLinksTest::OnVoice));
        GameObject* pagerObject = GameObject::Create("Pager");
        // The pager stays inactive while its pages are added and is switched on once the list is
        // full.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        for (const char* name :
             {"MainMenu", "Bank", "VehicleShopWindow", "PatternShop", "DecalShop", "SpecialOffersPage"}) {
            GUIPager::Page page;
            page.name = name;
            page.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(page));
        }
        pagerObject->SetActive(true);
        ToMainMenu();
        other = engine::SceneManager::GetActiveScene();
        hangar = engine::SceneManager::CreateScene(GameData::HangarSceneName());
    }
    // The dispatcher was given a delegate to this fixture, so it is reset here, before the members
    // go.
    ~DeepLinksTest() override { Dispatcher::ResetForTests(); }

    void OnVoice(EventInfo_I& info) { voices.push_back(info.int1); }
    // History and voices are cleared after the switch, so that what the switch to the main menu
    // records itself does not count in a test.
    void ToMainMenu() {
        GUIPager::SetActivePage("MainMenu", false, -1);
        GUIPager::ClearHistory();
        voices.clear();
    }
    DeepLinks* MakeLinks() { return GameObject::Create("DeepLinks")->AddComponent<DeepLinks>(); }
    // Leaves for the other scene first, so that entering the hangar is a real change even when the
    // hangar is already active.
    void EnterHangar() {
        engine::SceneManager::SetActiveScene(other);
        engine::SceneManager::SetActiveScene(hangar);
    }
    static std::vector<std::string> History() {
        std::vector<std::string> names;
        for (const HistoryPage& entry : GUIPager::PagesHistory())
            names.push_back(entry.PageName);
        return names;
    }
    // The tests count on a single VIP offer being enough for IsSaleGoing to report a sale.
    static void StartSale() { GameDataCatalogues::vipOffers->emplace_back(JsonPrefs(R"({"ID": "vip7"})")); }

    // Members are built in order of declaration and destroyed in reverse, so the engine has to
    // stand first: the objects below are created in it.
    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // The hook below reads this at each call, so a test can start or stop the hangar midway.
    bool hangarStarted = true;
    HookSwap<decltype(HangarPage::isHangarControllerInitialized)> startedHook{
        HangarPage::isHangarControllerInitialized, [this] { return hangarStarted; }};
    HookSwap<decltype(GameData::hangarGui)> hangarGuiHook{GameData::hangarGui,
                                                          [] { return std::optional<GameData::SceneGui>(); }};
    HookSwap<decltype(GUIPager::hangarControllerExists)> pagerHangarHook{GUIPager::hangarControllerExists,
                                                                         [] { return true; }};
    HookSwap<decltype(GUIPager::logScreen)> screenHook{GUIPager::logScreen,
                                                       [](const std::string&, const std::string&) {}};
    HookSwap<decltype(GUIPager::reportVisit)> visitHook{GUIPager::reportVisit,
                                                        [](const std::string&, const std::string&) {}};
    engine::Scene* other = nullptr;
    engine::Scene* hangar = nullptr;
    std::vector<int32_t> voices;
};

TEST_F(DeepLinksTest, ALinkOpensThePageItsHostNamesWithHistoryAndSalesOnlyWhileASaleRuns) {
    // An empty page marks a case that must open nothing; its voice value is then not compared.
    struct Case {
        std::string link;
        bool sale;
        std::string page;
        int32_t voice;
    };
    // The cases also show that the scheme plays no part, that a path and a query are ignored, and
    // that the host may be written in capitals.
    for (const Case& c :
         std::vector<Case>{{"deepreign://bank", false, "Bank", -1},
                           {"deepreign://garage", false, "VehicleShopWindow", -1},
                           {"deepreign://patterns/summer?ref=wall", false, "PatternShop", -1},
                           {"https://Decals", false, "DecalShop", -1},
                           {"deepreign://sales", true, "SpecialOffersPage", DeepLinks::OFFERS_ENTER_VOICE},
                           {"deepreign://sales", false, "", 0},
                           {"deepreign://friends", false, "", 0},
                           {"", false, "", 0}}) {
        // Wipes what the case before left behind: the page, the history, the voices and, on the
        // next line, the sale.
        ToMainMenu();
        GameDataCatalogues::vipOffers->clear();
        if (c.sale)
            StartSale();
        SocialSdk::SetAppLink(c.link);
        // Each case needs a new component, since one component answers a single link.
        DeepLinks* links = MakeLinks();
        EnterHangar();
        // Holds for the cases that open nothing too: an answer without a page is still an answer.
        EXPECT_TRUE(links->LinkProcessed()) << c.link;
        if (c.page.empty()) {
            EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << c.link;
            EXPECT_TRUE(History().empty()) << c.link;
            EXPECT_TRUE(voices.empty()) << c.link;
        } else {
            EXPECT_EQ(GUIPager::ActivePageName(), c.page) << c.link;
            EXPECT_EQ(History(), std::vector<std::string>{c.page}) << c.link;
            // Pages without a greeting pass -1 as their voice, and the listener hears that as an
            // event as well, so one entry is expected for every opened page.
            EXPECT_EQ(voices, std::vector<int32_t>{c.voice}) << c.link;
        }
        // Removed at once, so that only the next case's component hears the next scene change.
        GameObject::DestroyImmediate(links->gameObject());
    }
}

TEST_F(DeepLinksTest, OneAnswerIsTakenPerLifeEvenWhenItOpensNothing) {
    SocialSdk::SetAppLink("deepreign://sales");
    DeepLinks* links = MakeLinks();
    EnterHangar();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 1);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // The sale begins after the answer was taken. If the answer were not used up, entering the
    // hangar again would now open the offers.
    StartSale();
    EnterHangar();
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 1);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    EXPECT_TRUE(links->LinkProcessed());
}

TEST_F(DeepLinksTest, TheQuestionWaitsForTheHangarsStartTheSdkAndAHangarScene) {
    SocialSdk::SetAppLink("deepreign://garage");
    MakeLinks();
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_dr_harbour"));
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 0) << "not a hangar scene";

    SocialSdk::SetInitialized(false);
    EnterHangar();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 0) << "the SDK is not ready";
    // No handler was subscribed while the SDK was not ready, so this event must lead to no
    // question.
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 0) << "nothing waits for the hangar yet";

    SocialSdk::SetInitialized(true);
    hangarStarted = false;
    // The second entry replaces the waiting handler of the first, and the hangar's start then
    // brings one question.
    EnterHangar();
    EnterHangar();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 0) << "the hangar has not started";
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 1);
    EXPECT_EQ(GUIPager::ActivePageName(), "VehicleShopWindow");
    // The handler is still subscribed at this point; linkProcessed is what prevents a second
    // question.
    Dispatcher::Send<EventId::AfterHangarInit>();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 1);
}

TEST_F(DeepLinksTest, ADestroyedHandlerHearsNoMoreSceneChangesOrHangarStarts) {
    SocialSdk::SetAppLink("deepreign://bank");
    hangarStarted = false;
    DeepLinks* links = MakeLinks();
    EnterHangar();
    // The component is destroyed while it waits for the hangar, when it listens both for scene
    // changes and for AfterHangarInit.
    GameObject::DestroyImmediate(links->gameObject());
    Dispatcher::Send<EventId::AfterHangarInit>();
    // The event above tried the hangar subscription. With the hangar started, the entry below
    // tries the scene subscription, which would ask the SDK directly.
    hangarStarted = true;
    EnterHangar();
    EXPECT_EQ(SocialSdk::AppLinkQuestions(), 0);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

// Needs no fixture, because UriHost is static and works on the text alone.
TEST(DeepLinksUri, TheHostIsReadFromAnAbsoluteLinkOnly) {
    // The first three lose a path and query, a user and port, and a fragment. The others fail on a
    // missing separator, an empty scheme, a scheme that begins with a digit, a space in the
    // scheme, and an empty text.
    const std::vector<std::pair<std::string, std::string>> cases{{"deepreign://Sales/x?y=1", "sales"},
                                                                 {"https://user@bank:8080/path", "bank"},
                                                                 {"deepreign://garage#top", "garage"},
                                                                 {"garage", ""},
                                                                 {"://bank", ""},
                                                                 {"1x://bank", ""},
                                                                 {"deep reign://bank", ""},
                                                                 {"", ""}};
    for (const auto& [url, host] : cases)
        EXPECT_EQ(DeepLinks::UriHost(url), host) << url;
}

}  // namespace
