/*
 * Checks which titles the page picks, how a promo row is parsed, in what order a tap tries to open
 * a game, and when the award ribbon shows and reports a click. The tests drive the real page and
 * tile classes against state they can replace: the platform, the packages known to AndroidBridge,
 * the offers list and the player's offer states. That state is shared and static, so the fixture
 * puts it back after each test, and a test sets what it needs before building a page or drawing a
 * tile.
 */
#include "game/bank/MoreGamesController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameDataOptions.h"
#include "game/data/GameOffer.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/PriceRenderer.h"

namespace {

using engine::GameObject;
using engine::sdk::AndroidBridge;

// The server id doubles as the name, so the picked titles can be compared by id. The other store
// ids are not set, which leaves the Google package to decide reachability on Android.
GamePromo Promo(Game game, const char* serverId, const char* googleBundleId) {
    GamePromo promo;
    promo.GameId = game;
    promo.ServerId = serverId;
    promo.Name = serverId;
    promo.GoogleBundleId = googleBundleId;
    return promo;
}

// The award is not set here; the ribbon tests fill it in, because a ribbon needs an award of at
// least 1.
Halvo::Offers::GameOffer Offer(const char* id, bool enabled) {
    Halvo::Offers::GameOffer offer;
    offer.id = id;
    offer.enabled = enabled;
    return offer;
}

class MoreGamesControllerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // Read while the fixture is built, before a test body can call SetPlatform, so the destructor
    // has the original value to restore.
    engine::RuntimePlatform platform = engine::Application::platform();

    MoreGamesControllerTest() {
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameDataOptions::ResetOptionsForTests();
        AndroidBridge::ResetForTests();
    }
    // Runs even when a failed ASSERT ends a test body early, so an installed state or an offers
    // list set by one test cannot reach the next.
    ~MoreGamesControllerTest() override {
        engine::Application::SetPlatform(platform);
        ProfileInfo::ResetForTests();
        AndroidBridge::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
    }
    // The promos replace the built-in table before Create, because Create filters whatever the
    // page holds at that moment. Show is not called, so neither a factory nor tiles are needed.
    // Each call makes its own page, which keeps the results apart.
    std::vector<std::string> Chosen(std::vector<GamePromo> promos) {
        auto* page = GameObject::Create("MoreGames")->AddComponent<MoreGamesController>();
        page->promos = std::move(promos);
        page->Create();
        std::vector<std::string> names;
        for (const GamePromo& promo : page->GamesPromos())
            names.push_back(promo.Name);
        return names;
    }
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const AndroidBridge::Call& call : AndroidBridge::Calls())
            calls.push_back(call.method + " " + call.packageName);
        return calls;
    }
};

TEST_F(MoreGamesControllerTest, ATitleShowsOnlyWhileItsOfferIsEnabledAndThePlatformCanReachIt) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The upper-case id also proves that offers are matched to promos without regard to case.
    GameDataOptions::gamesOffers = {Offer("NOVARIDGE", true), Offer("velmora", false),
                                    Offer("deepreign", true), Offer("skylancer", true),
                                    Offer("rotorquarrel", true)};
    // Each rejected promo fails one check and meets the others, so each filter in Create is tested
    // on its own. The expected names follow the order of the promos, not of the offers.
    EXPECT_EQ(Chosen({Promo(Game::NovaRidge, "novaridge", "com.novaridge.game"),
                      Promo(Game::CinderVale, "cindervale", "com.cindervale.game"),
                      Promo(Game::Velmora, "velmora", "com.velmora.game"),
                      Promo(Game::DeepReign, "deepreign", "com.deepreign.game"),
                      Promo(Game::SkyLancer, "skylancer", ""),
                      Promo(Game::RotorQuarrel, "rotorquarrel", "com.rotorquarrel.game")}),
              (std::vector<std::string>{"novaridge", "rotorquarrel"}))
        << "no offer, a disabled one, the running title and no Google package are left out";
    // The offers set above still apply, so skylancer stays enabled and the platform change alone
    // lets its empty Google id through, by the default branch of Reachable.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Chosen({Promo(Game::SkyLancer, "skylancer", "")}), std::vector<std::string>{"skylancer"})
        << "a desktop player reaches every title";
}

TEST_F(MoreGamesControllerTest, ARowReadsItsFieldsAndABadIdIsLoggedAsUndefined) {
    core::JsonNode row;
    std::string error;
    // The odd casing of the id must still find the game. The absent Amazon package reads as an
    // empty string, and the unknown network "Myspace" is dropped without spoiling the rest of the
    // row.
    ASSERT_TRUE(core::ParseJson(R"({"id": "novaRIDGE", "serverId": "novaridge", "displayName": "Nova Ridge",
        "googleBundleId": "com.novaridge.game", "webUrls": {"Facebook": "https://f.example", "Myspace": "x"}})",
                                row, error));
    const GamePromo promo = GamePromo::FromDictionary(row);
    EXPECT_EQ(promo.GameId, Game::NovaRidge);
    EXPECT_EQ(promo.Name, "Nova Ridge");
    EXPECT_EQ(promo.AmazonBundleId, "");
    EXPECT_EQ(promo.webUrls,
              (std::map<SocialPlatform, std::string>{{SocialPlatform::Facebook, "https://f.example"}}));
    // An unknown id does not reject the row: it still yields a promo, marked Undefined, and leaves
    // a message in the log.
    ASSERT_TRUE(core::ParseJson(R"({"id": "Tetris"})", row, error));
    EXPECT_EQ(GamePromo::FromDictionary(row).GameId, Game::Undefined);
    EXPECT_TRUE(
        log.Contains("Incorrect GameId was passed, please use Undefined for games from other projects."));
    EXPECT_FALSE(GamePromo::BuiltInTable().empty());
}

TEST_F(MoreGamesControllerTest, ATapStartsAnInstalledGameElseOpensItsStorePageByTheFirstWayThere) {
    const GamePromo promo = Promo(Game::NovaRidge, "novaridge", "com.novaridge.game");
    // Setting the app's own package name makes the bridge act as on a device; the last part of
    // this test runs without it.
    AndroidBridge::SetPackageName("com.deepreign.game");
    AndroidBridge::InstallPackage("com.novaridge.game", "1.0");
    OurGamePromoItem::OpenApp(promo);
    EXPECT_EQ(Calls().back(), "startActivity com.novaridge.game");
    EXPECT_TRUE(log.Contains("Intent was found, launching activity"));

    // The reset forgets the installed game, so the launch attempt fails. The Play Store is absent
    // too, so the targeted intent fails as well and the untargeted one opens the link.
    AndroidBridge::ResetForTests();
    AndroidBridge::SetPackageName("com.deepreign.game");
    OurGamePromoItem::OpenApp(promo);
    EXPECT_TRUE(log.Contains("Launch Intent not found. Sending user to market"));
    EXPECT_TRUE(log.Contains("Play Store wasn't started, launching market Intent"))
        << "no Play Store package";
    EXPECT_EQ(Calls().back(), "startActivity market://details?id=com.novaridge.game");

    // The game is still not installed but the store now is, so the second attempt succeeds. The
    // log carries over from the parts above, and this message is one that none of them writes.
    AndroidBridge::InstallPackage("com.android.vending", "1.0");
    OurGamePromoItem::OpenApp(promo);
    EXPECT_TRUE(log.Contains("Play Store Intent was found, opening Play Store activity"));

    // Without a package name the bridge attempts all fail and OpenApp falls through to OpenURL.
    // The count is taken first because the list may already hold addresses.
    AndroidBridge::ResetForTests();
    const std::size_t urls = engine::Application::OpenedURLs().size();
    OurGamePromoItem::OpenApp(promo);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), urls + 1) << "off the device, the link as an address";
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "market://details?id=com.novaridge.game");
}

// The animal title's tile of Nova Ridge, whose ribbon carries a price renderer.
OurGamePromoItemBQ* BQTile() {
    GameObject* object = GameObject::Create("Tile");
    // The references are wired by hand. The picture and label stay unset, which UpdateElements
    // tolerates by skipping them.
    auto* tile = object->AddComponent<OurGamePromoItemBQ>();
    GameObject* ribbon = GameObject::Create("Ribbon", object->transform());
    tile->offerRibbon = ribbon->AddComponent<OurGamePromoItemOfferRibbon>();
    tile->offerRibbon->rewardRenderer = ribbon->AddComponent<PriceRenderer>();
    GamePromo promo = Promo(Game::NovaRidge, "novaridge", "com.novaridge.game");
    promo.Texture = "novaridge_tile";
    // The braces build a list with one std::any holding a GamePromo, the type Initialize looks
    // for. The ribbon has no offer until UpdateElements runs.
    tile->Initialize({promo});
    return tile;
}

TEST_F(MoreGamesControllerTest, TheAnimalTitlesTileShowsTheRibbonWhileTheOfferPaysForAGameNotInstalled) {
    using engine::RuntimePlatform;
    struct Case {
        const char* what;
        RuntimePlatform platform;
        // Serves both as the id of the offer and as the key of the installed state, so the two
        // lookups in UpdateElements agree.
        const char* offerId;
        bool enabled;
        int32_t award;
        bool installed;
        bool shown;
    };
    for (const Case& c : {
             // "NovaRidge" differs from the promo's "novaridge" by case alone and must still bring
             // up the ribbon. The last row is the counterpart of the page's rule: a desktop player
             // may list the title, yet gets no ribbon, because awards are limited to Android, iOS
             // and the editor.
             Case{"a paying offer on a phone", RuntimePlatform::Android, "NovaRidge", true, 20, false, true},
             Case{"in the editor", RuntimePlatform::LinuxEditor, "novaridge", true, 20, false, true},
             Case{"no award", RuntimePlatform::Android, "novaridge", true, 0, false, false},
             Case{"on iOS", RuntimePlatform::IPhonePlayer, "novaridge", true, 20, false, true},
             Case{"a disabled offer", RuntimePlatform::Android, "novaridge", false, 20, false, false},
             Case{"installed", RuntimePlatform::Android, "novaridge", true, 20, true, false},
             Case{"another title's offer", RuntimePlatform::Android, "velmora", true, 20, false, false},
             Case{"a desktop player", RuntimePlatform::LinuxPlayer, "novaridge", true, 20, false, false},
         }) {
        engine::Application::SetPlatform(c.platform);
        Halvo::Offers::GameOffer offer = Offer(c.offerId, c.enabled);
        offer.award = ProfileInfo::Price::Gold(c.award);
        GameDataOptions::gamesOffers = {offer};
        // Offers and states are replaced on each pass, so an Installed mark from one case cannot
        // hide the ribbon in the next.
        ProfileInfo::halvoOffers = std::map<std::string, ProfileInfo::HalvoOffersStates>{};
        if (c.installed)
            ProfileInfo::halvoOffers = {{c.offerId, ProfileInfo::HalvoOffersStates::Installed}};
        OurGamePromoItemBQ* tile = BQTile();
        tile->UpdateElements();
        EXPECT_EQ(tile->offerRibbon->gameObject()->activeSelf(), c.shown) << c.what;
        EXPECT_EQ(tile->texPath, "novaridge_tile") << "the ship title keeps its pictures in place";
        if (c.shown) {
            // The ASSERT stops the test before an empty price is dereferenced. The literal 20
            // below holds because each case that shows a ribbon pays 20.
            ASSERT_TRUE(tile->offerRibbon->rewardRenderer->Price()) << c.what;
            EXPECT_EQ(tile->offerRibbon->rewardRenderer->Price()->value, 20) << c.what;
        }
    }
}

TEST_F(MoreGamesControllerTest, ATapOnTheAnimalTitlesTileOpensTheGameAndReportsTheClickWithoutTheOfferPage) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    AndroidBridge::SetPackageName("com.deepreign.game");
    AndroidBridge::InstallPackage("com.novaridge.game", "1.0");
    Halvo::Offers::GameOffer offer = Offer("novaridge", true);
    offer.award = ProfileInfo::Price::Gold(20);
    GameDataOptions::gamesOffers = {offer};
    OurGamePromoItemBQ* tile = BQTile();
    std::vector<std::pair<std::string, bool>> clicks;
    tile->offerRibbon->Clicked() +=
        [&](Halvo::Offers::GameOffer clicked, bool openUrl) { clicks.emplace_back(clicked.id, openUrl); };
    // The tile has been initialized but not drawn, so its ribbon holds no offer yet. The game
    // starts all the same, as opening it does not depend on the ribbon.
    tile->OnClick();
    EXPECT_TRUE(clicks.empty()) << "a ribbon without an offer reports nothing";
    EXPECT_EQ(Calls().back(), "startActivity com.novaridge.game");

    // Drawing hands the ribbon its offer, which is enabled, pays 20 and is not marked installed.
    // The second tap then adds a single entry, whose false tells listeners not to open the offer's
    // page.
    tile->UpdateElements();
    tile->OnClick();
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, bool>>{{"novaridge", false}}));
}

}  // namespace
