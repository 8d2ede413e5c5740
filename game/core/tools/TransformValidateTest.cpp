/*
 * Tests the position repair, the delayed structure check, the static NaN tests and the analytics
 * record. The fixture redirects the analytics and title hooks into its own members, so a test can
 * count records and choose the title without reaching the real handlers. Some tests call a check
 * directly to control its order, while others tick the test engine so that the callbacks and the
 * coroutine run as they do in the game. LogCapture objects are created after the setup, so the
 * warning counts cover only the steps under test.
 */
#include "game/core/tools/TransformValidate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/AnalyticsErrorParameters.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The saved hooks are members with initializers, so they are read before the constructor body
// replaces them. The destructor body puts them back before any member is destroyed; otherwise the
// lambdas, which capture this, would outlive the fixture and reach into freed memory from later
// tests.
class TransformValidateTest : public ::testing::Test {
protected:
    TransformValidateTest() {
        AnalyticsErrorParameters::logError = [this](const AnalyticsErrorParameters& record) {
            records.push_back(record);
        };
        // Reads checkedTitle at each call, so a test may change it after the fixture is built.
        TransformValidate::isStructureCheckedTitle = [this] { return checkedTitle; };
    }
    ~TransformValidateTest() override {
        AnalyticsErrorParameters::logError = savedLogError;
        TransformValidate::isStructureCheckedTitle = savedTitle;
    }

    // The type is set after the component is added, so the component starts with None, under which
    // the position check does nothing.
    TransformValidate* Make(TypeObjectValidate type, const char* name = "Ship") {
        GameObject* object = GameObject::Create(name);
        auto* validate = object->AddComponent<TransformValidate>();
        validate->typeObjectValidate = type;
        return validate;
    }

    decltype(AnalyticsErrorParameters::logError)::Function savedLogError =
        AnalyticsErrorParameters::logError.Get();
    decltype(TransformValidate::isStructureCheckedTitle)::Function savedTitle =
        TransformValidate::isStructureCheckedTitle.Get();
    engine::testing::TestEngine engine;
    std::vector<AnalyticsErrorParameters> records;
    bool checkedTitle = true;
};

TEST_F(TransformValidateTest, AnInvalidPositionGoesBackToTheLastValidOneAndIsReportedOncePerSpell) {
    TransformValidate* validate = Make(TypeObjectValidate::Vehicle);
    engine::Transform* transform = validate->transform();
    transform->SetPosition(Vector3(1, 2, 3));
    // This check stores (1, 2, 3) as the stable position that the loop below expects to get back.
    validate->CehckValidatePosition("Update");
    engine::testing::LogCapture log;
    // The position is made invalid again before each check, so no valid check comes between the
    // three and they form one spell. The first of them, LateUpdate, is therefore the method named
    // in the only warning and the only record.
    for (const char* method : {"LateUpdate", "FixedUpdate", "Update"}) {
        transform->SetPosition(Vector3(kNaN, 2, 3));
        validate->CehckValidatePosition(method);
        EXPECT_EQ(transform->position(), Vector3(1, 2, 3)) << method;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "<color=yellow>[Effects of errors are fixed][TransformValidate]"
                             "[LateUpdate](Vehicle) Error transform position; Name Object=Ship"
                             "</color>"));
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Type(), AnalyticsErrorType::AABB);
    EXPECT_EQ(records[0].Script(), "TransformValidate");
    EXPECT_EQ(records[0].Method(), "LateUpdate");
    EXPECT_EQ(records[0].Object(), "Ship");
    EXPECT_EQ(records[0].Message(), "Error transform position; (Type object=Vehicle)");

    // A valid check ends the spell; the next invalid position starts another.
    transform->SetPosition(Vector3(4, 5, 6));
    validate->CehckValidatePosition("Update");
    // One NaN component is enough: the whole vector goes back to (4, 5, 6), not just its z.
    transform->SetPosition(Vector3(0, 0, kNaN));
    validate->CehckValidatePosition("FixedUpdate");
    EXPECT_EQ(transform->position(), Vector3(4, 5, 6));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].Method(), "FixedUpdate");
}

// No valid position is ever checked before the first tick, so the repair uses the initial
// lastStablePos, which is the origin. The first callback to run repairs and reports; those after
// it in the same tick see a valid position, which leaves one record.
TEST_F(TransformValidateTest, TheEngineChecksEveryPhaseAndAFirstInvalidPositionGoesToTheOrigin) {
    TransformValidate* validate = Make(TypeObjectValidate::FallingObject);
    validate->transform()->SetPosition(Vector3(kNaN, kNaN, kNaN));
    engine::testing::LogCapture log;
    engine.Tick();
    EXPECT_EQ(validate->transform()->position(), Vector3());
    EXPECT_EQ(records.size(), 1U);
    validate->transform()->SetPosition(Vector3(7, 0, 0));
    // The second tick finds (7, 0, 0) valid and remembers it in place of the origin.
    engine.Tick();
    EXPECT_EQ(validate->lastStablePos, Vector3(7, 0, 0));
}

// Covers both the direct call and a tick, since the callbacks pass through the same early return
// for None.
TEST_F(TransformValidateTest, WithoutATypeAnInvalidPositionIsLeftAlone) {
    TransformValidate* validate = Make(TypeObjectValidate::None);
    validate->transform()->SetPosition(Vector3(kNaN, 0, 0));
    engine::testing::LogCapture log;
    validate->CehckValidatePosition("Update");
    engine.Tick();
    EXPECT_TRUE(std::isnan(validate->transform()->position().x));
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    EXPECT_TRUE(records.empty());
}

// The cases sit on both sides of the limit: 15 and -15 pass, 15.01 and -16 do not, which shows
// that the boundary is included and the sign ignored.
TEST_F(TransformValidateTest, TheStructureCheckDestroysAnObjectWithAFarChildThreeSecondsLater) {
    struct Case {
        Vector3 childPosition;
        bool destroyed;
    };
    for (Case c : {Case{Vector3(15, 0, 0), false}, Case{Vector3(15.01f, 0, 0), true},
                   Case{Vector3(0, -16, 0), true}, Case{Vector3(0, 0, -15), false}}) {
        TransformValidate* validate = Make(TypeObjectValidate::Vehicle, "Bot");
        // The root stands at 100 on two axes, so the passing cases would fail if its own position
        // were measured.
        validate->transform()->SetPosition(Vector3(100, 0, 100));
        GameObject* hull = GameObject::Create("Hull");
        hull->transform()->SetParent(validate->transform(), false);
        GameObject* gun = GameObject::Create("Gun");
        // The gun is inactive and two levels below the root, so finding it proves that the search
        // takes in inactive objects and goes deeper than direct children.
        gun->SetActive(false);
        gun->transform()->SetParent(hull->transform(), false);
        gun->transform()->SetLocalPosition(c.childPosition);
        // The Ref turns false once the object is destroyed, which makes it possible to ask about
        // the object after its end; a plain pointer would dangle.
        engine::Ref<GameObject> bot = validate->gameObject();
        // The cases share one fixture, so records left by the previous case must not count in this
        // one.
        records.clear();
        engine::testing::LogCapture log;
        validate->GOStructureValidation();
        // 2.9 s is just short of the 3 s delay and the further 0.2 s goes just past it, so the two
        // checks pin the moment of destruction between them.
        engine.TickSeconds(2.9);
        EXPECT_TRUE(bot);
        engine.TickSeconds(0.2);
        EXPECT_EQ(!bot, c.destroyed) << c.childPosition.x << " " << c.childPosition.y;
        if (!c.destroyed) {
            EXPECT_TRUE(records.empty());
            // A bot that passed is removed by hand, and the tick lets the destruction take effect
            // before the next case builds another with the same name.
            engine::Object::Destroy(bot.get());
            engine.Tick();
            continue;
        }
        // The expected text stops before the coordinates, which differ from case to case.
        EXPECT_TRUE(log.Contains(LogType::Warning,
                                 "[GOStructureValidation](Vehicle) Error of gameobject structure; "
                                 "Name Object=Bot; Child name=Gun; Child local position=("));
        ASSERT_EQ(records.size(), 1U);
        EXPECT_EQ(records[0].Type(), AnalyticsErrorType::Instantiate);
        EXPECT_EQ(records[0].Method(), "GOStructureValidation");
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this text.
        EXPECT_EQ(records[0].Message().rfind(
                      "Error of gameobject structure; (Type object=Vehicle); Child name=Gun; "
                      "Child local position=(",
                      0),
                  0U);
    }
}

// The child at 99 would fail the check, so the bot's survival past the 3 s delay shows that the
// coroutine was not started.
TEST_F(TransformValidateTest, OtherTitlesSkipTheStructureCheck) {
    checkedTitle = false;
    TransformValidate* validate = Make(TypeObjectValidate::Vehicle, "Bot");
    GameObject* child = GameObject::Create("Far");
    child->transform()->SetParent(validate->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0, 99, 0));
    engine::Ref<GameObject> bot = validate->gameObject();
    validate->GOStructureValidation();
    engine.TickSeconds(4);
    EXPECT_TRUE(bot);
    EXPECT_TRUE(records.empty());
}

// The valid bounds and ray come first, with a warning count of zero, so the later count of 2
// belongs to the two invalid ones.
TEST_F(TransformValidateTest, BoundsAndRaysWithAComponentThatIsNotANumberAreReported) {
    GameObject* ship = GameObject::Create("Ship");
    engine::testing::LogCapture log;
    EXPECT_FALSE(TransformValidate::IsNaNinBounds(ship, engine::Bounds(Vector3(1, 1, 1), Vector3(2, 2, 2))));
    EXPECT_FALSE(TransformValidate::IsNaNinRay(ship, engine::Ray(Vector3(0, 1, 0), Vector3(0, 0, 1))));
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    // The centre is valid and prints as 1.00 on each axis; the NaN is in the second vector and
    // shows up through the extents. The expected text ends at the opening bracket, so the test
    // does not depend on how NaN is printed.
    EXPECT_TRUE(
        TransformValidate::IsNaNinBounds(ship, engine::Bounds(Vector3(1, 1, 1), Vector3(kNaN, 2, 2))));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "<color=yellow>[TransformValidate][IsNaNinBounds] GameObject=Ship; "
                             "Error bounds! bounds.center=(1.00, 1.00, 1.00); bounds.extents=("));
    EXPECT_TRUE(log.Contains(LogType::Warning, "; bounds.min=("));
    // The null owner must appear as "null" in the text, and the NaN is in the origin while the
    // direction stays valid.
    EXPECT_TRUE(TransformValidate::IsNaNinRay(nullptr, engine::Ray(Vector3(0, kNaN, 0), Vector3(0, 0, 1))));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "<color=yellow>[TransformValidate][IsNaNinRay] GameObject=null; "
                             "Error ray! ray.direction=(0.00, 0.00, 1.00); ray.origin=("));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(TransformValidateTest, ABodyWhoseVelocitiesAreNotNumbersIsReported) {
    GameObject* ship = GameObject::Create("Ship");
    engine::testing::LogCapture log;
    auto* body = ship->AddComponent<engine::Rigidbody>();
    body->SetVelocity(Vector3(0, 0, 5));
    EXPECT_FALSE(TransformValidate::IsNaNinRigidbody(ship, body));
    // A null body gives false and no warning, so callers need not test for one first.
    EXPECT_FALSE(TransformValidate::IsNaNinRigidbody(ship, nullptr));
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    // Only the angular velocity is spoiled, which shows that it is tested even when the linear one
    // is valid.
    body->SetAngularVelocity(Vector3(0, kNaN, 0));
    EXPECT_TRUE(TransformValidate::IsNaNinRigidbody(ship, body));
    EXPECT_TRUE(
        log.Contains(LogType::Warning,
                     "<color=yellow>[TransformValidate][IsNaNinRigidbody] GameObject=Ship; Error "
                     "rigidbody! rigidbody.velocity=(0.00, 0.00, 5.00); rigidbody.angularVelocity=("));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

// Uses no fixture, because building a record calls no hook; it needs only an engine with an active
// scene. The second SetScript and SetObject calls pass nothing and must leave "Loader" and "Crane"
// in place, while the untouched method and type show their defaults.
TEST(AnalyticsErrorParametersTest, ARecordNamesTheActiveSceneAndMissingTextsLeaveFieldsAlone) {
    engine::testing::TestEngine engine;
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("scnb_reef"));
    AnalyticsErrorParameters record;
    record.SetScript("Loader")
        .SetScript(std::nullopt)
        .SetObject("Crane")
        .SetObject(nullptr)
        .SetMessage("lost");
    EXPECT_EQ(record.Scene(), "scnb_reef");
    EXPECT_EQ(record.Script(), "Loader");
    EXPECT_EQ(record.Object(), "Crane");
    EXPECT_EQ(record.Message(), "lost");
    EXPECT_EQ(record.Method(), "");
    EXPECT_EQ(record.Type(), AnalyticsErrorType::Unknown);
}

}  // namespace
