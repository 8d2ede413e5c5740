/*
 * Checks the leaderboard pages on engine objects built in code, with no scene file. The fixture
 * makes a scroll area, row templates and a dispatcher; a test then makes a page, fills it from
 * JSON text, calls Reposition and compares positions, places and lengths worked out by hand.
 * Behaviour that belongs to Update or Start needs a frame from frames.Tick() first. Three tests
 * near the middle and end cover the rows themselves: flag names, name cleaning and the league
 * header's cup.
 */
#include "game/scores/ScoresPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/LeaguesSettings.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresItem.h"
#include "game/social/SocialSettings.h"

namespace {

// A parse error fails the test with the parser's message but does not stop it; the node is
// returned either way.
core::JsonNode Parse(const char* text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// Game data, profile and dispatcher are process-wide, so they are reset on both sides of each test
// to keep one test's player or subscriptions out of the next.
class ScoresPageTest : public ::testing::Test {
protected:
    // The first member, so the engine exists before the constructor body creates objects and goes
    // away after the destructor body has run.
    engine::testing::TestEngine frames;
    engine::ui::ScrollArea* area = nullptr;
    ScoresItemPlayer* playerRow = nullptr;
    ScoresItemClan* clanRow = nullptr;
    ScoresItemCreateClan* createClanRow = nullptr;

    ScoresPageTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        engine::GameObject* scroll = engine::GameObject::Create("ScrollArea");
        area = scroll->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(100);
        engine::GameObject* templates = engine::GameObject::Create("Templates");
        templates->SetActive(false);
        playerRow = Row<ScoresItemPlayer>(templates, "PlayerRow", 50);
        // The labels are children of the template, so each copied row carries labels of its own
        // and can show its own text.
        playerRow->nameLabel = Label(playerRow, "Name");
        playerRow->scoreLabel = Label(playerRow, "Score");
        clanRow = Row<ScoresItemClan>(templates, "ClanRow", 50);
        clanRow->nameLabel = Label(clanRow, "Name");
        // 30 high and not 50, so a content length shows whether this row's own height was added or
        // the page's itemHeight.
        createClanRow = Row<ScoresItemCreateClan>(templates, "CreateClanRow", 30);
    }
    ~ScoresPageTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    template <class RowType>
    static RowType* Row(engine::GameObject* parent, const char* name, float height) {
        engine::GameObject* row = engine::GameObject::Create(name, parent->transform());
        // The bounds reach from -height up to 0, which puts the row's origin at its top edge, as
        // the page's layout expects.
        row->AddComponent<engine::ui::Layout>()->SetBounds({-100, -height}, {100, 0});
        return row->AddComponent<RowType>();
    }
    static engine::ui::Label* Label(engine::Component* row, const char* name) {
        return engine::GameObject::Create(name, row->transform())->AddComponent<engine::ui::Label>();
    }
    template <class Page>
    Page* MakePage(const char* areaKey, ScoresItem* rowTemplate) {
        auto* page = engine::GameObject::Create(std::string("Content_week_") + areaKey, area->transform())
                         ->AddComponent<Page>();
        page->placeKey = areaKey;
        page->scrollArea = area;
        // The template has to be in place before Init below, which measures it for itemHeight.
        page->scoresItemPrefab = rowTemplate;
        page->spaceBetweenItems = 8;
        page->Init();
        return page;
    }
    // The parsed array lives only until the loop ends. That is enough, because AddItem copies the
    // node it is given.
    static void Fill(ScoresPage& page, const char* rows) {
        for (const core::JsonNode& row : Parse(rows))
            page.AddItem(&row);
    }
};

TEST_F(ScoresPageTest, RowsStackFromTheTopAndTakeTheirListPlaceWhenTheyHaveNone) {
    auto* page = MakePage<ScoresPagePlayers>("world", playerRow);
    EXPECT_EQ(page->ItemHeight(), 50);
    EXPECT_EQ(page->Reposition(), nullptr);
    EXPECT_EQ(page->ContentLength(), -8) << "no rows leave only the negative gap";

    // The second row has no place and must take 2 from its position; the third keeps its 9
    // although it stands third.
    Fill(*page, R"([{"id": 5, "nickName": "Marlin", "place": 1, "score": 900},
                   {"id": 6, "nickName": "Wahoo", "score": 800},
                   {"id": 7, "nickName": "Tarpon", "place": 9, "score": 700}])");
    EXPECT_EQ(page->Reposition(), nullptr);
    // Three rows and two gaps: 3 * 50 + 2 * 8.
    EXPECT_EQ(page->ContentLength(), 166);
    std::vector<float> ys;
    std::vector<int> places;
    for (const auto& row : page->PageItems()) {
        ys.push_back(row->transform()->localPosition().y);
        places.push_back(row->Place());
    }
    EXPECT_EQ(ys, (std::vector<float>{0, -58, -116}));
    EXPECT_EQ(places, (std::vector<int>{1, 2, 9}));
    const auto* second = dynamic_cast<const ScoresItemPlayer*>(page->PageItems()[1].get());
    ASSERT_NE(second, nullptr);
    // The row was built without a place, so the 2 shows that SetPlace rewrites the label and not
    // just the number.
    EXPECT_EQ(second->nameLabel->text(), "^CFFFFFFFF2^CFFFFFFFF. Wahoo");
    EXPECT_EQ(second->scoreLabel->text(), "800");
    // Centred: (25 + 58 - 50) / (166 - 100).
    EXPECT_FLOAT_EQ(second->scrollPosition, 0.5f);
}

TEST_F(ScoresPageTest, TheOwnRowIsFoundAndForgottenWithARefillWithoutIt) {
    ProfileInfo::profileId = 6;
    auto* page = MakePage<ScoresPagePlayers>("world", playerRow);
    Fill(*page, R"([{"id": 5, "place": 1}, {"id": 6, "place": 2}])");
    ScoresItem* own = page->Reposition();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Place(), 2);
    EXPECT_TRUE(page->scrollToHighlightedItem);
    // One frame runs Update, which uses up the scroll request.
    frames.Tick();
    EXPECT_FALSE(page->scrollToHighlightedItem) << "only the first frame scrolls";

    page->Clear();
    Fill(*page, R"([{"id": 5, "place": 1}, {"id": 8, "place": 2}])");
    // Reposition sets the highlighted row but does not reset it, so this null depends on Clear
    // having dropped the old one.
    EXPECT_EQ(page->Reposition(), nullptr);
    EXPECT_EQ(page->HighlightedItem(), nullptr);
    EXPECT_EQ(page->PageItems().size(), 2u);
    // No frame has passed since Clear, so the count holds only if the old rows were detached at
    // once and not merely marked for destruction.
    EXPECT_EQ(page->transform()->childCount(), 2) << "the cleared rows are gone from the page";
}

TEST_F(ScoresPageTest, ARenameRewritesOnlyThePlayersOwnRowsOnPlayersPages) {
    ProfileInfo::profileId = 6;
    auto* world = MakePage<ScoresPagePlayers>("world", playerRow);
    auto* friends = MakePage<FriendsScoresPage>("friends", playerRow);
    for (ScoresPage* page : {static_cast<ScoresPage*>(world), static_cast<ScoresPage*>(friends)})
        Fill(*page,
             R"([{"id": 5, "nickName": "Marlin", "place": 1}, {"id": 6, "nickName": "Wahoo", "place": 2}])");
    // Stored before the event is sent, since the pages read the new name from the profile.
    ProfileInfo::SetPlayerName("Tarpon");
    Dispatcher::Send<EventId::NickNameChanged>();
    for (ScoresPage* page : {static_cast<ScoresPage*>(world), static_cast<ScoresPage*>(friends)}) {
        const auto* other = dynamic_cast<const ScoresItemPlayer*>(page->PageItems()[0].get());
        const auto* own = dynamic_cast<const ScoresItemPlayer*>(page->PageItems()[1].get());
        EXPECT_EQ(other->nameLabel->text(), "^CFFFFFFFF1^CFFFFFFFF. Marlin");
        EXPECT_EQ(own->nameLabel->text(), "^CFFFFFFFF2^CFFFFFFFF. Tarpon");
        // The rename must reach the row's player record as well as its label.
        EXPECT_EQ(own->Player().NickName(), "Tarpon");
    }
}

TEST_F(ScoresPageTest, APressOnTheBackgroundMarksEveryPageScrollingUntilRelease) {
    MakePage<ScoresPagePlayers>("world", playerRow);
    MakePage<ScoresPageClans>("clans", clanRow);
    // The pages subscribe to the background in Start, so a frame has to pass before the press can
    // be noticed.
    frames.Tick();
    EXPECT_FALSE(ScoresPage::IsScrolling);
    area->PressBackground();
    EXPECT_TRUE(ScoresPage::IsScrolling);
    area->Drag(20);
    EXPECT_TRUE(ScoresPage::IsScrolling);
    area->ReleaseBackground();
    EXPECT_FALSE(ScoresPage::IsScrolling);
}

TEST_F(ScoresPageTest, FlagsShowOnlyOnTheWorldsBoardAndAnUnknownCountryIsXx) {
    struct Case {
        const char* code;
        std::optional<std::string> sprite;
    };
    // The unknown code maps to a sprite of its own in either letter case, while an empty code
    // means no flag at all.
    for (Case c : {Case{"DE", "de"}, Case{"UNKNOWN", "xx"}, Case{"unknown", "xx"}, Case{"", std::nullopt}})
        EXPECT_EQ(ScoresItemPlayer::FlagSpriteName(c.code), c.sprite) << c.code;

    auto* world = MakePage<ScoresPagePlayers>("world", playerRow);
    auto* region = MakePage<ScoresPagePlayers>("region", playerRow);
    // Both pages get the same row, so the different results come from placeKey alone. The world
    // page also lowers the code's case.
    for (ScoresPage* page : {static_cast<ScoresPage*>(world), static_cast<ScoresPage*>(region)})
        Fill(*page, R"([{"id": 5, "countryCode": "DE"}])");
    EXPECT_EQ(dynamic_cast<ScoresItemPlayer*>(world->PageItems()[0].get())->CountryCode(), "de");
    EXPECT_EQ(dynamic_cast<ScoresItemPlayer*>(region->PageItems()[0].get())->CountryCode(), "");
}

TEST_F(ScoresPageTest, ANameFromTheServerIsPlainTextOfBoundedLength) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // A colour tag, ^C with eight hex digits, is removed whole; control characters and invalid
    // UTF-8 bytes are dropped without a replacement. The limit of 14 counts characters and not
    // bytes: the cut name with the umlaut takes 15 bytes. The literal with the bad bytes is split
    // in two because the b of the second half is a hex digit and would otherwise be read as part
    // of the escape.
    for (Case c : {Case{"^CFF0000FFRed", "Red"}, Case{"Tab\tand\nline", "Tabandline"},
                   Case{"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMN"}, Case{"Ünterseeboot-Käpt'n", "Ünterseeboot-K"},
                   Case{"bad\xff\xfe"
                        "bytes",
                        "badbytes"},
                   Case{"", ""}})
        EXPECT_EQ(ScoresItem::PlainName(c.name), c.shown) << c.name;
}

TEST_F(ScoresPageTest, AClanPageInvitesAPlayerWithoutAClanFromTheAccountLevel) {
    GameDataOptions::accountManagementMinLevel = 4;
    // One level below the limit and the limit itself: the row must appear at exactly 4.
    for (int level : {3, 4}) {
        ProfileInfo::ResetForTests();
        ProfileInfo::SetExperience(0);
        // Experience grows in small steps until the level is reached, so the test does not depend
        // on the level table; the assertion below catches a step that jumps past the level.
        while (ProfileInfo::Level() < level) {
            ProfileInfo::SetExperience(ProfileInfo::Experience() + 50);
            ProfileInfo::CalcLevel();
        }
        ASSERT_EQ(ProfileInfo::Level(), level);
        auto* page = MakePage<ScoresPageClans>("clans", clanRow);
        page->createClanItemPrefab = createClanRow;
        Fill(*page, R"([{"id": 3, "name": "Reef", "place": 1, "score": 20}])");
        page->Reposition();
        EXPECT_EQ(page->transform()->childCount(), level == 4 ? 2 : 1) << level;
        // At level 4 the create-clan row adds its own 30 and one gap of 8 to the single clan's 50.
        EXPECT_EQ(page->ContentLength(), level == 4 ? 50 + 30 + 8 : 50) << level;
        if (level == 4) {
            EXPECT_EQ(page->transform()->GetChild(1)->localPosition().y, -58);
        }
        const auto* clan = dynamic_cast<const ScoresItemClan*>(page->PageItems()[0].get());
        EXPECT_EQ(clan->nameLabel->text(), "^CFFFFFFFF1. ^CFFFFFFFFReef");
    }
}

// The create-clan row below the last clan scrolls with the rows: out of the window it is not drawn over what
// lies below the panel.
TEST_F(ScoresPageTest, TheCreateClanRowLeavesTheWindowWithTheRows) {
    // Low enough for the freshly reset profile to get the create-clan row.
    GameDataOptions::accountManagementMinLevel = 1;
    auto* page = MakePage<ScoresPageClans>("clans", clanRow);
    page->createClanItemPrefab = createClanRow;
    Fill(*page, R"([{"id": 3, "name": "Reef", "score": 20}, {"id": 4, "name": "Wave", "score": 10},
                   {"id": 5, "name": "Gull", "score": 5}])");
    page->Reposition();
    ASSERT_EQ(page->transform()->childCount(), 4);
    frames.Tick();
    // The window is 100 high: the first row shows whole, the others and the create-clan row do not.
    std::vector<bool> shown;
    for (int i = 0; i < page->transform()->childCount(); ++i)
        shown.push_back(page->transform()->GetChild(i)->gameObject()->activeSelf());
    // The second row runs from -58 to -108 and so crosses the window's lower edge at -100; a row
    // that fits only in part is hidden.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    // The content is 166 + 30 + 8 = 204, so value 1 moves the page up by 104. The create-clan row,
    // at -174 in the page, then spans -70 to -100 and just fits.
    area->SetValue(1);
    frames.Tick();
    EXPECT_TRUE(page->transform()->GetChild(3)->gameObject()->activeSelf()) << "scrolled to the end it shows";
}

// A social network's friends can be invited from a row below the friends; without one there is none.
TEST_F(ScoresPageTest, TheFriendsPageInvitesOnlyWithASocialNetwork) {
    struct Network : SocialService {
        SocialPlatform Platform() const override { return SocialPlatform::Vkontakte; }
    } network;
    engine::GameObject* templates = engine::GameObject::Create("InviteTemplates");
    templates->SetActive(false);
    engine::GameObject* invite = engine::GameObject::Create("InviteRow", templates->transform());
    // 60 high, unlike the friends' 50, so the length below proves that the invitation was measured
    // by itself.
    invite->AddComponent<engine::ui::Layout>()->SetBounds({-100, -60}, {100, 0});
    for (ISocialService* service :
         {static_cast<ISocialService*>(nullptr), static_cast<ISocialService*>(&network)}) {
        SocialSettings::service = service;
        auto* page = MakePage<FriendsScoresPage>("friends", playerRow);
        // Setting this after Init is early enough, as Reposition is what reads it.
        page->invitePrefab = invite;
        Fill(
            *page,
            R"([{"id": 5, "nickName": "Marlin", "score": 900}, {"id": 6, "nickName": "Wahoo", "score": 800}])");
        page->Reposition();
        if (service == nullptr) {
            EXPECT_EQ(page->InviteItem(), nullptr);
            EXPECT_EQ(page->transform()->childCount(), 2);
            EXPECT_EQ(page->ContentLength(), 108);
            continue;
        }
        ASSERT_NE(page->InviteItem(), nullptr);
        // Below two friends: -(50 * 2) - 8 * 2.
        EXPECT_EQ(page->InviteItem()->transform()->localPosition().y, -116);
        EXPECT_EQ(page->ContentLength(), 108 + 60 + 8);
        // The second row centred again over the longer content: (25 + 58 - 50) / (176 - 100).
        EXPECT_FLOAT_EQ(page->PageItems()[1]->scrollPosition, 33.0f / 76.0f);
        page->Clear();
        EXPECT_EQ(page->InviteItem(), nullptr);
    }
    // The service points to a local object, so it must be cleared before the test returns.
    SocialSettings::service = nullptr;
}

// A header's cup takes its league's first colour, unless that is fully transparent black or leagues are off.
TEST_F(ScoresPageTest, ALeagueHeaderTintsItsCupWithTheLeaguesColour) {
    using HV::Models::League;
    const engine::Color gold(1, 0.8F, 0.2F, 1);
    const engine::Color plain(0.5F, 0.5F, 0.5F, 1);
    HV::Models::Leagues::Settings settings;
    // Gold is listed twice to show that the first entry wins; a later match would give the plain
    // colour. Silver's transparent black counts as no colour, and Bronze has no entry, so both
    // must leave the cup as it was.
    settings.colors = {
        {League::Gold, gold}, {League::Gold, plain}, {League::Silver, engine::Color(0, 0, 0, 0)}};
    struct Case {
        bool leagues;
        League league;
        engine::Color cup;
    };
    const std::vector<Case> cases{{true, League::Gold, gold},
                                  {true, League::Silver, plain},
                                  {true, League::Bronze, plain},
                                  {false, League::Gold, plain}};
    for (const Case& c : cases) {
        const core::JsonNode section = Parse(c.leagues ? R"({"isEnabled": true})" : "{}");
        HV::Models::Leagues::Load(&section);
        engine::GameObject* row = engine::GameObject::Create("LeagueHeader");
        auto* header = row->AddComponent<ScoresItemLeagueHeader>();
        header->leagueCupSprite =
            engine::GameObject::Create("Cup", row->transform())->AddComponent<engine::ui::Sprite>();
        // The starting colour differs from gold, so an untouched cup can be told from a tinted
        // one.
        header->leagueCupSprite->SetColor(plain);
        header->leaguesSettings = &settings;
        header->Init(c.league);
        EXPECT_EQ(header->leagueCupSprite->color(), c.cup) << engine::EnumName(c.league) << " " << c.leagues;
    }
    // Loading an empty section switches leagues off again, since the loaded state outlives the
    // loop.
    const core::JsonNode none = core::JsonNode::object();
    HV::Models::Leagues::Load(&none);
}

}  // namespace
