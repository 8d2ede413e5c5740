/*
 * Puts the animal title's marker through vehicle calls, bus events and key presses, and reads the
 * outcome from its labels, sprite names, colors and active flags. The fixture builds a marker
 * template by hand and gives it to a TankIndicators manager; a test registers a vehicle through
 * Shown and works with the marker that comes back. Time moves when a test ticks the engine, so an
 * animation can be looked at halfway and again after its end. The vehicle controls and the
 * tutorial flag are static, so the teardown puts them back.
 */
#include "game/hud/markers/TankIndicatorBQ.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/Weapon.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using hud::testing::Child;
using hud::testing::ME;

// Three different hues, so the popup's color tells which of the marker's color fields it was taken
// from.
const engine::Color RED{1, 0, 0};
const engine::Color GREEN{0, 1, 0};
const engine::Color GOLD{1, 0.8F, 0};

// The popup fades by its alpha.
bool SameHue(engine::Color a, engine::Color b) {
    // The comparison is exact: the popup must carry the field's red, green and blue unchanged.
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The animal title's markers as its battle screen holds them, with bars and a reload bar of their sprites;
// the local player's animal and another one.
class TankIndicatorBQUnderBeastQuarrels : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataOptions::maxPlayers = 2;
        // Team battles, which the battle tutorial never is.
        pastTutorial = ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial];
        battle::testing::PastTheTutorial();
        // These names have to match the header's default bar names and the ones put on the
        // template below, as the tests compare them with spriteName().
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Bars", {{"bar", {8, 8}},
                                                  {"teammate_filling_bar", {8, 8}},
                                                  {"teammate_filling_bar_damaged", {8, 8}},
                                                  {"enemy_filling_bar", {8, 8}},
                                                  {"enemy_filling_bar_damaged", {8, 8}},
                                                  {"ready", {8, 8}},
                                                  {"reload", {8, 8}},
                                                  {"notShoot", {8, 8}},
                                                  {"bg", {8, 8}},
                                                  {"bgNotShoot", {8, 8}},
                                                  {"emote_01", {8, 8}},
                                                  {"emote_02", {8, 8}},
                                                  {"emote_03", {8, 8}}}));
        savedControls = VehicleController::controls.Get();
        // The lambda holds this fixture's address, so the saved function has to be back in place
        // before the fixture is destroyed.
        VehicleController::controls = [this] { return &hands; };
        // The local player is on team 0, so a vehicle made with team 0 is a friend in the tests
        // and one with team 1 an enemy.
        mine = Animal("Mine", ME, 0);
        battle::testing::MakeMainVehicle(mine);

        gui = GameObject::Create("BattleGUI");
        GameObject* hud = Child(gui, "TankIndicators");
        // The HUD node is inactive while it is built and is switched on at the end, so the manager
        // is never active without its prefab. The template keeps its own inactive flag when the
        // parent comes on.
        hud->SetActive(false);
        GameObject* prefab = Child(hud, "Template");
        prefab->SetActive(false);
        auto* indicator = prefab->AddComponent<TankIndicatorBQ>();
        GameObject* wrapper = Child(prefab, "Wrapper");
        indicator->wrapper = wrapper;
        GameObject* marker = Child(wrapper, "Marker");
        indicator->wrapperTankIndicator = marker->transform();
        indicator->wrapperPopupDamage = Child(wrapper, "Popup")->transform();
        indicator->lblPopupDamage =
            Child(indicator->wrapperPopupDamage->gameObject(), "lblPopup")->AddComponent<engine::ui::Label>();
        indicator->playerName = Child(marker, "lblName")->AddComponent<engine::ui::Label>();
        indicator->lblArmor = Child(marker, "lblArmor")->AddComponent<engine::ui::Label>();
        indicator->healthProgressBarGroup = Child(marker, "Bars");
        indicator->progressBar = Bar(indicator->healthProgressBarGroup.get(), "Health");
        indicator->progressBarDamage = Bar(indicator->healthProgressBarGroup.get(), "Damage");
        indicator->progressBarDamageFiller = Bar(indicator->healthProgressBarGroup.get(), "DamageFiller");
        indicator->progressBarWeapon = Bar(marker, "Weapon");
        // The same sprite that the reload bar fills, so the tests read the look of the moving part
        // itself.
        indicator->fillerBarWeapon = indicator->progressBarWeapon->fillerSliced.get();
        auto* bg =
            Child(indicator->progressBarWeapon->gameObject(), "bg")->AddComponent<engine::ui::Sprite>();
        bg->SetCollection("Bars");
        bg->SetSprite("bg");
        indicator->bgBarWeapon = bg;
        indicator->sprFillerBarWeapon = "ready";
        indicator->sprFillerBarWeaponReload = "reload";
        indicator->sprFillerBarNotShoot = "notShoot";
        indicator->sprBgBarWeapon = "bg";
        indicator->sprBgBarNotShoot = "bgNotShoot";
        indicator->offsetAnimateNotShoot = Vector3(3, 0, 0);
        indicator->immortal = Child(marker, "Immortal");
        indicator->chatMessageWrapper = Child(marker, "Chat");
        indicator->chatSprite =
            Child(indicator->chatMessageWrapper.get(), "emote")->AddComponent<engine::ui::Sprite>();
        indicator->chatSprite->SetCollection("Bars");
        indicator->colorLblDamage = RED;
        indicator->colorLblHealthAdd = GREEN;
        indicator->colorLblHardCurrency = GOLD;
        manager = hud->AddComponent<TankIndicators>();
        manager->tankIndicatorPrefab = prefab;
        hud->SetActive(true);
        // The list of modes is filled before one is chosen. If team mode did not take, the fatal
        // assertion in SetUp keeps GoogleTest from running the test body.
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
        ASSERT_EQ(GameData::Mode(), GameData::GameMode::Team);
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = pastTutorial;
        Dispatcher::ResetForTests();
    }

    // The maximum goes into both the record and the controller, and it equals the 400 that the
    // armor test passes to ArmorChanges.
    TankControllerBQ* Animal(const char* name, int id, int team) {
        auto* animal = GameObject::Create(name)->AddComponent<TankControllerBQ>();
        animal->data = battle::testing::Record(name);
        animal->data->playerId = id;
        animal->data->teamId = team;
        animal->data->maxArmor = 400;
        animal->SetMaxArmor(400);
        return animal;
    }
    // The filler starts as "bar", which belongs to neither side, so a bar whose look was switched
    // can be told from one left as in the template.
    static ProgressBar* Bar(GameObject* parent, const std::string& name) {
        GameObject* object = Child(parent, name);
        auto* bar = object->AddComponent<ProgressBar>();
        auto* filler = Child(object, "filler")->AddComponent<engine::ui::SlicedSprite>();
        filler->SetCollection("Bars");
        filler->SetSprite("bar");
        bar->fillerSliced = filler;
        bar->fullSize = 100;
        return bar;
    }
    // The cast proves that the manager made its marker from this title's template. A newly
    // registered marker is hidden and has to be unhidden before popups can be expected on it.
    TankIndicatorBQ* Shown(VehicleController* vehicle) {
        auto* indicator = dynamic_cast<TankIndicatorBQ*>(TankIndicators::AddIndicator(*vehicle));
        EXPECT_NE(indicator, nullptr);
        if (indicator != nullptr)
            indicator->SetHidden(false);
        return indicator;
    }

    // Declared first, so it is constructed before the other members and destroyed after them;
    // TearDown runs while it still exists.
    engine::testing::TestEngine engine;
    bool pastTutorial = false;
    ScriptedControls hands;
    std::function<VehicleControls*()> savedControls;
    TankControllerBQ* mine = nullptr;
    GameObject* gui = nullptr;
    TankIndicators* manager = nullptr;
};

// No tick comes between Shown and the checks, so the side's look and the reload bar's presence
// must be settled by then.
TEST_F(TankIndicatorBQUnderBeastQuarrels, OthersWearTheirSidesBarsAndOnlyTheOwnMarkerHasTheReloadBar) {
    TankIndicatorBQ* own = Shown(mine);
    TankIndicatorBQ* enemy = Shown(Animal("Enemy", 2, 1));
    TankControllerBQ* pal = Animal("Friend", 3, 0);
    TankIndicatorBQ* friendly = Shown(pal);
    EXPECT_TRUE(own->progressBarWeapon->gameObject()->activeSelf());
    EXPECT_FALSE(enemy->progressBarWeapon->gameObject()->activeSelf());
    EXPECT_EQ(enemy->progressBar->fillerSliced->spriteName(), "enemy_filling_bar");
    EXPECT_EQ(enemy->progressBarDamageFiller->fillerSliced->spriteName(), "enemy_filling_bar_damaged");
    EXPECT_EQ(friendly->progressBar->fillerSliced->spriteName(), "teammate_filling_bar");
    EXPECT_EQ(own->progressBar->fillerSliced->spriteName(), "bar") << "the own bar keeps the template's";
}

TEST_F(TankIndicatorBQUnderBeastQuarrels, FiringDuringTheReloadShakesTheBarThatThenShowsTheReloadAgain) {
    TankIndicatorBQ* own = Shown(mine);
    // Taken before anything moves the bar, to prove later that the swing ends exactly where it
    // began.
    const Vector3 home = own->progressBarWeapon->transform()->localPosition();
    engine.Tick();
    EXPECT_EQ(own->fillerBarWeapon->spriteName(), "ready");

    // A weapon just made counts as reloading, while a vehicle with no weapon shows the ready look.
    mine->weapons.emplace(GunShellInfo::ShellType::Usual, Weapon(*mine, GunShellInfo::ShellType::Usual));
    engine.Tick();
    EXPECT_EQ(own->fillerBarWeapon->spriteName(), "reload");
    // The key is down for one tick and the look is read a tick after its release, so the shake has
    // to go on without the key.
    hands.Press("Fire Primary");
    engine.Tick();
    hands.Release("Fire Primary");
    engine.Tick();
    EXPECT_EQ(own->fillerBarWeapon->spriteName(), "notShoot");
    EXPECT_EQ(own->bgBarWeapon->spriteName(), "bgNotShoot");
    EXPECT_GT(own->progressBarWeapon->transform()->localScale().x, 1.5F) << "it jumps up";
    EXPECT_NE(own->progressBarWeapon->transform()->localPosition(), home) << "and swings";
    // One second outlasts the shake but not the reload, so the bar must return to "reload" and not
    // to "ready", with scale and place restored.
    engine.TickSeconds(1);
    EXPECT_EQ(own->fillerBarWeapon->spriteName(), "reload");
    EXPECT_EQ(own->bgBarWeapon->spriteName(), "bg");
    EXPECT_EQ(own->progressBarWeapon->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(own->progressBarWeapon->transform()->localPosition(), home);

    mine->weapons.erase(GunShellInfo::ShellType::Usual);
    engine.Tick();
    EXPECT_EQ(own->fillerBarWeapon->spriteName(), "ready");
}

TEST_F(TankIndicatorBQUnderBeastQuarrels,
       ArmorChangesDrainTheLostPartHealWithAPopupAndStayQuietWhileInvisible) {
    TankControllerBQ* enemy = Animal("Enemy", 2, 1);
    TankIndicatorBQ* marker = Shown(enemy);
    enemy->ArmorChanges(400, 300, 400);
    EXPECT_EQ(marker->lblArmor->text(), "300");
    // The fraction is 300 / 400 = 0.75 and is set at once, even though the health bar is hidden
    // while the lost part drains.
    EXPECT_FLOAT_EQ(marker->progressBar->Percentage(), 0.75F);
    EXPECT_TRUE(marker->progressBarDamage->gameObject()->activeSelf()) << "the lost part drains";
    EXPECT_FALSE(marker->progressBar->gameObject()->activeSelf());
    EXPECT_EQ(marker->lblPopupDamage->text(), "-100");
    EXPECT_TRUE(SameHue(marker->lblPopupDamage->color(), RED));
    engine.TickSeconds(1.5);
    EXPECT_TRUE(marker->progressBar->gameObject()->activeSelf());
    EXPECT_FALSE(marker->lblPopupDamage->gameObject()->activeSelf());

    // Healing has no lost part to drain, so the health bar stays on during the popup.
    enemy->ArmorChanges(300, 400, 400);
    EXPECT_EQ(marker->lblPopupDamage->text(), "+100");
    EXPECT_TRUE(SameHue(marker->lblPopupDamage->color(), GREEN));
    EXPECT_TRUE(marker->progressBar->gameObject()->activeSelf());
    // The healing popup has to run out here, or its label would still be active when the next
    // check expects no popup.
    engine.TickSeconds(1.5);

    enemy->SetIsVisible(false);
    enemy->ArmorChanges(400, 200, 400);
    EXPECT_EQ(marker->lblArmor->text(), "200");
    EXPECT_FALSE(marker->lblPopupDamage->gameObject()->activeSelf()) << "no popup for a hidden vehicle";
}

TEST_F(TankIndicatorBQUnderBeastQuarrels, TheOwnMarkerCountsGoldPickedUpAndTheMarkShowsWhileImmortal) {
    TankIndicatorBQ* own = Shown(mine);
    // The values are the bonus type, the amount and the id of the player who took it, in that
    // order: 5 of Gold for ME gives "+5".
    EventInfo_IIII taken(static_cast<int>(BonusItem::BonusType::Gold), 5, ME, 0);
    Dispatcher::Send<EventId::ItemTaken>(taken);
    EXPECT_EQ(own->lblPopupDamage->text(), "+5");
    EXPECT_TRUE(SameHue(own->lblPopupDamage->color(), GOLD));
    engine.TickSeconds(1.5);
    own->AnimateLblPopupBonus(3, BonusItem::BonusType::Fuel);
    EXPECT_FALSE(own->lblPopupDamage->gameObject()->activeSelf()) << "nothing for other pick-ups";

    mine->timerImmortal.Start(1);
    engine.Tick();
    EXPECT_TRUE(own->immortal->activeSelf());
    // Ticking by 2 overruns the timer's length of 1; the marker takes the mark off at its next
    // engine tick.
    mine->timerImmortal.Tick(2);
    engine.Tick();
    EXPECT_FALSE(own->immortal->activeSelf());
}

TEST_F(TankIndicatorBQUnderBeastQuarrels, InCoverOwnAndFriendlyMarkersWearTheMarkAndAnEnemysMarkerGoes) {
    TankIndicatorBQ* own = Shown(mine);
    TankIndicatorBQ* pal = Shown(Animal("Friend", 3, 0));
    TankIndicatorBQ* enemy = Shown(Animal("Enemy", 2, 1));
    // The template has no such mark, so the test adds one to the own and the friendly marker. The
    // enemy's field stays empty, as its whole marker is switched instead.
    own->InvivsibleIndicator = Child(own->wrapperTankIndicator->gameObject(), "Invisible");
    pal->InvivsibleIndicator = Child(pal->wrapperTankIndicator->gameObject(), "Invisible");
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        for (const int id : {ME, 2, 3})
            TankIndicatorBQ::ApplyVisibility(id, visible);
        EXPECT_EQ(own->InvivsibleIndicator->activeSelf(), !visible);
        EXPECT_EQ(pal->InvivsibleIndicator->activeSelf(), !visible);
        EXPECT_TRUE(pal->wrapperTankIndicator->gameObject()->activeSelf());
        EXPECT_EQ(enemy->wrapperTankIndicator->gameObject()->activeSelf(), visible);
    }
    // No marker was registered for id 77; the call only has to return.
    TankIndicatorBQ::ApplyVisibility(77, false);
}

}  // namespace
