/*
 * Checks the common vehicle marker and its manager: pooling and replacement, placement on the
 * screen, health bar, damage popup, killer mark, award, quick chat and avatar. The fixture builds
 * a template with its widgets under a HUD node and lets TankIndicators make markers from it. Tests
 * then move vehicles or HUD widgets, or send events through the Dispatcher, and tick the engine
 * before they measure world bounds and positions. Tests about placement add their own camera under
 * the MainCamera tag, and first record where a marker lies undisturbed, so that giving way can be
 * told from staying.
 */
#include "game/hud/markers/TankIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/social/Avatar.h"
#include "game/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using engine::rooms::Array;
using engine::rooms::Value;
using hud::testing::Child;
using hud::testing::ME;

// Gives each test a local vehicle, a HUD root and a manager with a template. Helpers make other
// vehicles, unhide their markers and send the damage and kill events; no camera is made here, so a
// test that checks placement has to add one.
class TankIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager is switched on; the pool test counts on two markers waiting at
        // that point.
        GameDataOptions::maxPlayers = 2;
        mine = hud::testing::OwnShip();

        // The markers lie on the HUD among its own widgets, as in a battle's scene.
        gui = GameObject::Create("BattleGUI");
        GameObject* hud = Child(gui, "TankIndicators");
        // The manager is added to an inactive node and has its prefab before the node is switched
        // on, so it never runs without one. The template stays inactive by its own flag.
        hud->SetActive(false);
        GameObject* prefab = Child(hud, "Template");
        prefab->SetActive(false);
        auto* indicator = prefab->AddComponent<TankIndicator>();
        GameObject* wrapper = Child(prefab, "Wrapper");
        indicator->wrapper = wrapper;
        GameObject* marker = Child(wrapper, "Marker");
        indicator->wrapperTankIndicator = marker->transform();
        indicator->wrapperPopupDamage = Child(wrapper, "Popup")->transform();
        indicator->lblPopupDamage =
            Child(indicator->wrapperPopupDamage->gameObject(), "lblPopup")->AddComponent<engine::ui::Label>();
        indicator->playerName = Child(marker, "lblName")->AddComponent<engine::ui::Label>();
        GameObject* bar = Child(marker, "Bar");
        indicator->progressBar = bar->AddComponent<ProgressBar>();
        indicator->progressBar->fillerSliced = Child(bar, "filler")->AddComponent<engine::ui::SlicedSprite>();
        // Percentage() is read as a fraction between 0 and 1, whatever this size: 100 armor of 400
        // reads 0.25.
        indicator->progressBar->fullSize = 100;
        indicator->sprKillerAim = Child(marker, "Killer")->AddComponent<engine::ui::SlicedSprite>();
        indicator->awardGroup = Child(marker, "Award");
        indicator->lblAward =
            Child(indicator->awardGroup.get(), "lblAward")->AddComponent<engine::ui::Label>();
        indicator->chatMessageWrapper = Child(marker, "Chat");
        indicator->chatMessage =
            Child(indicator->chatMessageWrapper.get(), "lblChat")->AddComponent<engine::ui::Label>();
        GameObject* avatar = Child(marker, "Avatar");
        indicator->avatar = avatar->AddComponent<Avatar>();
        indicator->avatar->avatarTexture = Child(avatar, "Picture")->AddComponent<engine::ui::Sprite>();
        indicator->avatar->unknownAvatarSprite = Child(avatar, "Unknown")->AddComponent<engine::ui::Sprite>();
        manager = hud->AddComponent<TankIndicators>();
        manager->tankIndicatorPrefab = prefab;
        hud->SetActive(true);
    }

    // The vehicle stands 50 units along z, the depth from which the scale test works out its
    // result. The maximum of 400 is the divisor in the health bar test.
    VehicleController* Other(int id, const std::string& name = "Other") {
        VehicleController* vehicle = battle::testing::OfflineVehicle(id, false, {0, 0, 50});
        vehicle->data->playerName = name;
        vehicle->data->maxArmor = 400;
        return vehicle;
    }
    // AddIndicator hands out a hidden marker, and a hidden one shows no popup, so tests that look
    // at the marker start here. A test about the hidden state calls AddIndicator itself.
    TankIndicator* Shown(VehicleController* vehicle) {
        TankIndicator* indicator = TankIndicators::AddIndicator(*vehicle);
        indicator->SetHidden(false);
        return indicator;
    }
    // The payload's order is victim, damage, attacker. It comes in a shared pointer because the
    // same event can also be sent as coming from a given peer with FromActor.
    static std::shared_ptr<EventInfo_U> Damage(int victim, int damage, int attacker) {
        return std::make_shared<EventInfo_U>(Array{Value(victim), Value(damage), Value(attacker), Value(0)});
    }
    // Sends the event straight over the local bus, with no peer named as its sender.
    static void SendDamage(int victim, int damage, int attacker) {
        Dispatcher::Send<EventId::TankDamageApplied>(*Damage(victim, damage, attacker));
    }
    static void Killed(int victim, int killer) {
        EventInfo_III info(victim, killer, 0);
        Dispatcher::Send<EventId::TankKilled>(info);
    }

    // The first member, so it is constructed before the others and outlives them.
    engine::testing::TestEngine engine;
    VehicleController* mine = nullptr;
    GameObject* gui = nullptr;
    TankIndicators* manager = nullptr;
};

// With two markers pooled, ids 2 and 3 empty the pool and id 4 gets a new one. The second removal
// of id 4 finds nothing registered and must change nothing.
TEST_F(TankIndicatorTest, ThePoolServesTheFirstVehiclesAndMoreAreMadeOnDemand) {
    EXPECT_EQ(TankIndicators::PooledCount(), 2U);
    TankIndicator* a = TankIndicators::AddIndicator(*Other(2, "Alpha"));
    TankIndicators::AddIndicator(*Other(3));
    EXPECT_EQ(TankIndicators::PooledCount(), 0U);
    TankIndicator* c = TankIndicators::AddIndicator(*Other(4));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(TankIndicators::GetIndicator(2), a);
    EXPECT_EQ(TankIndicators::GetIndicator(4), c);
    EXPECT_TRUE(a->Hidden());
    EXPECT_EQ(a->playerName->text(), "Alpha");
    TankIndicators::RemoveIndicator(4);
    TankIndicators::RemoveIndicator(4);
    EXPECT_EQ(TankIndicators::GetIndicator(4), nullptr);
}

TEST_F(TankIndicatorTest, TheMarkerShrinksWithDepthAndLeavesTheScreenWhenItsVehicleIsBehindTheCamera) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    VehicleController* other = Other(2);
    TankIndicator* indicator = Shown(other);
    engine.Tick();
    const float depth = 50;
    // At depth 50 the scale is 1 - 50 / 180, about 0.72.
    EXPECT_NEAR(indicator->wrapper->transform()->localScale().x, 1 - depth / 180, 0.01F);
    other->transform()->SetPosition({0, 0, 400});
    engine.Tick();
    // At depth 400 the same formula gives 1 - 400 / 180, about -1.22, so the lower limit has to
    // hold the scale at minScaleRatio.
    EXPECT_FLOAT_EQ(indicator->wrapper->transform()->localScale().x, indicator->minScaleRatio);
    // Kept to show that the popup's wrapper stays where it was when the marker is sent away, so a
    // running number does not jump off with it.
    const engine::Vector3 popup = indicator->wrapperPopupDamage->position();
    other->transform()->SetPosition({0, 0, -50});
    engine.Tick();
    EXPECT_LT(indicator->wrapperTankIndicator->position().z, -9000);
    EXPECT_EQ(indicator->wrapperPopupDamage->position(), popup);

    // Still behind the camera, the marker keeps its place off the screen whatever moves its nodes meanwhile.
    const engine::Vector3 away = indicator->wrapperTankIndicator->position();
    const struct {
        const char* what;
        engine::Transform* node;
    } moves[] = {{"the marker itself", indicator->wrapperTankIndicator.get()},
                 {"the marker's parent", indicator->wrapperTankIndicator->parent()},
                 {"the indicator", indicator->transform()}};
    for (const auto& move : moves) {
        // Lets the marker settle before it is disturbed, so that the tick after the move has only
        // that move to undo.
        engine.Tick();
        // The move is 50 units long in the plane of the screen (30 and 40 at a right angle), far
        // above the tolerance of 0.01, so a marker that is not put back cannot pass.
        move.node->SetLocalPosition(move.node->localPosition() + engine::Vector3(30, 40, 0));
        engine.Tick();
        EXPECT_LT(engine::Vector3::Distance(indicator->wrapperTankIndicator->position(), away), 0.01F)
            << move.what;
    }
}

// Two ships in one line of sight: the farther one's name would sit over the nearer one's, so it rises above
// it, whichever was registered first; a marker clear of the others stays over its ship.
TEST_F(TankIndicatorTest, AMarkerThatWouldLieOverANearerOneRisesAboveIt) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    // The farther ship is registered first and the nearer one second, so a rule that went by order
    // of registration would lift the wrong marker.
    VehicleController* far = Other(2, "Far");
    far->transform()->SetPosition({0, 0, 90});
    VehicleController* near = Other(3, "Near");
    near->transform()->SetPosition({0.5F, 0, 85});
    VehicleController* aside = Other(4, "Aside");
    // Far enough to the side that its marker overlaps neither of the other two.
    aside->transform()->SetPosition({-40, 0, 90});
    TankIndicator* farMarker = Shown(far);
    TankIndicator* nearMarker = Shown(near);
    TankIndicator* asideMarker = Shown(aside);
    engine.Tick();
    const engine::Vector3 nearAlone = nearMarker->wrapperTankIndicator->position();
    const engine::Vector3 asideAlone = asideMarker->wrapperTankIndicator->position();
    const std::optional<engine::Bounds> farBox = farMarker->MarkerBounds();
    const std::optional<engine::Bounds> nearBox = nearMarker->MarkerBounds();
    // Both optionals must hold a value before the boxes are read through them.
    ASSERT_TRUE(farBox && nearBox);
    // With a box of no height the checks for "above" would say nothing.
    ASSERT_GT(nearBox->size().y, 0);
    EXPECT_GE(farBox->min().y, nearBox->max().y);
    EXPECT_LT(farBox->min().y, nearBox->max().y + 5) << "just above it";

    // The nearer marker is measured again without company. The same position as before proves that
    // it was the farther one that gave way.
    farMarker->SetHidden(true);
    asideMarker->SetHidden(true);
    engine.Tick();
    EXPECT_EQ(nearMarker->wrapperTankIndicator->position(), nearAlone) << "the nearer marker keeps its place";
    // Now the marker at the side is alone, the far one being still hidden, and must also lie where
    // it lay among the others.
    asideMarker->SetHidden(false);
    nearMarker->SetHidden(true);
    engine.Tick();
    EXPECT_EQ(asideMarker->wrapperTankIndicator->position(), asideAlone)
        << "a marker clear of others is not moved";

    // A ship behind the camera has its marker off the screen, where it takes no place from a marker in the
    // screen's corner that the parked one's place faces.
    asideMarker->SetHidden(true);
    VehicleController* behind = Other(5, "Behind");
    behind->transform()->SetPosition({0, 0, -20});
    VehicleController* corner = Other(6, "Corner");
    // The point lies in the viewport's corner at depth 60, so the ship's marker belongs at the
    // very edge of the screen.
    const engine::Vector3 cornerPoint = eye->GetComponent<engine::Camera>()->ViewportToWorldPoint({0, 0, 60});
    corner->transform()->SetPosition(cornerPoint);
    Shown(behind);
    TankIndicator* cornerMarker = Shown(corner);
    engine.Tick();
    // Had the parked marker counted as an obstacle, this one would have been pushed up from the
    // corner, beyond the 5 units allowed.
    EXPECT_LT(cornerMarker->wrapperTankIndicator->position().y, 5)
        << "the corner's marker stays in the corner";
}

// A ship close ahead puts its marker where the gunsight's label and marks are: the marker moves up or down to
// the nearest place clear of the HUD's shown widgets, and off the screen when the HUD fills its whole height.
// A hidden label and a backdrop over the whole screen take no place.
TEST_F(TankIndicatorTest, AMarkerGivesWayToTheHudsOwnTextAndMarks) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    TankIndicator* indicator = Shown(Other(2, "Barracuda"));
    engine.Tick();
    // The marker's place with no widget near it. The cases below are laid out from this box and
    // compared with it.
    const std::optional<engine::Bounds> alone = indicator->MarkerBounds();
    ASSERT_TRUE(alone);
    GameObject* sight = Child(Child(gui, "GunSight"), "Wrapper");
    auto* reload = Child(sight, "lblReload")->AddComponent<engine::ui::Label>();
    reload->SetText("RELOADING");
    auto* mark = Child(sight, "Mark")->AddComponent<engine::ui::SlicedSprite>();
    // Label offsets are given in marker heights, so the cases hold whatever size the marker's text
    // comes to.
    const float height = alone->size().y;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    enum class Way { Stays, Rises, Drops, LeavesTheScreen };
    struct Case {
        const char* what;
        float labelAt;  // the label's centre over the marker's, in marker heights
        bool labelShown;
        engine::Vector2 markSize;
        Way way;
    };
    // The way out is the shorter one. A label centered 0.3 heights below the marker's center is
    // cleared sooner upward, one 0.3 heights above it sooner downward. The backdrop case puts the
    // label 3 heights up, out of the way, so that only the large mark could move the marker. The
    // last mark is twice the screen's height and leaves no free place in the column.
    const std::vector<Case> cases{
        {"the label over the marker's lower half", -0.3F, true, {0, 0}, Way::Rises},
        {"the label over the marker's upper half", 0.3F, true, {0, 0}, Way::Drops},
        {"a hidden label", 0, false, {0, 0}, Way::Stays},
        {"a backdrop over the whole screen", 3, true, {4000, 4000}, Way::Stays},
        {"marks down the marker's whole column", 3, false, {20, 2 * screenHeight}, Way::LeavesTheScreen},
    };
    for (const Case& c : cases) {
        reload->transform()->SetPosition(alone->center() + engine::Vector3::up() * (c.labelAt * height));
        reload->gameObject()->SetActive(c.labelShown);
        // A size of zero takes the mark out of the cases that are about the label alone.
        mark->SetDimensions(c.markSize);
        mark->transform()->SetPosition({alone->center().x, alone->center().y, alone->center().z});
        // The HUD is measured anew every few frames.
        engine.TickSeconds(0.5);
        // Asserted for each case, as MarkerBounds can come back empty; the last case goes by the
        // wrapper's position instead of this box.
        const std::optional<engine::Bounds> placed = indicator->MarkerBounds();
        ASSERT_TRUE(placed) << c.what;
        const engine::Bounds label = reload->WorldBounds();
        switch (c.way) {
            case Way::Stays:
                // Exact equality: a marker that need not move must not drift at all, even after it
                // gave way in an earlier case.
                EXPECT_EQ(placed->center(), alone->center()) << c.what;
                break;
            case Way::Rises:
                EXPECT_GE(placed->min().y, label.max().y) << c.what;
                // The gap is limited as well, so a marker that leaps far past the label fails too.
                EXPECT_LT(placed->min().y, label.max().y + 5) << c.what << ": just above it";
                break;
            case Way::Drops:
                EXPECT_LE(placed->max().y, label.min().y) << c.what;
                EXPECT_GT(placed->max().y, label.min().y - 5) << c.what << ": just below it";
                break;
            case Way::LeavesTheScreen:
                EXPECT_LT(indicator->wrapperTankIndicator->position().z, -9000) << c.what;
                break;
        }
    }

    // The label's parent moves, and the label with it, though its own node stays where it was in its parent:
    // the next look over the HUD finds it where it now lies.
    reload->transform()->SetPosition(alone->center() + engine::Vector3::right() * (alone->size().x * 4));
    reload->gameObject()->SetActive(true);
    mark->SetDimensions({0, 0});
    engine.TickSeconds(0.5);
    // Without this check, a marker still raised from the steps before could pass the next one.
    ASSERT_EQ(indicator->MarkerBounds()->center(), alone->center()) << "the label lies beside the marker";
    // The parent is shifted by the distance from the label's present place to a point 0.3 heights
    // below the marker's center. That is where the first case had the label, so the marker must
    // again rise. The label's own local position does not change, so watching that alone would
    // miss the move.
    sight->transform()->SetPosition(sight->transform()->position() +
                                    (alone->center() - engine::Vector3::up() * (0.3F * height) -
                                     reload->transform()->position()));
    engine.TickSeconds(0.5);
    const engine::Bounds carried = reload->WorldBounds();
    EXPECT_GE(indicator->MarkerBounds()->min().y, carried.max().y) << "the marker rises over the label";

    // A chat line deep under a hidden slot comes up over the marker, and then grows with a longer text: the
    // marker clears it in the frame it shows, not at the next look over the HUD.
    reload->gameObject()->SetActive(false);
    mark->SetDimensions({0, 0});
    engine.TickSeconds(0.5);
    // The label sits two levels below the slot. Only the slot is switched, so the label's own
    // active flag stays the same when it comes into view.
    GameObject* slot = Child(Child(gui, "BattleChatPanel"), "Line");
    auto* line = Child(Child(slot, "Wrapper"), "lblMessage")->AddComponent<engine::ui::Label>();
    line->SetText("x");
    // The label is placed 0.6 marker widths from the center, just past the marker's edge at 0.5.
    // The long text set later is what brings it over the marker.
    line->transform()->SetPosition(alone->center() + engine::Vector3::right() * (alone->size().x * 0.6F));
    slot->SetActive(false);
    // Past a look over the HUD, and a few frames before the next.
    engine.TickSeconds(0.5);
    engine.Tick(3);
    // Showing the slot and changing the text fall in the same frame, and a single tick follows, so
    // both the new visibility and the new width must be noticed by then.
    slot->SetActive(true);
    line->SetText("Sailor 3 asks for help at the harbour, a long line over every marker");
    engine.Tick();
    const std::optional<engine::Bounds> cleared = indicator->MarkerBounds();
    ASSERT_TRUE(cleared);
    const engine::Bounds shown = line->WorldBounds();
    // Either side will do here; only the overlap in height is ruled out.
    EXPECT_TRUE(cleared->min().y >= shown.max().y || cleared->max().y <= shown.min().y)
        << "the marker lies clear of the line that came up";

    // The line is taken out of its hidden slot into a shown node, where it lies as before, a few frames
    // before the next look: the marker clears it in that frame too.
    slot->SetActive(false);
    // Long enough for a regular look over the HUD, which lets the marker drop back to its
    // undisturbed place.
    engine.TickSeconds(0.5);
    engine.Tick(3);
    ASSERT_EQ(indicator->MarkerBounds()->center(), alone->center()) << "the hidden line is no longer cleared";
    // With true the line keeps its world position. It becomes visible because its new parent is
    // shown, with no change to any active flag on the line or its old slot.
    line->transform()->SetParent(sight->transform(), true);
    engine.Tick();
    const std::optional<engine::Bounds> moved = indicator->MarkerBounds();
    ASSERT_TRUE(moved);
    const engine::Bounds carriedLine = line->WorldBounds();
    EXPECT_TRUE(moved->min().y >= carriedLine.max().y || moved->max().y <= carriedLine.min().y)
        << "the marker lies clear of the line taken into a shown node";
}

// A HUD of many widgets, a panel of marks in a row above the marker and a label among them: the marker gives way
// to the label wherever it comes in the panel, and stays where it is when the label is hidden.
TEST_F(TankIndicatorTest, AMarkerGivesWayToOneWidgetAmongTheHudsMany) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    TankIndicator* indicator = Shown(Other(2, "Barracuda"));
    engine.Tick();
    // The undisturbed box, against which each panel below is laid out and judged.
    const std::optional<engine::Bounds> alone = indicator->MarkerBounds();
    ASSERT_TRUE(alone);
    const float height = alone->size().y;
    // Enough widgets to see whether the label is still found when it comes first, in the middle,
    // last or not at all among them.
    constexpr int MARKS = 40;
    struct Case {
        const char* what;
        // Ranges from 0 to MARKS: 0 puts the label before the first mark, 40 after the last one.
        int labelAfter;  // marks before the label in the panel
        bool labelShown;
    };
    const std::vector<Case> cases{
        {"the label first", 0, true},
        {"the label in the middle", MARKS / 2 + 3, true},
        {"the label last", MARKS, true},
        {"the label hidden", MARKS / 2, false},
    };
    GameObject* last = nullptr;
    for (const Case& c : cases) {
        // The panel of the case before is switched off, so its label cannot push the marker in
        // this one.
        if (last)
            last->SetActive(false);
        GameObject* panel = Child(gui, std::string("Panel ") + c.what);
        last = panel;
        engine::ui::Label* label = nullptr;
        // The loop runs one step past the marks, so that a label due after all 40 is still made;
        // the break below stops a 41st mark.
        for (int i = 0; i <= MARKS; ++i) {
            if (i == c.labelAfter) {
                label = Child(panel, "lblReload")->AddComponent<engine::ui::Label>();
                label->SetText("RELOADING");
                // Slightly below the marker's center, so that the nearest free place is above the
                // label.
                label->transform()->SetPosition(alone->center() - engine::Vector3::up() * (0.3F * height));
                label->gameObject()->SetActive(c.labelShown);
            }
            if (i == MARKS)
                break;
            auto* mark = Child(panel, "Mark " + std::to_string(i))->AddComponent<engine::ui::SlicedSprite>();
            mark->SetDimensions({10, 10});
            // Marks 10 wide stand 15 apart, from -300 to 285 around the marker's center. At 6
            // marker heights above it they crowd the HUD without ever being in the way.
            mark->transform()->SetPosition(alone->center() +
                                           engine::Vector3(15.0F * static_cast<float>(i - MARKS / 2),
                                                           6 * height, 0));
        }
        // The HUD is measured anew every few frames.
        engine.TickSeconds(0.5);
        const std::optional<engine::Bounds> placed = indicator->MarkerBounds();
        ASSERT_TRUE(placed) << c.what;
        if (!c.labelShown) {
            // The marks alone must not move the marker, which also shows that the rise in the
            // other cases is due to the label.
            EXPECT_EQ(placed->center(), alone->center()) << c.what;
            continue;
        }
        const engine::Bounds box = label->WorldBounds();
        EXPECT_GE(placed->min().y, box.max().y) << c.what;
        EXPECT_LT(placed->min().y, box.max().y + 5) << c.what << ": just above it";
    }
}

// The number of a hit floats up from the ship through the ship's name tag: it hops over the tag, which keeps
// its place.
TEST_F(TankIndicatorTest, AHitsNumberGivesWayToTheMarkerItFloatsThrough) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    VehicleController* other = Other(2);
    // At depth 300 the formula 1 - 300 / 180 is negative, so the marker is at its smallest scale
    // here.
    other->transform()->SetPosition({0, 0, 300});
    TankIndicator* indicator = Shown(other);
    engine.Tick();
    // The tag's resting place, compared in each frame: the number has to yield and the tag must
    // not.
    const engine::Vector3 tag = indicator->wrapperTankIndicator->position();
    SendDamage(2, 40, ME);
    bool over = false;
    // The loop ends when the number goes off. The limit of 500 frames keeps a popup that never
    // ends from hanging the test.
    for (int frame = 0; frame < 500 && indicator->lblPopupDamage->gameObject()->activeSelf(); ++frame) {
        engine.Tick();
        const std::optional<engine::Bounds> marker = indicator->MarkerBounds();
        ASSERT_TRUE(marker);
        const engine::Bounds number = indicator->lblPopupDamage->WorldBounds();
        // Two boxes are apart when they are separated along at least one axis; touching edges
        // count as apart.
        const bool apart = number.max().y <= marker->min().y || number.min().y >= marker->max().y ||
                           number.max().x <= marker->min().x || number.min().x >= marker->max().x;
        EXPECT_TRUE(apart) << "frame " << frame;
        EXPECT_EQ(indicator->wrapperTankIndicator->position(), tag) << "frame " << frame;
        // Remembers whether the number was ever above the tag. Without it, a number that stopped
        // below the tag for its whole life would pass.
        over = over || number.min().y >= marker->max().y;
    }
    EXPECT_TRUE(over) << "the number got over the tag";
}

TEST_F(TankIndicatorTest, ASecondIndicatorForOneIdReplacesTheFirstAndANameIsNoPath) {
    VehicleController* other = Other(2, "a/b/c");
    // Held as a Ref and not as a plain pointer, so that it can be asked after the tick whether its
    // object is gone.
    const engine::Ref<TankIndicator> first = TankIndicators::AddIndicator(*other);
    TankIndicator* second = TankIndicators::AddIndicator(*other);
    engine.Tick();
    EXPECT_FALSE(first);
    EXPECT_EQ(TankIndicators::GetIndicator(2), second);
    // Slashes in the player's name become underscores in the node's name. Find reads a slash as a
    // step down the tree, so a raw name could be taken for a path.
    EXPECT_EQ(second->gameObject()->name(), "a_b_c");
    // Nor may the name have been split into nested nodes, the first of which would be "a".
    EXPECT_EQ(manager->transform()->Find("a"), nullptr);
}

TEST_F(TankIndicatorTest, TheHealthBarIsTheArmorOverTheMaximumAndAZeroMaximumShowsEmpty) {
    VehicleController* other = Other(2);
    TankIndicator* indicator = Shown(other);
    EventInfo_II health(2, 100);
    Dispatcher::Send<EventId::TankHealthChanged>(health);
    // 100 armor over the maximum of 400 is a quarter.
    EXPECT_FLOAT_EQ(indicator->progressBar->Percentage(), 0.25F);
    // With a maximum of zero the fraction has no usable value, so the bar has to show 0 and must
    // not pass the result of the division on.
    other->data->maxArmor = 0;
    indicator->RedrawHealthBar(100);
    EXPECT_FLOAT_EQ(indicator->progressBar->Percentage(), 0);
    EXPECT_FALSE(std::isnan(indicator->progressBar->Percentage()));
}

TEST_F(TankIndicatorTest, OnlyTheLocalPlayersHitsPopUpAndASecondHitRenumbersTheRunningPopup) {
    TankIndicator* indicator = Shown(Other(2));
    // The attacker is player 3, so the local player sees no number for this hit.
    SendDamage(2, 40, 3);
    EXPECT_EQ(indicator->PopupDamageValue(), 0);
    SendDamage(2, 40, ME);
    EXPECT_EQ(indicator->lblPopupDamage->text(), "40");
    EXPECT_TRUE(indicator->lblPopupDamage->gameObject()->activeSelf());
    engine.TickSeconds(0.5);
    // The second number replaces the first: the label reads 75 and not the sum of 115.
    SendDamage(2, 75, ME);
    EXPECT_EQ(indicator->lblPopupDamage->text(), "75");
    // This makes 0.95 seconds since the first hit, and the next step makes 1.05. The popup ends
    // between the two, so it lasts about a second from the first hit; had the second hit restarted
    // it, it would still be running.
    engine.TickSeconds(0.45);
    EXPECT_TRUE(indicator->lblPopupDamage->gameObject()->activeSelf());
    engine.TickSeconds(0.1);
    EXPECT_FALSE(indicator->lblPopupDamage->gameObject()->activeSelf());
    EXPECT_EQ(indicator->PopupDamageValue(), 0);
}

TEST_F(TankIndicatorTest, DamageToldByAPeerThatDoesNotRunTheVictimShowsNoPopup) {
    TankIndicator* indicator = Shown(Other(2));
    // The payload is the same in both sends and only the sending peer differs: 7 is not the victim
    // and is ignored, 2 is the victim and is believed.
    battle::testing::FromActor(7, EventId::TankDamageApplied, Damage(2, 40, ME));
    EXPECT_EQ(indicator->PopupDamageValue(), 0);
    battle::testing::FromActor(2, EventId::TankDamageApplied, Damage(2, 40, ME));
    EXPECT_EQ(indicator->PopupDamageValue(), 40);
}

TEST_F(TankIndicatorTest, AHiddenIndicatorShowsNoPopup) {
    // Registered without Shown, so the marker stays hidden although the hit is the local player's
    // own.
    TankIndicator* indicator = TankIndicators::AddIndicator(*Other(2));
    SendDamage(2, 40, ME);
    EXPECT_EQ(indicator->PopupDamageValue(), 0);
}

TEST_F(TankIndicatorTest, TheKillerMarkFollowsTheLastOneWhoSankTheLocalPlayerUntilAvenged) {
    TankIndicator* a = Shown(Other(2));
    TankIndicator* b = Shown(Other(3));
    // Killed takes the victim first: player 2 sinks the local player and gets the mark, then is
    // sunk in return and loses it.
    Killed(ME, 2);
    EXPECT_TRUE(a->IsOffenderForMain());
    Killed(2, ME);
    EXPECT_FALSE(a->IsOffenderForMain());
    Killed(ME, 2);
    // With no revenge in between, a second killer takes the mark over, so no more than one of the
    // two markers wears it.
    Killed(ME, 3);
    EXPECT_FALSE(a->IsOffenderForMain());
    EXPECT_TRUE(b->IsOffenderForMain());
}

TEST_F(TankIndicatorTest, TheGoldRushAwardRidesOnTheLeaderAndNoAwardHidesIt) {
    TankIndicator* a = Shown(Other(2));
    TankIndicator* b = Shown(Other(3));
    // The award is set before there is a leader, and must appear with its number as soon as one is
    // named.
    TankIndicators::SetGoldRushAward(30);
    TankIndicators::SetGoldRushLeader(2);
    EXPECT_TRUE(a->awardGroup->activeSelf());
    EXPECT_EQ(a->lblAward->text(), "30");
    // No marker is registered for id 9, yet naming it as leader still has to take the award from
    // the old one.
    TankIndicators::SetGoldRushLeader(9);
    EXPECT_FALSE(a->awardGroup->activeSelf());
    EXPECT_FALSE(b->awardGroup->activeSelf());
    // A negative award is stored as 0, and 0 hides the group.
    for (int award : {-5, 0}) {
        b->SetAward(award);
        EXPECT_EQ(b->Award(), 0);
        EXPECT_FALSE(b->awardGroup->activeSelf());
    }
}

TEST_F(TankIndicatorTest, AQuickChatBubbleShowsOverTheRoomsSenderWhateverThePayloadNames) {
    TankIndicator* a = Shown(Other(2));
    TankIndicator* b = Shown(Other(3));
    struct Case {
        const char* what;
        Array payload;
        bool shownOverA;
    };
    // The payload is a sender id and then a command id. The first case names player 3 but is sent
    // by actor 2, so the bubble belongs over 2. The rest break the command: 6 is the first value
    // past the upper limit, -1 lies under the lower one, and the last two have the wrong type or
    // none.
    const std::vector<Case> cases{
        {"a payload naming another sender", Array{Value(3), Value(2)}, true},
        {"a command id beyond 5", Array{Value(2), Value(6)}, false},
        {"a negative command id", Array{Value(2), Value(-1)}, false},
        {"a command id of another type", Array{Value(2), Value(std::string("2"))}, false},
        {"a payload without a command", Array{Value(2)}, false},
    };
    for (const Case& c : cases) {
        // Put out by hand, as the bubble of the case before is still live and would make a
        // rejected command look accepted.
        a->chatMessageWrapper->SetActive(false);
        battle::testing::FromActor(2, EventId::BattleChatCommand, std::make_shared<EventInfo_U>(c.payload));
        EXPECT_EQ(a->chatMessageWrapper->activeSelf(), c.shownOverA) << c.what;
        EXPECT_FALSE(b->chatMessageWrapper->activeSelf()) << c.what;
    }
}

TEST_F(TankIndicatorTest, AQuickChatBubbleGoesWhenItIsNoLongerLive) {
    VehicleController* other = Other(2);
    TankIndicator* indicator = Shown(other);
    battle::testing::FromActor(2, EventId::BattleChatCommand,
                               std::make_shared<EventInfo_U>(Array{Value(2), Value(1)}));
    ASSERT_TRUE(indicator->chatMessageWrapper->activeSelf());
    // Half a second past the live time, so the bubble has surely run out without depending on the
    // exact frame.
    engine.TickSeconds(GameDataOptions::battleChatPanelItemLiveTime + 0.5);
    EXPECT_FALSE(indicator->chatMessageWrapper->activeSelf());
}

TEST_F(TankIndicatorTest, InvalidPopupParametersAreLoggedAndTurnThePopupOff) {
    // Opened before any marker is made, so that a message logged while one is set up is caught.
    engine::testing::LogCapture log;
    // These two use up the pool that was filled from the good template. The marker for id 2 is
    // then made from the altered one.
    TankIndicators::AddIndicator(*Other(3));
    TankIndicators::AddIndicator(*Other(4));
    TankIndicator* prefab = manager->tankIndicatorPrefab->GetComponent<TankIndicator>();
    prefab->popupDamageAnimationScalingExtremum = 1;
    TankIndicator* indicator = Shown(Other(2));
    EXPECT_FALSE(indicator->UsePopupDamageAnimation());
    EXPECT_NE(log.Text().find("[TankIndicator] Wrong Parameters for PopupDamage!"), std::string::npos);
    // The marker is shown and the hit is the local player's, so only the switched-off animation
    // can hold the popup back.
    SendDamage(2, 40, ME);
    EXPECT_EQ(indicator->PopupDamageValue(), 0);
}

TEST_F(TankIndicatorTest,
       TheAvatarFollowsThePlayersChoiceLoadsOnlyANetworkPlayersPictureAndStandsLeftOfTheName) {
    struct Case {
        AvatarOption option;
        bool social;
        bool shown;
    };
    // Each row gives the player's choice, whether the vehicle has a network account, and whether
    // an avatar is shown. Only the choice decides the last; the account decides whether a player
    // is bound for a picture.
    const Case cases[] = {
        {AvatarOption::showEverything, true, true},  {AvatarOption::showEverything, false, true},
        {AvatarOption::showOnlyFlags, true, false},  {AvatarOption::showNothing, true, false},
        {AvatarOption::showOnlyAvatars, true, true}, {AvatarOption::showOnlyAvatars, false, true},
    };
    int id = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.option)) +
                     (c.social ? " with a network" : " without"));
        // Set before the marker is made, so that the marker is bound under this choice.
        ProfileInfo::avatarOption = static_cast<int32_t>(c.option);
        // Each case takes a new id, so no marker replaces that of an earlier case. The id has
        // already advanced when the account's uid is built: vehicle 2 gets "uid-3".
        VehicleController* other = Other(id++, "Cormorant");
        if (c.social) {
            other->data->socialPlatform = SocialPlatform::Facebook;
            other->data->socialUID = "uid-" + std::to_string(id);
        }
        TankIndicator* indicator = Shown(other);
        const Avatar& avatar = *indicator->avatar;
        const engine::ui::Sprite* unknown = avatar.UnknownAvatarSprite();
        EXPECT_EQ(unknown->gameObject()->activeSelf(), c.shown)
            << "no picture yet: the unknown one stands in";
        EXPECT_FALSE(avatar.AvatarSprite()->gameObject()->activeSelf());
        // A network player whose avatar is not to be shown must not be bound either.
        EXPECT_EQ(avatar.BoundPlayer().has_value(), c.social && c.shown)
            << "only a network's player is asked for";
        if (c.social && c.shown) {
            EXPECT_EQ(avatar.BoundPlayer()->Social()->Uid(), other->data->socialUID);
        }
        // The name is centered and its background is wider than the text by correctWidthBg. For a
        // text 80 wide and a correction of 20, the left edge lies at -(20 + 80) / 2 = -50.
        const float nameLeft = -(indicator->correctWidthBg + indicator->playerName->Size().x) / 2;
        EXPECT_LT(unknown->transform()->localPosition().x, nameLeft) << "left of the name's background";
        // Both sprites stand at the same x, so a picture that replaces the unknown one appears in
        // the same place.
        EXPECT_FLOAT_EQ(avatar.AvatarSprite()->transform()->localPosition().x,
                        unknown->transform()->localPosition().x);
    }
    // The option is static and would otherwise carry the last case's choice into later tests.
    ProfileInfo::avatarOption = 0;
}

}  // namespace
