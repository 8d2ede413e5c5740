/*
 * Builds the vehicles and child transforms that aiming tests place, and records what aiming sends
 * out. The two recorders listen on different paths: one subscribes to the bus for as long as it
 * lives, the other connects itself to the current client's `AimingHooks`. Tests let the aiming
 * code run and then compare the recorded entries.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"

namespace aiming::testing {

// Layer numbers, not masks: a mask for this one is `1 << 9`, or 512.
constexpr int ENEMY_LAYER = 9;
constexpr int FRIEND_LAYER = 10;

// A vehicle on its own object: a kinematic body and one box as its aim collider (none when `size` is zero).
// `owned` gives it a network view outside any room, which makes it the local player's own vehicle.
inline VehicleController* Vehicle(const std::string& name, int playerId, engine::Vector3 position,
                                  engine::Vector3 size = {4, 4, 8}, int layer = ENEMY_LAYER,
                                  bool owned = false) {
    auto* object = engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    if (owned)
        object->AddComponent<engine::rooms::NetworkView>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body stays where the test puts it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* vehicle = object->AddComponent<VehicleController>();
    // The data must be there before the player id is written and before the vehicle is made the
    // main one.
    vehicle->data = std::make_shared<TankData>();
    vehicle->data->playerId = playerId;
    if (owned)
        battle::testing::MakeMainVehicle(vehicle);
    vehicle->SetIsAvailable(true);
    if (size != engine::Vector3::zero()) {
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // The same box serves the physics rays and the list from which `GetEntireAimBounds` is
        // computed.
        vehicle->boundColliders.emplace_back(box);
    }
    return vehicle;
}

// The local position is set after parenting, so it counts from the parent: (0, 0, 1) under a
// turret at (0, 3, 0) ends at (0, 3, 1).
inline engine::Transform* Child(engine::Transform* parent, const std::string& name,
                                engine::Vector3 localPosition) {
    auto* object = engine::GameObject::Create(name);
    object->transform()->SetParent(parent, false);
    object->transform()->SetLocalPosition(localPosition);
    return object->transform();
}

// Every `TargetAimed` sent: (aiming vehicle, target, aimed).
struct AimedEvents {
    struct Entry {
        int owner;
        int target;
        bool aimed;
        // Lets a test compare whole lists of entries with one `EXPECT_EQ`.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;

    AimedEvents() {
        Dispatcher::Subscribe<EventId::TargetAimed>(engine::MakeDelegate(this, &AimedEvents::On));
    }
    // The delegate holds a pointer to this object, so the subscription must end with it.
    ~AimedEvents() {
        Dispatcher::Unsubscribe<EventId::TargetAimed>(engine::MakeDelegate(this, &AimedEvents::On));
    }
    void On(EventInfo_IIB& info) { entries.push_back({info.int1, info.int2, info.bool1}); }
};

// What the gunsight and the aim marks were asked to do.
struct SightRecord {
    // Counts calls, so a sight shown again at the same target adds one each time.
    int shown = 0;
    int hidden = 0;
    engine::Vector3 shownAt;
    std::vector<std::pair<int, bool>> marks;

    // Takes over these three hooks from whatever was connected before; the remaining hooks are
    // left as they are.
    SightRecord() {
        AimingHooks& hooks = AimingHooks::Current();
        hooks.showGunSightForWorld = [this](engine::Vector3 point, float) {
            ++shown;
            shownAt = point;
        };
        hooks.hideGunSight = [this] { ++hidden; };
        hooks.setMarked = [this](VehicleController& vehicle, bool marked) {
            marks.emplace_back(vehicle.PlayerId(), marked);
        };
    }
};

}  // namespace aiming::testing
