/*
 * Tests the bonus label, the tutorial condition and the holiday picture on a button instantiated
 * from its real template. ButtonFixture loads a catalogue assembled by Catalogue and Offer, marks
 * the tutorials done, and makes the button on request. Sale data, the holiday and the server hook
 * have to be in place before MakeButton, because enabling the button reads them. The picture test
 * runs against a local server over a temporary folder.
 */
#include "game/bank/SalesButtonBQ.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteFromTexture.h"
#include "game/bank/OffersForTests.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;
using engine::ui::SpriteFromTexture;
using offers_testing::OffersClient;

// Marks each step from 0 up to and including buySuperWeapons, so a test can take back a single
// one.
void CompleteHangarTutorials() {
    for (int step = 0; step <= static_cast<int>(Tutorials::buySuperWeapons); ++step)
        ProfileInfo::accomplishedTutorials[static_cast<Tutorials>(step)] = true;
}

std::string Catalogue(const std::string& offers) {
    return R"({"DonateCatalog": [
        {"id": "gold.a", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "isActive": true},
        {"id": "gold.b", "type": "Gold", "price": {"currency": "Gold", "value": 200}, "isActive": true},
        {"id": "silver.a", "type": "Silver", "price": {"currency": "Silver", "value": 100}, "isActive": true},
        {"id": "silver.off", "type": "Silver", "price": {"currency": "Silver", "value": 100}, "isActive": false}],
      "DiscountOfferItems": {"endTime": 1700003600, "BankOffers": [)" +
           offers + "]}}";
}

std::string Offer(const char* id, const char* currency, int value) {
    return std::string(R"({"id": ")") + id + R"(", "price": {"currency": ")" + currency + R"(", "value": )" +
           std::to_string(value) + "}}";
}

// A sales button on a client whose catalogue and offers are `options`, by default a running gold sale.
struct ButtonFixture : OffersClient {
    explicit ButtonFixture(const std::string& options = Catalogue(Offer("gold.a", "Gold", 120))) {
        LoadCatalogues(R"({"tanks": []})", options);
        CompleteHangarTutorials();
    }
    // The hook is static and would outlive the test, while the function put into it refers to a
    // server local to that test.
    ~ButtonFixture() { SalesButtonBQ::contentServerUrl = nullptr; }
    ButtonFixture(const ButtonFixture&) = delete;
    ButtonFixture& operator=(const ButtonFixture&) = delete;

    // The title's button as its content makes it; with `frames` 0 it has just been enabled, its download
    // under way.
    SalesButtonBQ* MakeButton(int frames = 3) {
        // A missing template or component gives a null result and leaves up, down and label null,
        // so tests check the button before using them.
        object = engine::Instantiate(
            engine::Resources::LoadTemplate("BeastQuarrels/GUIPrefabs/Hangar/SalesButton"));
        auto* button = object ? object->GetComponent<SalesButtonBQ>() : nullptr;
        if (!button)
            return nullptr;
        up = button->upSprite.get();
        down = button->downSprite.get();
        label = button->lblSalesMaxValue.get();
        if (frames > 0)
            t.Tick(frames);
        return button;
    }
    // True only if both sprites are on; a false result does not tell that both are off.
    bool SpritesShown() const { return up->gameObject()->activeSelf() && down->gameObject()->activeSelf(); }

    GameObject* object = nullptr;
    SpriteFromTexture* up = nullptr;
    SpriteFromTexture* down = nullptr;
    engine::ui::Label* label = nullptr;
};

TEST(SalesButtonBQ, ShowsTheBestBankBonusRaisedToAMultipleOfFifty) {
    struct Case {
        const char* what;
        std::vector<std::string> offers;
        const char* shown;
    };
    // Worked through: 241 of 200 is 120.5 and goes up to 150; 126 of 100 also gives 150, where
    // counting silver.off would have given 900; 260 of 100 beats 201 and goes up to 300. With no
    // active pack the best stays 0.
    const std::vector<Case> cases = {
        {"no offer of an active pack", {Offer("silver.off", "Silver", 900)}, "0%"},
        {"a multiple of fifty stays", {Offer("gold.a", "Gold", 100)}, "100%"},
        {"a fraction goes up", {Offer("gold.b", "Gold", 241)}, "150%"},
        {"the best of several, an inactive pack left out",
         {Offer("gold.a", "Gold", 120), Offer("silver.a", "Silver", 126), Offer("silver.off", "Silver", 900)},
         "150%"},
        {"far above the packs", {Offer("gold.a", "Gold", 260), Offer("silver.a", "Silver", 201)}, "300%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string offers;
        for (const std::string& offer : c.offers)
            offers += (offers.empty() ? "" : ",") + offer;
        // A new client for each case, so the offers of one do not reach the next.
        ButtonFixture f(Catalogue(offers));
        ASSERT_NE(f.MakeButton(), nullptr);
        EXPECT_EQ(f.label->text(), c.shown);
    }
}

TEST(SalesButtonBQ, IsShownOnlyOnceTheHangarTutorialsAreDone) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done);
        ButtonFixture f;
        // Taking back the last step alone must be enough to hide the button.
        if (!done)
            ProfileInfo::accomplishedTutorials[Tutorials::buySuperWeapons] = false;
        engine::Ref<SalesButtonBQ> button = f.MakeButton();
        // The button must still exist in both cases: unfinished tutorials hide it but do not
        // destroy it.
        ASSERT_TRUE(button);
        EXPECT_EQ(f.object->activeSelf(), done);
    }
}

// The content server is the stand-in server's static file store, holding this build's title folder: the
// holiday's picture, and pictures an address with a path of its own would reach.
TEST(SalesButtonBQ, ShowsTheHolidayPictureOnceItArrivesAndNothingForOtherNames) {
    std::string png;
    ASSERT_TRUE(engine::Content::ReadFile("resources/DeepReign/Textures/Images/fuel.png", png));
    engine::testing::TempFolder folder{"sales-button-bq"};
    folder.Write("store/deepreign/static/common/holidays/xmas.png", png);
    // This picture and the next one really exist where sub/xmas and ../xmas would lead, so those
    // cases can fail only through the check of the name, not through a missing file.
    folder.Write("store/deepreign/static/common/holidays/sub/xmas.png", png);
    folder.Write("store/deepreign/static/common/xmas.png", png);
    // Served without an error but not decodable, which leads to the branch for a missing texture.
    folder.Write("store/deepreign/static/common/holidays/broken.png", "not a picture");
    gameserver::LocalServer server;
    std::string error;
    ASSERT_TRUE(server.Start({.bundlesDir = folder.path() / "store"}, error)) << error;

    struct Case {
        const char* holiday;
        bool shown;
    };
    for (const Case c : {Case{"xmas", true}, Case{"easter", false}, Case{"broken", false},
                         Case{"sub/xmas", false}, Case{"../xmas", false}, Case{"..", false}}) {
        SCOPED_TRACE(c.holiday);
        ButtonFixture f;
        engine::testing::LogCapture log;
        // The title folder is appended directly, so the address must end with a slash. With it the
        // picture is asked for at /bundles/deepreign/static/common/holidays/xmas.png.
        SalesButtonBQ::contentServerUrl = [&server] { return server.Url() + "/bundles/"; };
        GameData::holiday = c.holiday;
        // No frame is run yet, so the check below sees the sprites before the download can finish.
        SalesButtonBQ* button = f.MakeButton(0);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(f.SpritesShown()) << "hidden until the picture arrives";
        f.t.Tick(3);
        EXPECT_EQ(f.SpritesShown(), c.shown);
        if (!c.shown) {
            // A failed or refused download must not leave a texture behind.
            EXPECT_EQ(button->image, nullptr);
            continue;
        }
        ASSERT_NE(button->image, nullptr);
        EXPECT_EQ(button->image->width(), 48);
        // Both sprites must have been built with the one texture the button owns, not with copies.
        EXPECT_EQ(f.up->builtTexture(), button->image.get());
        EXPECT_EQ(f.down->builtTexture(), button->image.get());
    }
}

}  // namespace
