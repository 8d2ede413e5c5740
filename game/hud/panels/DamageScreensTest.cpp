/*
 * Sends damage events through the dispatcher and checks what the hit tints and the attack arrows
 * show in answer. The base fixture registers the player's own vehicle under ME and places an
 * attacker ahead of it. Its Hit helper carries a blow to whichever screen a test has built, and
 * the test engine then moves time on so that fades can run. The arrow fixture builds on this with
 * a manager that owns two arrows, few enough to run out. One test also reads battle scene
 * documents, so that the laid-out warning can be compared with the arrows built here.
 */
#include "game/hud/panels/DamageScreens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/assets/Content.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;
using hud::testing::ME;
// The two ends differ in alpha alone, so a blend can be read from that one number: halfway between
// them is 0.4.
const Color minEnd{1, 0, 0, 0.2F};
const Color maxEnd{1, 0, 0, 0.6F};

using hud::testing::Child;

class DamageScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The own vehicle must stand in the registry under ME before a hit is sent, and
        // insert_or_assign replaces an entry already held under that id.
        mine = hud::testing::OwnShip();
        BattleController::AllVehicles()->insert_or_assign(ME, engine::Ref<VehicleController>(mine));
        attacker = battle::testing::OfflineVehicle(2, false, {0, 0, 100});
        // With an attack of 100, a hit's damage reads directly as a percentage: 50 damage gives a
        // ratio of 0.5.
        attacker->data->rocketAttack = 100;
    }
    // Packs the values in the order victim, damage, attacker, shell, point. Many checks follow a
    // call with no tick between, so the screens have to react while the event is being sent, not
    // on the next frame.
    static void Hit(int victim, int damage, int from, int shell = 0, Vector3 at = {}) {
        EventInfo_U info(
            Array{Value(victim), Value(damage), Value(from), Value(shell), BattleValues::FromVector3(at)});
        Dispatcher::Send<EventId::TankDamageApplied>(info);
    }

    // Being a member, the engine is constructed before SetUp runs, so objects can already be
    // created there.
    engine::testing::TestEngine engine;
    // The fixture only borrows both vehicles and does not delete them.
    VehicleController* mine = nullptr;
    VehicleController* attacker = nullptr;
};

TEST_F(DamageScreensTest, AHitOfHalfTheAttackFadesInHalfwayAndOutAtTheMatchingSpeed) {
    GameObject* object = GameObject::Create("Tint");
    // The object stays inactive until the sprite and colours are assigned, so the component does
    // not start work with empty fields.
    object->SetActive(false);
    auto* tint = object->AddComponent<DamageEffectScreen>();
    tint->sprDamageEffectScreen = Child(object, "Sprite")->AddComponent<engine::ui::SlicedSprite>();
    // Hidden by hand, so that finding it active after the hit shows that the hit turned it on.
    tint->sprDamageEffectScreen->gameObject()->SetActive(false);
    tint->minEndColor = minEnd;
    tint->maxEndColor = maxEnd;
    object->SetActive(true);
    // 50 damage against the attacker's 100 gives a progress of 0.5, and the end colour lies at
    // that same fraction between minEnd and maxEnd.
    Hit(ME, 50, 2);
    EXPECT_TRUE(tint->sprDamageEffectScreen->gameObject()->activeSelf());
    EXPECT_TRUE(tint->IsFading());
    EXPECT_FLOAT_EQ(tint->DamageProgress(), 0.5F);
    EXPECT_EQ(tint->EndColor(), Color::Lerp(minEnd, maxEnd, 0.5F));
    // A much larger blow on vehicle 5 would move the progress if the victim were not compared with
    // the own vehicle.
    Hit(5, 500, 2);
    EXPECT_FLOAT_EQ(tint->DamageProgress(), 0.5F) << "another vehicle's hit";
    // These are upper limits, not exact times: the fade must be over by three seconds and the
    // sprite's object off by five.
    engine.TickSeconds(3);
    EXPECT_FALSE(tint->IsFading());
    engine.TickSeconds(2);
    EXPECT_FALSE(tint->sprDamageEffectScreen->gameObject()->activeSelf());
}

TEST_F(DamageScreensTest, AnAttackerWithoutAnAttackCountsAsAFullHitInsteadOfDividingByZero) {
    // An ordinary ratio, 30 / 60. The next two cases have no usable divisor, zero and a negative
    // attack, and both must give exactly 1.
    EXPECT_FLOAT_EQ(DamageEffectScreen::DamageRatio(30, 60), 0.5F);
    EXPECT_FLOAT_EQ(DamageEffectScreen::DamageRatio(30, 0), 1.0F);
    EXPECT_FLOAT_EQ(DamageEffectScreen::DamageRatio(30, -4), 1.0F);
}

TEST_F(DamageScreensTest, TheFixedTintRestartsAtFullStrengthWithEveryHit) {
    GameObject* object = GameObject::Create("Tint");
    object->SetActive(false);
    auto* tint = object->AddComponent<DamageEffectScreenAltFixed>();
    tint->sprDamageEffectScreen = Child(object, "Sprite")->AddComponent<engine::ui::SlicedSprite>();
    object->SetActive(true);
    // The sprite was not hidden by hand here, so the component itself has to turn it off when it
    // wakes.
    EXPECT_FALSE(tint->sprDamageEffectScreen->gameObject()->activeSelf());
    Hit(ME, 10, 2);
    // The ratio runs down evenly from 1 over two seconds, so 1.5 seconds leave 1 - 1.5 / 2 = 0.25.
    // The tolerance absorbs the frame steps.
    engine.TickSeconds(1.5);
    EXPECT_NEAR(tint->AccumulatedDamageRatio(), 0.25F, 0.02F);
    // The second hit lands while the first still fades. The ratio goes back to exactly 1 and does
    // not add up to 1.25.
    Hit(ME, 10, 2);
    EXPECT_FLOAT_EQ(tint->AccumulatedDamageRatio(), 1);
    // Slightly more than the two seconds, counted from the second hit, since that one restarted
    // the fade.
    engine.TickSeconds(2.1);
    EXPECT_FALSE(tint->IsFading());
    EXPECT_FALSE(tint->sprDamageEffectScreen->gameObject()->activeSelf());
}

TEST_F(DamageScreensTest, AnOwnVehicleWithoutMaximumArmourStillFadesItsTint) {
    // Leaves no maximum to measure the damage against. The tint must still take its full end
    // colour on the first frame and finish within a second, which a ratio that was not a number
    // would prevent.
    mine->data->maxArmor = 0;
    GameObject* object = GameObject::Create("Tint");
    object->SetActive(false);
    auto* tint = object->AddComponent<DamageEffectScreenAlt>();
    tint->sprDamageEffectScreen = Child(object, "Sprite")->AddComponent<engine::ui::SlicedSprite>();
    tint->endColor = maxEnd;
    object->SetActive(true);
    Hit(ME, 10, 2);
    engine.Tick();
    EXPECT_EQ(tint->sprDamageEffectScreen->color(), maxEnd);
    engine.TickSeconds(1);
    EXPECT_FALSE(tint->IsFading());
}

// Runs one scenario over both tint classes through their common base. They differ in how the fade
// is timed, so the checks keep to what both must do.
TEST_F(DamageScreensTest, BothTintsShowOnlyForAnOwnHitFromTheEndColourAndHideOnceFaded) {
    mine->data->maxArmor = 100;
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        DamageTintScreen* (*make)(GameObject*);
    };
    const Case cases[] = {
        {"gathered damage",
         [](GameObject* o) -> DamageTintScreen* { return o->AddComponent<DamageEffectScreenAlt>(); }},
        {"fixed time",
         [](GameObject* o) -> DamageTintScreen* { return o->AddComponent<DamageEffectScreenAltFixed>(); }},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create(std::string("Tint ") + c.what);
        object->SetActive(false);
        DamageTintScreen* tint = c.make(object);
        tint->sprDamageEffectScreen = Child(object, "Sprite")->AddComponent<engine::ui::SlicedSprite>();
        tint->sprDamageEffectScreen->gameObject()->SetActive(false);
        tint->startColor = minEnd;
        tint->endColor = maxEnd;
        object->SetActive(true);
        // The foreign hit comes first, while nothing fades yet; after an own hit the tint would be
        // visible anyway and the check would prove nothing.
        Hit(5, 50, 2);
        engine.Tick();
        EXPECT_FALSE(tint->IsFading()) << c.what << ": another vehicle's hit";
        EXPECT_FALSE(tint->sprDamageEffectScreen->gameObject()->activeSelf()) << c.what;
        Hit(ME, 50, 2);
        EXPECT_TRUE(tint->IsFading()) << c.what;
        EXPECT_TRUE(tint->sprDamageEffectScreen->gameObject()->activeSelf()) << c.what;
        // The colour is read after a frame, by which time the fade has written it to the sprite.
        engine.Tick();
        const Color shown = tint->sprDamageEffectScreen->color();
        // The alpha must have left 0.2 and may reach 0.6 but not pass it; the small margin allows
        // for float rounding.
        EXPECT_GT(shown.a, minEnd.a) << c.what << ": towards the end colour";
        EXPECT_LE(shown.a, maxEnd.a + 1e-5F) << c.what;
        engine.TickSeconds(3);
        EXPECT_FALSE(tint->IsFading()) << c.what;
        EXPECT_FALSE(tint->sprDamageEffectScreen->gameObject()->activeSelf()) << c.what;
        // The tick lets the destruction finish before the next case builds its own tint and sends
        // hits again.
        engine::Object::Destroy(object);
        engine.Tick();
    }
}

// Adds a manager with two arrows to the vehicles of the base fixture. Two is the smallest number
// that can show both a second attacker being placed and a third being turned away.
class ArrowsTest : public DamageScreensTest {
protected:
    void SetUp() override {
        // The base goes first: it provides the own vehicle and the attacker that the hits refer
        // to.
        DamageScreensTest::SetUp();
        GameObject* object = GameObject::Create("Arrows");
        object->SetActive(false);
        manager = object->AddComponent<AttackDirectionIndicatorMultiManager>();
        for (int i = 0; i < 2; ++i) {
            GameObject* arrowObject = Child(object, "Arrow" + std::to_string(i));
            auto* arrow = arrowObject->AddComponent<AttackDirectionIndicatorMulti>();
            GameObject* wrapper = Child(arrowObject, "Wrapper");
            // Arrow and number both hang under the wrapper, so turning the wrapper swings the two
            // together, and its up vector gives the direction that is shown.
            arrow->wrapper = wrapper->transform();
            // Laid out as on the battle screen: the number beyond the arrow's tip.
            auto* sprite = Child(wrapper, "Arrow")->AddComponent<engine::ui::SlicedSprite>();
            // 44 tall and centred at 72, the arrow reaches from 50 to 94. The number's centre at
            // 112 is 18 past the tip and 40 from the arrow's centre, the distance the later checks
            // use.
            sprite->SetDimensions({18, 44});
            sprite->transform()->SetLocalPosition({0, 72, 0});
            arrow->sprIndicator = sprite;
            arrow->lblDamage = Child(wrapper, "Damage")->AddComponent<engine::ui::Label>();
            arrow->lblDamage->transform()->SetLocalPosition({0, 112, 0});
            // The position in this list is the arrow's index in the tests and the order in which
            // free arrows are taken.
            manager->indicators.emplace_back(arrow);
        }
        object->SetActive(true);
    }
    AttackDirectionIndicatorMulti* Arrow(size_t i) const { return manager->indicators[i].get(); }
    // The arrow's screen direction: up is straight ahead.
    Vector3 Up(size_t i) const { return Arrow(i)->wrapper->up(); }

    AttackDirectionIndicatorMultiManager* manager = nullptr;
};

TEST_F(ArrowsTest, EachAttackerTakesAFreeArrowWithItsDamageAndANewOneFindsNoneWhenAllAreBusy) {
    Hit(ME, 31, 2);
    EXPECT_EQ(Arrow(0)->Attacker(), attacker);
    EXPECT_EQ(Arrow(0)->lblDamage->text(), "31");
    EXPECT_NEAR(Up(0).y, 1, 1e-4) << "the attacker is straight ahead";
    // The same attacker again: its arrow is reused and the text replaced, so it reads 12 and not
    // the sum of 43, and the second arrow stays free.
    Hit(ME, 12, 2);
    EXPECT_EQ(Arrow(0)->lblDamage->text(), "12");
    EXPECT_EQ(Arrow(1)->Attacker(), nullptr);
    // Placed along x, so its arrow must point to the right of the screen.
    VehicleController* right = battle::testing::OfflineVehicle(3, false, {100, 0, 0});
    Hit(ME, 5, 3);
    EXPECT_EQ(Arrow(1)->Attacker(), right);
    EXPECT_NEAR(Up(1).x, 1, 1e-4);
    // Both arrows are held now, so a third attacker must get neither and must not push out one
    // already shown.
    battle::testing::OfflineVehicle(4, false, {0, 0, -100});
    Hit(ME, 7, 4);
    EXPECT_NE(Arrow(0)->Attacker(), BattleController::AllVehicles()->at(4).get());
    EXPECT_NE(Arrow(1)->Attacker(), BattleController::AllVehicles()->at(4).get());
    // Past the time an arrow stays up, so the first one drops its attacker and hides.
    engine.TickSeconds(2.1);
    EXPECT_EQ(Arrow(0)->Attacker(), nullptr);
    EXPECT_FALSE(Arrow(0)->sprIndicator->gameObject()->activeSelf());
}

// An arrow earlier in the list, freed while a later one still shows the attacker, once took the attacker's
// next hit as well: two arrows, one over the other.
TEST_F(ArrowsTest, AnAttackerShownByALaterArrowKeepsItWhenAnEarlierOneFrees) {
    battle::testing::OfflineVehicle(3, false, {100, 0, 0});
    Hit(ME, 5, 3);
    // Sets the two arrows a second apart: the first is taken by vehicle 3 at 0 seconds, the second
    // by the attacker at 1 second.
    engine.TickSeconds(1);
    Hit(ME, 11, 2);
    ASSERT_EQ(Arrow(1)->Attacker(), attacker);
    // At 2.1 seconds the first arrow has run out, while the second is only 1.1 seconds old and
    // still shows its attacker.
    engine.TickSeconds(1.1);
    ASSERT_EQ(Arrow(0)->Attacker(), nullptr) << "the first attacker's arrow has faded";
    // The first arrow is free and earlier in the list, yet the hit must go to the one already
    // showing this attacker.
    Hit(ME, 12, 2);
    EXPECT_EQ(Arrow(1)->lblDamage->text(), "12");
    EXPECT_EQ(Arrow(0)->Attacker(), nullptr);
    EXPECT_FALSE(Arrow(0)->sprIndicator->gameObject()->activeSelf());
}

TEST_F(ArrowsTest, ADroneHitPointsAtItsPointAndASelfInflictedOneStraightUp) {
    // The attacker stands straight ahead, but the event's point lies to the left. The arrow must
    // follow the point, giving an x of -1.
    Hit(ME, 20, 2, 8, {-50, 0, 0});
    EXPECT_NEAR(Up(0).x, -1, 1e-4);
    // Attacker and victim share one place, which leaves no direction to compute, so straight up is
    // the expected answer. It takes the second arrow because the first is still held by vehicle 2.
    Hit(ME, 20, ME);
    EXPECT_EQ(Arrow(1)->Attacker(), mine);
    EXPECT_NEAR(Up(1).y, 1, 1e-4);
}

// The picture checker takes each item as the upright box round it: turned along a diagonal, the arrow's box
// widens both ways, and a number at its straight-ahead distance sat on its edge.
TEST_F(ArrowsTest, TheNumberStandsClearOfItsArrowFromEveryDirection) {
    constexpr float kPi = 3.14159265F;
    struct Case {
        int damage;
        const char* what;
    };
    const Case cases[] = {{7, "one digit"}, {12, "two digits"}, {1250, "four digits"}};
    for (const Case& c : cases) {
        // Goes round in 72 steps on a circle of radius 100: 0 degrees is ahead at (0, 0, 100) and
        // 90 is right at (100, 0, 0). Nothing ticks in the loop, so the arrow never times out and
        // the same one is turned again by every hit.
        for (int degree = 0; degree < 360; degree += 5) {
            const float angle = static_cast<float>(degree) * kPi / 180;
            attacker->transform()->SetPosition({100 * std::sin(angle), 0, 100 * std::cos(angle)});
            Hit(ME, c.damage, 2);
            ASSERT_EQ(Arrow(0)->Attacker(), attacker);
            ASSERT_EQ(Arrow(0)->lblDamage->text(), std::to_string(c.damage));
            const engine::Bounds arrow = Arrow(0)->sprIndicator->WorldBounds();
            const engine::Bounds number = Arrow(0)->lblDamage->WorldBounds();
            // The overlap of two boxes runs from the larger minimum to the smaller maximum. They
            // cross only if it has a positive extent on both axes; boxes that merely touch pass.
            const Vector3 low = Vector3::Max(arrow.min(), number.min());
            const Vector3 high = Vector3::Min(arrow.max(), number.max());
            EXPECT_FALSE(high.x - low.x > 1e-3F && high.y - low.y > 1e-3F)
                << c.what << " at " << degree << " degrees: number [" << number.min().x << ", "
                << number.min().y << ", " << number.max().x << ", " << number.max().y << "], arrow ["
                << arrow.min().x << ", " << arrow.min().y << ", " << arrow.max().x << ", " << arrow.max().y
                << "]";
            // On the arrow's line, beyond its tip, and no farther out than it must be.
            const Vector3 up = Up(0);
            const Vector3 out = number.center() - arrow.center();
            // The cross product of the offset and the arrow's direction is zero when the number's
            // centre lies on the arrow's line.
            EXPECT_NEAR(out.x * up.y - out.y * up.x, 0, 1e-3F) << c.what << " at " << degree << " degrees";
            // 40 is the laid-out distance between the centres, 112 - 72. The number may move
            // outwards from there, never inwards.
            EXPECT_GE(Vector3::Dot(out, up), 40 - 1e-3F) << c.what << " at " << degree << " degrees";
            // Pointing straight up or down, the arrow's box is no wider or taller than the arrow
            // itself, so the number has no reason to leave its laid-out distance.
            if (degree % 180 == 0) {
                EXPECT_NEAR(Vector3::Dot(out, up), 40, 1e-3F)
                    << c.what << " at " << degree << " degrees: clear where it was laid out";
            }
        }
    }
}

// A node of a scene read as laid out: its child named `name`, a component's fields, its place.
const core::JsonNode* Named(const core::JsonNode* node, const char* list, const std::string& name) {
    // A missing node, a missing list and a list of the wrong kind all give null, so lookups can be
    // chained and the result checked once at the end. A node found here points into the parsed
    // document and lives no longer than it.
    if (node == nullptr || !node->is_object() || !node->contains(list) || !(*node)[list].is_array())
        return nullptr;
    for (const core::JsonNode& child : (*node)[list])
        if (child.is_object() && child.value("name", "") == name)
            return &child;
    return nullptr;
}

const core::JsonNode* Path(const core::JsonNode& scene, std::initializer_list<const char*> names) {
    const core::JsonNode* node = nullptr;
    // The first name is looked for among the scene's top-level objects, each later one among the
    // children of the node just found.
    for (const char* name : names)
        node = node == nullptr ? Named(&scene, "objects", name) : Named(node, "children", name);
    return node;
}

const core::JsonNode* FieldsOf(const core::JsonNode* node, const std::string& type) {
    if (node == nullptr || !node->contains("components"))
        return nullptr;
    // Takes the first component of the type that has fields; one without them is passed over.
    for (const core::JsonNode& component : (*node)["components"])
        if (component.value("type", "") == type && component.contains("fields"))
            return &component["fields"];
    return nullptr;
}

Vector3 PlaceOf(const core::JsonNode* node) {
    // A node that is absent or has no position counts as standing at its parent's origin, so this
    // result cannot tell whether the node exists.
    if (node == nullptr || !node->contains("position"))
        return {};
    const core::JsonNode& at = (*node)["position"];
    return {at[0].get<float>(), at[1].get<float>(), 0};
}

// The animal title's idle countdown stood just above the screen's middle, where a hit from ahead drew its
// arrow over it: the warning's box, as each battle scene lays it out, lies clear of every arrow and number
// of the ring at every direction.
TEST_F(ArrowsTest, TheAnimalTitlesIdleWarningLiesClearOfTheRingFromEveryDirection) {
    constexpr float kPi = 3.14159265F;
    // Each scene is parsed and measured on its own, and the trace names the scene in a failure.
    for (const char* scene : {"scnb_bq_01", "scnb_bq_tutorial"}) {
        SCOPED_TRACE(scene);
        std::string text, error;
        core::JsonNode document;
        ASSERT_TRUE(engine::Content::ReadFile(
            std::string("bundles/Android/beastquarrels/") + scene + "/" + scene + ".scene.json", text));
        ASSERT_TRUE(core::ParseJson(text, document, error)) << error;
        const core::JsonNode* ring = Path(document, {"BattleGUI", "HudCamera", "Anchor (MiddleCenter)",
                                                     "AttackDirections", "Arrow0", "Wrapper"});
        // The hits below turn the fixture's arrows, not the scene's. The comparison of places and
        // sizes is what lets one stand for the other, so a changed layout fails here first.
        const core::JsonNode* arrow = Named(ring, "children", "sprArrow");
        const core::JsonNode* arrowFields = FieldsOf(arrow, "SlicedSprite");
        ASSERT_TRUE(arrowFields != nullptr && arrowFields->contains("dimensions"));
        EXPECT_EQ(PlaceOf(arrow), Vector3(0, 72, 0)) << "the fixture's arrows stand for the title's";
        EXPECT_EQ((*arrowFields)["dimensions"][0].get<float>(), 18);
        EXPECT_EQ((*arrowFields)["dimensions"][1].get<float>(), 44);
        EXPECT_EQ(PlaceOf(Named(ring, "children", "lblDamage")), Vector3(0, 112, 0));

        const core::JsonNode* camera = FieldsOf(Path(document, {"BattleGUI", "HudCamera"}), "UICamera");
        ASSERT_NE(camera, nullptr);
        // An orthographic size is half the height of the view, so with the middle at zero the
        // screen reaches from -top to top.
        const float top = (*camera)["orthographicSize"].get<float>();
        const core::JsonNode* panel =
            Path(document, {"BattleGUI", "HudCamera", "Anchor (UpperCenter)", "TopPanel"});
        const core::JsonNode* notice = Named(panel, "children", "WarningNotice");
        const core::JsonNode* back = Named(notice, "children", "Back");
        const core::JsonNode* backFields = FieldsOf(back, "SlicedSprite");
        // Also covers the panel and the notice above it: a null at either step leads to null here,
        // whereas their places would quietly read as zero.
        ASSERT_TRUE(backFields != nullptr && backFields->contains("dimensions"));
        // From the screen's middle, the upper middle anchor standing at the top.
        const Vector3 middle = Vector3(0, top, 0) + PlaceOf(panel) + PlaceOf(notice) + PlaceOf(back);
        const Vector3 half((*backFields)["dimensions"][0].get<float>() / 2,
                           (*backFields)["dimensions"][1].get<float>() / 2, 0);
        // The bounds take a centre and a full size, hence the doubled half.
        const engine::Bounds warning(middle, half * 2);
        EXPECT_LE(warning.max().y, top) << "on the screen";
        EXPECT_GE(warning.min().y, -top) << "on the screen";

        for (const int damage : {7, 12, 1250}) {
            // Single degrees here, for three lengths of number: 1080 placements in each scene.
            for (int degree = 0; degree < 360; ++degree) {
                const float angle = static_cast<float>(degree) * kPi / 180;
                attacker->transform()->SetPosition({100 * std::sin(angle), 0, 100 * std::cos(angle)});
                Hit(ME, damage, 2);
                ASSERT_EQ(Arrow(0)->Attacker(), attacker);
                for (const engine::Bounds& part :
                     {Arrow(0)->sprIndicator->WorldBounds(), Arrow(0)->lblDamage->WorldBounds()}) {
                    // Same overlap test as above, but without a margin: an overlap of any size
                    // fails, while a shared edge passes.
                    const Vector3 low = Vector3::Max(part.min(), warning.min());
                    const Vector3 high = Vector3::Min(part.max(), warning.max());
                    EXPECT_FALSE(high.x > low.x && high.y > low.y)
                        << damage << " at " << degree << " degrees: [" << part.min().x << ", " << part.min().y
                        << ", " << part.max().x << ", " << part.max().y << "] over the warning ["
                        << warning.min().x << ", " << warning.min().y << ", " << warning.max().x << ", "
                        << warning.max().y << "]";
                }
            }
        }
    }
}

// The event is well formed and names the own vehicle as victim, but it arrives as sent by actor 2.
// Only the sender sets it apart from a hit that would show an arrow.
TEST_F(ArrowsTest, AHitToldByAnotherPeerThanTheVictimsOwnerShowsNothing) {
    auto info = std::make_shared<EventInfo_U>(Array{Value(ME), Value(40), Value(2), Value(0)});
    battle::testing::FromActor(2, EventId::TankDamageApplied, info);
    EXPECT_EQ(Arrow(0)->Attacker(), nullptr);
}

}  // namespace
