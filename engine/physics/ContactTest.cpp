#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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

}  // namespace
}  // namespace engine
