#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Writes down what it hears, one line a callback: "enter Ground", "stay Ground", ...
class Listener final : public Script {
public:
    void OnCollisionEnter(const Collision& c) override { Hear("enter", c); }
    void OnCollisionStay(const Collision& c) override { Hear("stay", c); }
    void OnCollisionExit(const Collision& c) override { Hear("exit", c); }
    void OnTriggerEnter(Collider* other) override {
        heard.push_back("trigger enter " + other->gameObject()->name());
    }
    void OnTriggerStay(Collider* other) override {
        heard.push_back("trigger stay " + other->gameObject()->name());
    }
    void OnTriggerExit(Collider* other) override {
        heard.push_back("trigger exit " + other->gameObject()->name());
    }

    // The heard lines with runs of the same line kept once.
    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        for (const std::string& line : heard) {
            if (runs.empty() || runs.back() != line)
                runs.push_back(line);
        }
        return runs;
    }

    std::vector<std::string> heard;
    std::vector<Collision> entered;

private:
    void Hear(const char* phase, const Collision& c) {
        heard.push_back(std::string(phase) + " " + c.gameObject->name());
        if (std::string(phase) == "enter")
            entered.push_back(c);
    }
};

GameObject* Floor() {
    GameObject* object = GameObject::Create("Ground");
    object->transform()->SetPosition(Vector3(0, -0.5F, 0));
    object->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    return object;
}

// A kinematic body of three boxes in a row along x, three metres apart: Left, Middle and Right, the middle
// one a ball if asked.
GameObject* Raft(bool ballInMiddle = false) {
    GameObject* raft = GameObject::Create("Raft");
    raft->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (const auto& [name, x] :
         {std::pair{"Left", -3.0F}, std::pair{"Middle", 0.0F}, std::pair{"Right", 3.0F}}) {
        GameObject* part = GameObject::Create(name, raft->transform());
        part->transform()->SetLocalPosition(Vector3(x, 0, 0));
        if (x == 0 && ballInMiddle)
            part->AddComponent<SphereCollider>();
        else
            part->AddComponent<BoxCollider>();
    }
    return raft;
}

// A trigger capsule along y about the origin.
CapsuleCollider* CapsuleZone(float radius, float height) {
    auto* capsule = GameObject::Create("Zone")->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetIsTrigger(true);
    return capsule;
}

// A trigger box of ten metres each way about the origin.
BoxCollider* Zone() {
    auto* box = GameObject::Create("Zone")->AddComponent<BoxCollider>();
    box->SetSize(Vector3(10, 10, 10));
    box->SetIsTrigger(true);
    return box;
}

GameObject* Ball(const std::string& name, Vector3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<SphereCollider>();
    object->AddComponent<Rigidbody>();
    return object;
}

TEST(ContactTest, ABallThatLandsAndIsLiftedHearsEnterStayExitWithTheGroundAndHowFastItHit) {
    testing::TestEngine t(0.02);
    auto* ground = Floor()->AddComponent<Listener>();
    GameObject* ball = Ball("Ball", Vector3(0, 2, 0));
    auto* listener = ball->AddComponent<Listener>();
    t.Tick(60);
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    ball->transform()->SetPosition(Vector3(0, 5, 0));
    t.Tick(2);
    EXPECT_EQ(listener->Runs(), (std::vector<std::string>{"enter Ground", "stay Ground", "exit Ground"}));
    EXPECT_EQ(ground->Runs(), (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
    ASSERT_EQ(listener->entered.size(), 1U);
    const Collision& hit = listener->entered[0];
    // Fallen 1.5 m: about 5.4 m/s, the ground's velocity less the ball's pointing up.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4F, 0.3F);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05F);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3F) << "from the ground towards the ball";
    EXPECT_EQ(hit.contacts[0].otherCollider->gameObject()->name(), "Ground");
    ASSERT_EQ(ground->entered.size(), 1U);
    EXPECT_NEAR(ground->entered[0].relativeVelocity.y, -5.4F, 0.3F);
    EXPECT_NEAR(ground->entered[0].contacts[0].normal.y, -1, 1e-3F);
}

// Keeps every contact point it is told of, report by report.
class PointsKeeper final : public Script {
public:
    void OnCollisionEnter(const Collision& c) override { told.push_back(c.contacts); }
    void OnCollisionStay(const Collision& c) override { told.push_back(c.contacts); }
    std::vector<std::vector<ContactPoint>> told;
};

// Each side of each step's report hears that step's points alone, as its own side sees them: a box on the
// ground, both sides listening, and a ball rolling beside it, whose reports come between theirs.
TEST(ContactTest, EachReportTellsItsOwnSidesPointsOfItsStepAlone) {
    testing::TestEngine t(0.02);
    GameObject* floor = Floor();
    auto* ground = floor->AddComponent<PointsKeeper>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPositionAndRotation(Vector3(0, 0.6F, 0), Quaternion::Euler(0, 20, 0));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* box = crate->AddComponent<PointsKeeper>();
    GameObject* ball = Ball("Ball", Vector3(3, 0.6F, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 1));
    auto* rolling = ball->AddComponent<PointsKeeper>();
    t.Tick(40);
    struct Side {
        const char* name;
        const PointsKeeper* keeper;
        const GameObject* self;
        std::size_t most;
        float up;
    };
    const Side sides[] = {
        {"crate", box, crate, 4, 1},
        {"ball", rolling, ball, 1, 1},
    };
    std::size_t groundHeard = 0;
    for (const Side& side : sides) {
        ASSERT_GE(side.keeper->told.size(), 30U) << side.name;
        groundHeard += side.keeper->told.size();
        for (const std::vector<ContactPoint>& points : side.keeper->told) {
            ASSERT_GE(points.size(), 1U) << side.name;
            EXPECT_LE(points.size(), side.most) << side.name;
            for (const ContactPoint& point : points) {
                EXPECT_EQ(point.thisCollider->gameObject(), side.self) << side.name;
                EXPECT_EQ(point.otherCollider->gameObject(), floor) << side.name;
                EXPECT_NEAR(point.normal.y, side.up, 1e-3F) << side.name;
            }
        }
    }
    // The ground hears both, each point turned towards it.
    ASSERT_EQ(ground->told.size(), groundHeard);
    for (const std::vector<ContactPoint>& points : ground->told) {
        ASSERT_GE(points.size(), 1U);
        EXPECT_LE(points.size(), 4U);
        const GameObject* other = points.front().otherCollider->gameObject();
        for (const ContactPoint& point : points) {
            EXPECT_EQ(point.thisCollider->gameObject(), floor);
            EXPECT_EQ(point.otherCollider->gameObject(), other);
            EXPECT_NEAR(point.normal.y, -1, 1e-3F);
        }
    }
}

// Flies into the ground at a set velocity, set in every fixed step before the world steps, and pushes itself
// off each step it hears the ground, by a velocity change along the contact's normal.
class PushedFlyer final : public Script {
public:
    static constexpr float SPEED = 50;
    static constexpr float PUSH = 200;

    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -SPEED, 0)); }
    void OnCollisionEnter(const Collision& c) override { Push(c); }
    void OnCollisionStay(const Collision& c) override { Push(c); }

    int pushesThisStep = 0;

private:
    void Push(const Collision& c) {
        ++pushesThisStep;
        GetComponent<Rigidbody>()->AddForce(c.contacts.front().normal * PUSH, ForceMode::VelocityChange);
    }
};

// The push shows in the velocity for the step after it and no longer: the body's own step sets its
// velocity again, the pushes do not pile up, and a contact ends within a step or two, however often the
// body comes back to the ground.
TEST(ContactTest, ABodyPushedOffEachStepOfAContactLeavesItWithinTwoStepsAndThePushDoesNotPileUp) {
    testing::TestEngine t(0.02);
    Floor();
    GameObject* object = GameObject::Create("Flyer");
    object->transform()->SetPosition(Vector3(0, 1, 0));
    object->AddComponent<BoxCollider>();
    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* flyer = object->AddComponent<PushedFlyer>();
    int contacts = 0;
    int run = 0;
    int longestRun = 0;
    float fastestUp = 0;
    for (int step = 0; step < 200; ++step) {
        flyer->pushesThisStep = 0;
        t.Tick();
        fastestUp = std::max(fastestUp, body->velocity().y);
        run = flyer->pushesThisStep > 0 ? run + 1 : 0;
        contacts += run == 1;
        longestRun = std::max(longestRun, run);
        ASSERT_LE(flyer->pushesThisStep, 1) << "one contact, one push a step";
    }
    EXPECT_GE(contacts, 10) << "it comes back to the ground again and again";
    EXPECT_LE(longestRun, 2);
    EXPECT_NEAR(fastestUp, PushedFlyer::PUSH - PushedFlyer::SPEED, 1) << "one push on its own speed";
    EXPECT_GT(object->transform()->position().y, -0.1F) << "never through the ground";
}

TEST(ContactTest, ATriggerLetsABodyThroughAndBothHearEnterStayExit) {
    testing::TestEngine t(0.02);
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneListener = zone->AddComponent<Listener>();
    GameObject* ball = Ball("Ball", Vector3(0, 3, 0));
    auto* listener = ball->AddComponent<Listener>();
    t.Tick(80);
    EXPECT_LT(ball->transform()->position().y, -3) << "a trigger blocks nothing";
    EXPECT_EQ(listener->Runs(),
              (std::vector<std::string>{"trigger enter Zone", "trigger stay Zone", "trigger exit Zone"}));
    EXPECT_EQ(zoneListener->Runs(),
              (std::vector<std::string>{"trigger enter Ball", "trigger stay Ball", "trigger exit Ball"}));
}

// A trigger hears what comes within it, by the shapes themselves and not their boxes: a cube turned on
// its corner, a ball and a capsule, against boxes, balls and capsules just in and just out of reach.
TEST(ContactTest, ATriggerHearsABodyJustWithinItsShapeAndNotOneJustOutside) {
    enum class Kind { Box, Ball, Capsule };
    const auto add = [](GameObject& object, Kind kind, float size) -> Collider* {
        if (kind == Kind::Box) {
            auto* box = object.AddComponent<BoxCollider>();
            box->SetSize(Vector3(size, size, size));
            return box;
        }
        if (kind == Kind::Ball) {
            auto* ball = object.AddComponent<SphereCollider>();
            ball->SetRadius(size / 2);
            return ball;
        }
        auto* capsule = object.AddComponent<CapsuleCollider>();
        capsule->SetRadius(size / 2);
        capsule->SetHeight(size * 2);
        return capsule;
    };
    // The trigger's reach along +x: the turned cube of 4 reaches its corner, the others their radius.
    const float corner = 2 * std::sqrt(2.0F);
    struct Case {
        const char* what;
        Kind trigger;
        Kind body;
        float reach;
        bool moves = true;
    };
    for (const Case& c : {Case{"turned cube, box", Kind::Box, Kind::Box, corner},
                          Case{"turned cube, ball", Kind::Box, Kind::Ball, corner},
                          Case{"turned cube, capsule", Kind::Box, Kind::Capsule, corner},
                          Case{"ball, box", Kind::Ball, Kind::Box, 2},
                          Case{"ball, ball", Kind::Ball, Kind::Ball, 2},
                          Case{"capsule, box", Kind::Capsule, Kind::Box, 2},
                          Case{"turned cube, a box that never moves", Kind::Box, Kind::Box, corner, false}}) {
        for (const float gap : {-0.05F, 0.05F}) {
            SCOPED_TRACE(std::string(c.what) + (gap < 0 ? " just within" : " just outside"));
            testing::TestEngine t(0.02);
            GameObject* zone = GameObject::Create("Zone");
            if (c.trigger == Kind::Box)
                zone->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
            add(*zone, c.trigger, 4)->SetIsTrigger(true);
            GameObject* body = GameObject::Create("Body");
            // Its near side (half of its size of 1) at the trigger's reach plus the gap.
            body->transform()->SetPosition(Vector3(c.reach + 0.5F + gap, 0, 0));
            add(*body, c.body, 1);
            if (c.moves)
                body->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* listener = body->AddComponent<Listener>();
            t.Tick(3);
            const bool heard = !listener->heard.empty() && listener->heard.front() == "trigger enter Zone";
            EXPECT_EQ(heard, gap < 0 && c.moves);
        }
    }
}

// A turned capsule trigger, as long as a map's bounds, holds a box wholly within it along its whole
// segment, one over its rim, and not one just past its end.
TEST(ContactTest, ATurnedCapsuleTriggerHoldsABoxWithinItAlongItsLengthAndNotOnePastItsEnd) {
    struct Case {
        const char* what;
        Vector3 at;
        bool heard;
    };
    // Radius 2, height 20 along x: the segment runs to 8 and the end cap to 10.
    for (const Case& c : {Case{"within, near the end of the segment", Vector3(7.5F, 0.5F, 0), true},
                          Case{"within, at the middle", Vector3(0, -1, 0.5F), true},
                          Case{"over the rim", Vector3(0, 2.3F, 0), true},
                          Case{"just past the end cap", Vector3(10.55F, 0, 0), false}}) {
        SCOPED_TRACE(c.what);
        testing::TestEngine t(0.02);
        auto* capsule = CapsuleZone(2, 20);
        GameObject* zone = capsule->gameObject();
        zone->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition(c.at);
        body->AddComponent<BoxCollider>()->SetSize(Vector3(1, 1, 1));
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* listener = body->AddComponent<Listener>();
        t.Tick(3);
        EXPECT_EQ(!listener->heard.empty() && listener->heard.front() == "trigger enter Zone", c.heard);
    }
}

// A box that lies wholly within a turned trigger box, or wholly around one, is held by it until it leaves,
// whichever of the two is the larger.
TEST(ContactTest, ATriggerBoxHoldsABoxWithinItOrAroundItUntilItLeaves) {
    for (const float bodySize : {0.5F, 12.0F}) {
        SCOPED_TRACE(bodySize < 4 ? "within" : "around");
        testing::TestEngine t(0.02);
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetRotation(Quaternion::Euler(10, 45, 30));
        auto* trigger = zone->AddComponent<BoxCollider>();
        trigger->SetSize(Vector3(4, 3, 5));
        trigger->SetIsTrigger(true);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition(Vector3(0.3F, -0.2F, 0.4F));
        body->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
        body->AddComponent<BoxCollider>()->SetSize(Vector3(bodySize, bodySize, bodySize));
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* listener = body->AddComponent<Listener>();
        t.Tick(3);
        body->transform()->SetPosition(Vector3(40, 0, 0));
        t.Tick(2);
        EXPECT_EQ(listener->Runs(),
                  (std::vector<std::string>{"trigger enter Zone", "trigger stay Zone", "trigger exit Zone"}));
    }
}

// A trigger hears the one part of a body of several that lies within it, whichever side of the pair the
// body is: one trigger made before the body, one after, each over another end of it.
TEST(ContactTest, ATriggerHearsOnlyThePartOfABodyOfSeveralThatLiesWithinIt) {
    testing::TestEngine t(0.02);
    const auto zone = [](const std::string& name, float x) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(Vector3(x, 0, 0));
        object->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return object->AddComponent<Listener>();
    };
    auto* before = zone("Before", 3);
    GameObject* raft = Raft();
    auto* after = zone("After", -3);
    t.Tick(3);
    raft->transform()->SetPosition(Vector3(0, 0, 0.9F));
    t.Tick(3);
    raft->transform()->SetPosition(Vector3(0, 0, 1.1F));
    t.Tick(3);
    EXPECT_EQ(before->Runs(),
              (std::vector<std::string>{"trigger enter Right", "trigger stay Right", "trigger exit Right"}));
    EXPECT_EQ(after->Runs(),
              (std::vector<std::string>{"trigger enter Left", "trigger stay Left", "trigger exit Left"}));
}

// A turned zone over a raft of boxes and a ball hears each part that lies within it, while it holds the whole
// raft and as the raft leaves it part by part, whichever side of the pair the zone is.
TEST(ContactTest, AZoneHearsEachPartOfABodyItHoldsWholeOrInPart) {
    testing::TestEngine t(0.02);
    const auto zone = [](const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetRotation(Quaternion::Euler(0, 30, 5));
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(Vector3(12, 4, 12));
        box->SetIsTrigger(true);
        return object->AddComponent<Listener>();
    };
    auto* before = zone("Before");
    GameObject* raft = GameObject::Create("Raft");
    raft->transform()->SetRotation(Quaternion::Euler(0, 30, 5));
    raft->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (const auto& [name, x] :
         {std::pair{"Left", -3.0F}, std::pair{"Middle", 0.0F}, std::pair{"Right", 3.0F}}) {
        GameObject* part = GameObject::Create(name, raft->transform());
        part->transform()->SetLocalPosition(Vector3(x, 0, 0));
        if (x == 0)
            part->AddComponent<SphereCollider>();
        else
            part->AddComponent<BoxCollider>();
    }
    auto* after = zone("After");
    t.Tick(3);
    // Along the zone's own x, the right part out of it first, then the middle, then the left.
    for (const float x : {4.0F, 7.0F, 20.0F}) {
        raft->transform()->SetPosition(Quaternion::Euler(0, 30, 5) * Vector3(x, 0, 0));
        t.Tick(2);
    }
    const std::vector<std::string> heard{"trigger enter Left",  "trigger enter Middle", "trigger enter Right",
                                         "trigger stay Left",   "trigger stay Middle",  "trigger stay Right",
                                         "trigger stay Left",   "trigger stay Middle",  "trigger stay Right",
                                         "trigger stay Left",   "trigger stay Middle",  "trigger exit Right",
                                         "trigger stay Left",   "trigger stay Middle",  "trigger stay Left",
                                         "trigger exit Middle", "trigger stay Left",    "trigger exit Left"};
    EXPECT_EQ(before->heard, heard);
    EXPECT_EQ(after->heard, heard);
}

// A part moved to a layer the zone's ignores leaves it at the next step, though the zone still holds the whole
// body, and comes back when its layer meets the zone's again; so does one whose object changes its layer
// after steps in which nothing changed.
TEST(ContactTest, APartOfABodyAZoneHoldsLeavesAndComesBackWithItsLayer) {
    testing::TestEngine t(0.02);
    constexpr int kZone = 10;
    constexpr int kApart = 11;
    Physics::IgnoreLayerCollision(kZone, kApart);
    for (const bool capsule : {false, true}) {
        SCOPED_TRACE(capsule ? "capsule" : "box");
        Collider* zone = capsule ? static_cast<Collider*>(CapsuleZone(8, 30)) : static_cast<Collider*>(Zone());
        zone->gameObject()->SetLayer(kZone);
        auto* listener = zone->gameObject()->AddComponent<Listener>();
        GameObject* raft = Raft();
        GameObject* right = raft->transform()->Find("Right")->gameObject();
        t.Tick(3);
        right->SetLayer(kApart);
        t.Tick(2);
        right->SetLayer(0);
        t.Tick(2);
        const std::vector<std::string> heard{
            "trigger enter Left", "trigger enter Middle", "trigger enter Right", "trigger stay Left",
            "trigger stay Middle", "trigger stay Right", "trigger stay Left", "trigger stay Middle",
            "trigger stay Right", "trigger stay Left", "trigger stay Middle", "trigger exit Right",
            "trigger stay Left", "trigger stay Middle", "trigger stay Left", "trigger stay Middle",
            "trigger enter Right", "trigger stay Left", "trigger stay Middle", "trigger stay Right"};
        EXPECT_EQ(listener->heard, heard);
        Object::DestroyImmediate(raft);
        Object::DestroyImmediate(zone->gameObject());
        t.Tick();
    }
}

// A turned capsule, as long as a map's bounds, hears each part of a raft of boxes and a ball while it holds
// the whole raft, and each part as it leaves past the end cap, the raft held whole or in part.
TEST(ContactTest, ACapsuleHearsEachPartOfABodyItHoldsWholeOrInPart) {
    testing::TestEngine t(0.02);
    auto* capsule = CapsuleZone(3, 30);
    GameObject* zone = capsule->gameObject();
    zone->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    auto* listener = zone->AddComponent<Listener>();
    GameObject* raft = Raft(true);
    // The segment runs to 12 along x and the end cap to 15: the raft whole within, then its right part past
    // the cap, then all of it.
    for (const float x : {0.0F, 13.5F, 30.0F}) {
        raft->transform()->SetPosition(Vector3(x, 0, 0));
        t.Tick(2);
    }
    const std::vector<std::string> heard{"trigger enter Left", "trigger enter Middle", "trigger enter Right",
                                         "trigger stay Left",  "trigger stay Middle",  "trigger stay Right",
                                         "trigger stay Left",  "trigger stay Middle",  "trigger exit Right",
                                         "trigger stay Left",  "trigger stay Middle",  "trigger exit Left",
                                         "trigger exit Middle"};
    EXPECT_EQ(listener->heard, heard);
}

// A capsule as large as a map's bounds hears the parts of a raft of boxes that lie within it, whether the
// raft lies far within, along its side or within its end cap just short of the rim, or past the rim, or in
// a corner of the capsule's box, wholly or in part beyond the cap.
TEST(ContactTest, AMapSizedCapsuleHearsThePartsOfABodyWithinIt) {
    struct Case {
        Vector3 at;
        std::vector<std::string> heard;
    };
    // The segment runs from -1000 to 1000 along y, the radius 2000.
    const std::vector<Case> cases{
        {Vector3(0, 0, 0), {"Left", "Middle", "Right"}},
        {Vector3(-1500, 900, 1200), {"Left", "Middle", "Right"}},
        {Vector3(1999, 0, 0), {"Left", "Middle"}},
        {Vector3(0, 2999, 0), {"Left", "Middle", "Right"}},
        {Vector3(0, 3001, 0), {}},
        {Vector3(1500, 2500, 0), {}},
        {Vector3(1428, 2400, 0), {"Left", "Middle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.y);
        testing::TestEngine t(0.02);
        GameObject* zone = CapsuleZone(2000, 6000)->gameObject();
        Raft()->transform()->SetPosition(c.at);
        auto* listener = zone->AddComponent<Listener>();
        t.Tick(2);
        std::vector<std::string> stays;
        for (const std::string& line : listener->heard) {
            if (line.rfind("trigger stay ", 0) == 0)
                stays.push_back(line.substr(13));
        }
        EXPECT_EQ(stays, c.heard);
    }
}

// A collider that a zone holds, with no script to tell at first, hears the zone from the step after a script
// comes to its object; the zone's own script hears throughout, the part's script there or gone.
TEST(ContactTest, AScriptThatComesToAHeldColliderHearsTheZoneFromTheNextStep) {
    testing::TestEngine t(0.02);
    GameObject* zone = Zone()->gameObject();
    auto* zoneListener = zone->AddComponent<Listener>();
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* part = GameObject::Create("Part", body->transform());
    part->AddComponent<BoxCollider>();
    t.Tick(3);
    auto* listener = part->AddComponent<Listener>();
    t.Tick(2);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"trigger stay Zone", "trigger stay Zone"}));
    Object::Destroy(listener);
    t.Tick(1);
    const std::size_t heard = zoneListener->heard.size();
    t.Tick(2);
    EXPECT_EQ(zoneListener->heard.size(), heard + 2);
    EXPECT_EQ(zoneListener->heard.front(), "trigger enter Part");
}

// A zone and a part that both had no script to tell pass their touch by; a script that comes to either
// side hears it from the next step, and hears it leave.
TEST(ContactTest, AScriptThatComesToEitherSideOfAnUnheardTouchHearsItFromTheNextStep) {
    for (const bool toZone : {true, false}) {
        SCOPED_TRACE(toZone ? "to the zone" : "to the part");
        testing::TestEngine t(0.02);
        GameObject* zone = Zone()->gameObject();
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* part = GameObject::Create("Part", body->transform());
        part->AddComponent<BoxCollider>();
        t.Tick(3);
        auto* listener = (toZone ? zone : part)->AddComponent<Listener>();
        t.Tick(2);
        body->transform()->SetPosition(Vector3(40, 0, 0));
        t.Tick(1);
        const std::string other = toZone ? "Part" : "Zone";
        EXPECT_EQ(listener->heard, (std::vector<std::string>{"trigger stay " + other, "trigger stay " + other,
                                                             "trigger exit " + other}));
    }
}

// A fixed zone never meets a fixed block; given a kinematic Rigidbody it holds the block, and with the
// Rigidbody gone it is fixed again, where it stands, and lets the block go.
TEST(ContactTest, AZoneThatGainsAndLosesARigidbodyMeetsAFixedBlockOnlyWhileItHasOne) {
    testing::TestEngine t(0.02);
    GameObject* zone = Zone()->gameObject();
    auto* listener = zone->AddComponent<Listener>();
    GameObject::Create("Block")->AddComponent<BoxCollider>();
    t.Tick(3);
    EXPECT_TRUE(listener->heard.empty());
    auto* body = zone->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    t.Tick(3);
    Object::Destroy(body);
    t.Tick(3);
    EXPECT_EQ(listener->Runs(), (std::vector<std::string>{"trigger enter Block", "trigger stay Block",
                                                          "trigger exit Block"}));
}

// Hears collisions alone: to the triggers' touches it is as if it were not there.
class Bumps final : public Script {
public:
    void OnCollisionEnter(const Collision& c) override { heard.push_back("enter " + c.gameObject->name()); }
    void OnCollisionStay(const Collision& c) override { heard.push_back("stay " + c.gameObject->name()); }
    std::vector<std::string> heard;
};

// A touch that goes unheard step after step while one side is a trigger is heard as a collision from the
// step after the trigger turns solid, no object having gained or lost a component.
TEST(ContactTest, AnUnheardTriggerTouchIsHeardOnceTheTriggerTurnsSolid) {
    testing::TestEngine t(0.02);
    auto* box = Zone();
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    body->AddComponent<BoxCollider>();
    auto* bumps = body->AddComponent<Bumps>();
    t.Tick(4);
    EXPECT_TRUE(bumps->heard.empty());
    box->SetIsTrigger(false);
    t.Tick(1);
    ASSERT_FALSE(bumps->heard.empty());
    EXPECT_EQ(bumps->heard.front(), "stay Zone");
}

// Destroys the other side as soon as it is touched.
class Breaker final : public Script {
public:
    void OnCollisionEnter(const Collision& c) override {
        Destroy(c.gameObject);
        ++hits;
    }
    int hits = 0;
};

TEST(ContactTest, AListenerThatDestroysWhatItHitsIsSafeAndHearsNoMore) {
    testing::TestEngine t(0.02);
    auto* breaker = Floor()->AddComponent<Breaker>();
    Ball("Ball", Vector3(0, 1, 0));
    t.Tick(60);
    EXPECT_EQ(breaker->hits, 1);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
}

// Writes down the touches it hears, and destroys `target` at once as it hears `cue` for the `at`-th time.
class Remover final : public Script {
public:
    void OnTriggerEnter(Collider* other) override { Hear("enter " + other->gameObject()->name()); }
    void OnTriggerStay(Collider* other) override { Hear("stay " + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { Hear("exit " + other->gameObject()->name()); }

    std::string cue;
    int at = 0;
    GameObject* target = nullptr;
    std::vector<std::string> heard;

private:
    void Hear(const std::string& line) {
        heard.push_back(line);
        if (line == cue && --at == 0)
            Object::DestroyImmediate(target);
    }
};

// A zone holding three balls hears one of them leave once when a script told of a touch destroys it in the
// middle of a step's reports (an earlier touch of the step, a later one, or the one told), and the others
// stay as before.
TEST(ContactTest, AToucherDestroyedWhileAStepsTouchesAreToldLeavesOnce) {
    struct Case {
        const char* cue;
        int at;
        const char* target;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> entered{"enter A", "enter B", "enter C"};
    const auto then = [&entered](std::vector<std::string> lines) {
        std::vector<std::string> all = entered;
        all.insert(all.end(), lines.begin(), lines.end());
        return all;
    };
    const std::vector<Case> cases{
        {"stay A", 2, "C", then({"stay A", "stay B", "stay C", "stay A", "exit C", "stay B", "stay A", "stay B"})},
        {"stay C", 2, "A", then({"stay A", "stay B", "stay C", "stay A", "stay B", "stay C", "exit A", "stay C",
                                 "stay B"})},
        {"stay B", 2, "B", then({"stay A", "stay B", "stay C", "stay A", "stay B", "exit B", "stay C", "stay A",
                                 "stay C"})},
        {"enter A", 1, "B", {"enter A", "exit B", "enter C", "stay A", "stay C", "stay A", "stay C", "stay A",
                             "stay C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cue) + " destroys " + c.target);
        testing::TestEngine t(0.02);
        auto* remover = Zone()->gameObject()->AddComponent<Remover>();
        for (const auto& [name, x] : {std::pair{"A", -2.0F}, std::pair{"B", 0.0F}, std::pair{"C", 2.0F}}) {
            GameObject* ball = Ball(name, Vector3(x, 0, 0));
            ball->GetComponent<Rigidbody>()->SetUseGravity(false);
            if (std::string(name) == c.target)
                remover->target = ball;
        }
        remover->cue = c.cue;
        remover->at = c.at;
        t.Tick(4);
        EXPECT_EQ(remover->heard, c.heard);
    }
}

// What a toucher hears when the other side goes while they touch: it leaves, once, and the toucher
// still sees who left.
TEST(ContactTest, WhatTouchesAnObjectThatIsDestroyedOrDisabledHearsItLeaveOnce) {
    struct Case {
        const char* how;
        bool trigger;
        void (*part)(GameObject& other);
    };
    const auto destroy = [](GameObject& other) { Object::Destroy(&other); };
    const auto destroyCollider = [](GameObject& other) { Object::Destroy(other.GetComponent<Collider>()); };
    const auto deactivate = [](GameObject& other) { other.SetActive(false); };
    const auto disable = [](GameObject& other) { other.GetComponent<Collider>()->SetEnabled(false); };
    for (const Case& c : {Case{"destroyed", false, destroy}, Case{"collider destroyed", false, destroyCollider},
                          Case{"deactivated", false, deactivate}, Case{"collider disabled", false, disable},
                          Case{"destroyed", true, destroy}, Case{"collider destroyed", true, destroyCollider},
                          Case{"deactivated", true, deactivate}, Case{"collider disabled", true, disable}}) {
        SCOPED_TRACE(std::string(c.how) + (c.trigger ? " trigger" : " ground"));
        testing::TestEngine t(0.02);
        GameObject* other = Floor();
        other->GetComponent<Collider>()->SetIsTrigger(c.trigger);
        GameObject* ball = Ball("Ball", Vector3(0, c.trigger ? 0 : 0.5F, 0));
        ball->GetComponent<Rigidbody>()->SetUseGravity(!c.trigger);
        auto* listener = ball->AddComponent<Listener>();
        t.Tick(5);
        c.part(*other);
        t.Tick(5);
        const std::string what = c.trigger ? "trigger " : "";
        EXPECT_EQ(listener->Runs(), (std::vector<std::string>{what + "enter Ground", what + "stay Ground",
                                                               what + "exit Ground"}));
    }
}

// A gently sloping, gently rolling ground of triangles, as a map's terrain is, 80 m a side.
GameObject* MeshGround() {
    constexpr int cells = 40;
    constexpr float cell = 2;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = (static_cast<float>(i) - cells / 2.0F) * cell;
            const float z = (static_cast<float>(j) - cells / 2.0F) * cell;
            vertices.emplace_back(x, 0.05F * z + 0.1F * std::sin(x * 0.2F), z);
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * (cells + 1) + i;
            const int b = a + cells + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    GameObject* object = GameObject::Create("Ground");
    object->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(triangles));
    return object;
}

// Sets its body's forward speed at every physics step, as a car's driving does, its fall left alone.
class Driver final : public Script {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        body->SetVelocity(Vector3(0, body->velocity().y, speed));
    }
    float speed = 0;
};

// A car's four wheel balls stay on the ground that they stand or drive on, and its body above them never
// touches it: each ball enters once and leaves only when the car is lifted off.
TEST(ContactTest, WheelBallsStandingOrDrivingOnAGroundOfTrianglesKeepTouchingIt) {
    for (const float speed : {0.0F, 5.0F, 10.0F}) {
        testing::TestEngine t(0.02);
        MeshGround();
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3(0, 0.5F, -20));
        auto* body = car->AddComponent<BoxCollider>();
        body->SetCenter(Vector3(0, 0.7F, 0));
        body->SetSize(Vector3(2, 0.8F, 4.2F));
        for (const float x : {-0.8F, 0.8F})
            for (const float z : {-1.4F, 1.4F}) {
                auto* wheel = car->AddComponent<SphereCollider>();
                wheel->SetCenter(Vector3(x, 0.35F, z));
                wheel->SetRadius(0.35F);
            }
        auto* rigidbody = car->AddComponent<Rigidbody>();
        rigidbody->SetMass(10);
        rigidbody->SetAngularDrag(3);
        auto* listener = car->AddComponent<Listener>();
        t.Tick(50);
        car->AddComponent<Driver>()->speed = speed;
        t.Tick(150);
        const auto count = [&](const std::string& line) {
            return std::count(listener->heard.begin(), listener->heard.end(), line);
        };
        EXPECT_EQ(count("enter Ground"), 4) << "speed " << speed;
        EXPECT_EQ(count("exit Ground"), 0) << "speed " << speed;
        rigidbody->SetIsKinematic(true);
        car->transform()->SetPosition(car->transform()->position() + Vector3(0, 1, 0));
        t.Tick(2);
        EXPECT_EQ(count("exit Ground"), 4) << "lifted 1 m at speed " << speed;
    }
}

}  // namespace
}  // namespace engine
