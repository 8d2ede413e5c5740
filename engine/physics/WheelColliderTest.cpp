#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

constexpr float kRadius = 0.4F;

// A slab whose top face passes through the origin, tilted about x by `slope` degrees (the far side down).
BoxCollider* Ground(float slope = 0) {
    GameObject* object = GameObject::Create("Ground");
    const Quaternion tilt = Quaternion::Euler(slope, 0, 0);
    object->transform()->SetPositionAndRotation(tilt * Vector3(0, -0.5F, 0), tilt);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize(Vector3(400, 1, 400));
    return box;
}

// A car of a tonne on four wheels: front left, front right, rear left, rear right. The hull is wide enough
// to hold the wheels' centres, so every wheel's ray starts inside its own body.
struct Car {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    Transform* transform() const { return body->transform(); }
    void Each(const std::function<void(WheelCollider&)>& call) const {
        for (WheelCollider* wheel : wheels)
            call(*wheel);
    }
    float ForwardSpeed() const { return Vector3::Dot(body->velocity(), transform()->forward()); }
};

Car MakeCar(Vector3 position, Quaternion rotation = Quaternion::identity(),
            Vector3 centerOfMass = Vector3(0, 0, 0)) {
    GameObject* object = GameObject::Create("Car");
    object->transform()->SetPositionAndRotation(position, rotation);
    BoxCollider* hull = object->AddComponent<BoxCollider>();
    hull->SetCenter(Vector3(0, 0.05F, 0));
    hull->SetSize(Vector3(1.8F, 0.5F, 3.2F));
    Car car;
    car.body = object->AddComponent<Rigidbody>();
    car.body->SetMass(1000);
    car.body->SetCenterOfMass(centerOfMass);
    const std::array<Vector3, 4> places = {Vector3(-0.8F, 0, 1.2F), Vector3(0.8F, 0, 1.2F),
                                           Vector3(-0.8F, 0, -1.2F), Vector3(0.8F, 0, -1.2F)};
    for (size_t i = 0; i < places.size(); ++i) {
        GameObject* wheel = GameObject::Create("Wheel" + std::to_string(i), object->transform());
        wheel->transform()->SetLocalPosition(places[i]);
        car.wheels[i] = wheel->AddComponent<WheelCollider>();
        car.wheels[i]->SetRadius(kRadius);
    }
    return car;
}

// Where a wheel at rest stands above its contact: the radius, its centre `drop` below its place.
float RestHeight(const WheelCollider& wheel) {
    const JointSpring spring = wheel.suspensionSpring();
    return wheel.radius() + wheel.suspensionDistance() * (1 - spring.targetPosition);
}

float Yaw(const Transform& transform) {
    const Vector3 forward = transform.forward();
    return std::atan2(forward.x, forward.z) * 57.2957795F;
}

// Whatever its spring, a car at rest holds every wheel at the spring's target, the centre of mass ahead of
// the middle included: the wheels share the weight as it lies on them.
TEST(WheelColliderTest, ACarAtRestHoldsEveryWheelAtItsSpringsTargetWhateverTheSpring) {
    for (const JointSpring spring : {JointSpring{35000, 4500, 0.5F}, JointSpring{12000, 2500, 0.3F}}) {
        SCOPED_TRACE(spring.spring);
        testing::TestEngine t(0.02);
        Ground();
        const Car car = MakeCar(Vector3(0, 0.9F, 0), Quaternion::identity(), Vector3(0, 0, 0.4F));
        car.Each([&spring](WheelCollider& wheel) { wheel.SetSuspensionSpring(spring); });
        t.Tick(200);
        EXPECT_LT(car.body->velocity().magnitude(), 0.01F);
        EXPECT_GT(Vector3::Dot(car.transform()->up(), Vector3::up()), 0.99999F) << "level";
        float carried = 0;
        for (const WheelCollider* wheel : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(wheel->GetGroundHit(hit));
            EXPECT_TRUE(wheel->isGrounded());
            EXPECT_EQ(hit.collider->gameObject()->name(), "Ground") << "not its own hull";
            EXPECT_NEAR(hit.point.y, 0, 1e-4F);
            EXPECT_NEAR(hit.normal.y, 1, 1e-5F);
            Vector3 position;
            Quaternion rotation;
            wheel->GetWorldPose(position, rotation);
            EXPECT_NEAR(position.y, kRadius, 2e-3F) << "the wheel stands on the ground";
            EXPECT_NEAR(wheel->transform()->position().y, RestHeight(*wheel), 2e-3F);
            carried += hit.force;
        }
        EXPECT_NEAR(carried, 1000 * 9.81F, 20) << "the wheels carry the car";
        WheelHit front;
        WheelHit rear;
        car.wheels[0]->GetGroundHit(front);
        car.wheels[2]->GetGroundHit(rear);
        EXPECT_NEAR(front.force / rear.force, 1.6F / 0.8F, 0.02F) << "the nearer wheels bear more";
    }
}

// Torque either way drives the car that way at torque / radius / mass, the wheels rolling with the ground.
TEST(WheelColliderTest, MotorTorqueDrivesTheCarAndTheWheelsRollWithTheGround) {
    for (const float torque : {200.0F, -200.0F}) {
        SCOPED_TRACE(torque);
        testing::TestEngine t(0.02);
        Ground();
        const Car car = MakeCar(Vector3(0, 0.75F, 0));
        t.Tick(50);
        car.Each([torque](WheelCollider& wheel) { wheel.SetMotorTorque(torque); });
        t.Tick(100);
        // The wheels' own inertia (half their mass times the radius squared) rides with the car's mass.
        const float expected = 4 * torque / kRadius / (1000 + 4 * 0.5F * 20) * 2;
        EXPECT_NEAR(car.ForwardSpeed(), expected, 0.1F);
        EXPECT_NEAR(car.body->velocity().x, 0, 0.01F) << "straight on";
        EXPECT_NEAR(car.transform()->position().z, expected, 0.1F) << "half the speed times the time";
        for (const WheelCollider* wheel : car.wheels) {
            EXPECT_NEAR(wheel->rpm(), car.ForwardSpeed() / kRadius * 9.5493F, 2) << "rolling, not spinning";
            WheelHit hit;
            ASSERT_TRUE(wheel->GetGroundHit(hit));
            EXPECT_NEAR(std::fabs(hit.forwardSlip), 0, 0.02F);
        }
    }
}

// Brakes bring a rolling car to a standstill and keep it there, and hold it on a slope it rolls down free.
TEST(WheelColliderTest, BrakesStopTheCarAndHoldItOnASlope) {
    {
        testing::TestEngine t(0.02);
        Ground();
        const Car car = MakeCar(Vector3(0, 0.75F, 0));
        t.Tick(50);
        car.Each([](WheelCollider& wheel) { wheel.SetMotorTorque(400); });
        t.Tick(150);
        ASSERT_GT(car.ForwardSpeed(), 10);
        car.Each([](WheelCollider& wheel) {
            wheel.SetMotorTorque(0);
            wheel.SetBrakeTorque(1500);
        });
        t.Tick(250);
        EXPECT_LT(car.body->velocity().magnitude(), 0.01F);
        const Vector3 stopped = car.transform()->position();
        t.Tick(100);
        EXPECT_LT(Vector3::Distance(car.transform()->position(), stopped), 0.005F) << "no creep";
        for (const WheelCollider* wheel : car.wheels)
            EXPECT_NEAR(wheel->rpm(), 0, 1e-3F);
    }
    for (const float brake : {0.0F, 1500.0F}) {
        SCOPED_TRACE(brake);
        testing::TestEngine t(0.02);
        Ground(10);
        const Quaternion tilt = Quaternion::Euler(10, 0, 0);
        const Car car = MakeCar(tilt * Vector3(0, 0.75F, 0), tilt);
        car.Each([brake](WheelCollider& wheel) { wheel.SetBrakeTorque(brake); });
        t.Tick(50);
        const Vector3 start = car.transform()->position();
        t.Tick(100);
        const float moved = Vector3::Distance(car.transform()->position(), start);
        if (brake > 0)
            EXPECT_LT(moved, 0.005F);
        else
            EXPECT_GT(moved, 1) << "downhill";
    }
}

// Front wheels steered either way turn the car that way as it drives, by the same amount.
TEST(WheelColliderTest, SteeredWheelsTurnTheCarTheirWay) {
    std::array<float, 2> yaws{};
    for (size_t i = 0; i < yaws.size(); ++i) {
        const float steer = i == 0 ? 15.0F : -15.0F;
        SCOPED_TRACE(steer);
        testing::TestEngine t(0.02);
        Ground();
        const Car car = MakeCar(Vector3(0, 0.75F, 0));
        t.Tick(50);
        car.Each([](WheelCollider& wheel) { wheel.SetMotorTorque(150); });
        car.wheels[0]->SetSteerAngle(steer);
        car.wheels[1]->SetSteerAngle(steer);
        t.Tick(150);
        yaws[i] = Yaw(*car.transform());
        EXPECT_GT(yaws[i] * steer, 20 * 15) << "turned at least 20 degrees its way";
        EXPECT_GT(car.transform()->position().x * steer, 0);
        WheelHit hit;
        ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
        EXPECT_NEAR(Vector3::Angle(hit.forwardDir, car.transform()->forward()), 15, 1)
            << "the steered heading";
        Vector3 position;
        Quaternion rotation;
        car.wheels[0]->GetWorldPose(position, rotation);
        EXPECT_NEAR(Vector3::Angle(rotation * Vector3::right(), hit.sidewaysDir), 0, 1) << "the pose steers";
    }
    EXPECT_NEAR(yaws[0], -yaws[1], 0.5F);
}

// A wheel finds no ground far above it, on a layer its own ignores, in a trigger, or while disabled: no hit,
// the wheel hangs at full travel, and the motor spins it freely until the brake stops it.
TEST(WheelColliderTest, AWheelWithoutGroundHasNoHitAndHangsAtFullTravel) {
    struct Case {
        const char* what;
        float height;
        std::function<void(BoxCollider&, WheelCollider&)> arrange;
    };
    const std::vector<Case> cases = {
        {"high in the air", 20, [](BoxCollider&, WheelCollider&) {}},
        {"ground on an ignored layer", 0.72F,
         [](BoxCollider& ground, WheelCollider& wheel) {
             ground.gameObject()->SetLayer(12);
             wheel.gameObject()->SetLayer(9);
             Physics::IgnoreLayerCollision(9, 12);
         }},
        {"ground a trigger", 0.72F, [](BoxCollider& ground, WheelCollider&) { ground.SetIsTrigger(true); }},
        {"wheel disabled", 0.72F, [](BoxCollider&, WheelCollider& wheel) { wheel.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestEngine t(0.02);
        BoxCollider* ground = Ground();
        const Car car = MakeCar(Vector3(0, c.height, 0));
        car.body->SetUseGravity(false);
        WheelCollider& wheel = *car.wheels[0];
        c.arrange(*ground, wheel);
        wheel.SetMotorTorque(50);
        t.Tick(5);
        WheelHit hit;
        hit.force = 1;
        EXPECT_FALSE(wheel.GetGroundHit(hit));
        EXPECT_FALSE(wheel.isGrounded());
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(hit.force, 0);
        Vector3 position;
        Quaternion rotation;
        wheel.GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, wheel.transform()->position().y - wheel.suspensionDistance(), 1e-4F);
        if (!wheel.enabled())
            continue;
        EXPECT_GT(wheel.rpm(), 10) << "spun by the motor";
        wheel.SetMotorTorque(0);
        wheel.SetBrakeTorque(100);
        t.Tick(5);
        EXPECT_EQ(wheel.rpm(), 0) << "stopped by the brake";
    }
}

// The slip curve: rising to its extremum, easing to its asymptote and held there, odd about zero, scaled
// by its stiffness.
TEST(WheelColliderTest, TheFrictionCurveRisesToItsExtremumAndEasesToItsAsymptote) {
    const WheelFrictionCurve curve{0.4F, 1, 0.8F, 0.5F, 2};
    struct Case {
        float slip;
        float value;
    };
    for (const Case c : {Case{0, 0}, Case{0.1F, 0.875F}, Case{0.2F, 1.5F}, Case{0.4F, 2},
                         Case{0.5F, 1.84375F}, Case{0.6F, 1.5F}, Case{0.8F, 1}, Case{5, 1},
                         Case{-0.2F, -1.5F}, Case{-0.6F, -1.5F}, Case{-7, -1}, Case{std::nanf(""), 0}}) {
        EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5F) << c.slip;
    }
    const WheelFrictionCurve sharp{0, 1, 0, 0.75F, 1};
    EXPECT_NEAR(sharp.Evaluate(0.01F), 0.75F, 1e-6F) << "no rise: the asymptote at once";
}

// Drives two cars at each other on a ramp with steering that changes every step, for the steps `frame` cuts
// into frames, and reads back every number of their state.
std::vector<float> DriveTwoCars(double frame, int steps) {
    testing::TestEngine t(frame);
    Ground();
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->SetPositionAndRotation(Vector3(0.5F, -0.8F, 8), Quaternion::Euler(-12, 20, 0));
    ramp->AddComponent<BoxCollider>()->SetSize(Vector3(4, 2, 8));
    const std::array<Car, 2> cars = {MakeCar(Vector3(0, 0.75F, 0)),
                                     MakeCar(Vector3(1, 0.75F, 22), Quaternion::Euler(0, 180, 0))};
    class Driver final : public Script {
    public:
        void FixedUpdate() override {
            ++step;
            const float steer = 25 * std::sin(static_cast<float>(step) * 0.07F);
            for (WheelCollider* wheel : wheels) {
                wheel->SetMotorTorque(step < 120 ? 300.0F : 0.0F);
                wheel->SetBrakeTorque(step < 120 ? 0.0F : 400.0F);
            }
            wheels[0]->SetSteerAngle(steer);
            wheels[1]->SetSteerAngle(steer);
        }
        std::array<WheelCollider*, 4> wheels{};
        int step = 0;
    };
    for (const Car& car : cars) {
        car.Each([](WheelCollider& wheel) { wheel.ConfigureVehicleSubsteps(5, 4, 2); });
        car.body->gameObject()->AddComponent<Driver>()->wheels = car.wheels;
    }
    const double total = steps * 0.02;
    t.TickSeconds(total);
    std::vector<float> state;
    const auto add = [&state](Vector3 v) { state.insert(state.end(), {v.x, v.y, v.z}); };
    for (const Car& car : cars) {
        add(car.transform()->position());
        const Quaternion r = car.transform()->rotation();
        state.insert(state.end(), {r.x, r.y, r.z, r.w});
        add(car.body->velocity());
        add(car.body->angularVelocity());
        for (const WheelCollider* wheel : car.wheels) {
            WheelHit hit;
            state.push_back(wheel->GetGroundHit(hit) ? 1.0F : 0.0F);
            add(hit.point);
            state.insert(state.end(), {hit.force, hit.forwardSlip, hit.sidewaysSlip, wheel->rpm()});
        }
    }
    state.push_back(static_cast<float>(cars[0].body->gameObject()->GetComponent<Driver>()->step));
    return state;
}

bool BitEqual(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(WheelColliderTest, TheSameDriveEndsInTheSameStateToTheBitHoweverItIsCutIntoFrames) {
    const std::vector<float> first = DriveTwoCars(0.02, 300);
    EXPECT_EQ(first.back(), 300) << "every step ran";
    EXPECT_TRUE(BitEqual(first, DriveTwoCars(0.02, 300)));
    EXPECT_TRUE(BitEqual(first, DriveTwoCars(0.05, 300)));
}

}  // namespace
}  // namespace engine
