/*
 * Reduces the current client's battle to one 64-bit number. Each vehicle and each shell is hashed
 * on its own, the two lists of hashes are sorted, and the sorted lists are hashed together with
 * their lengths. Floats enter by their exact bits, so even a last-bit difference in a position
 * changes the result.
 */
#include "game/battle/BattleStateHash.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Shell.h"

namespace {

class Fnv {
public:
    // Takes all eight bytes, lowest first, by shifting, so the result does not depend on the
    // machine's byte order.
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ULL;
        }
    }
    // Minus zero reads as zero: the same place either way.
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value == 0 ? 0.0F : value))); }
    void Add(engine::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(engine::Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

uint64_t HashOf(const engine::Transform& transform) {
    Fnv fnv;
    fnv.Add(transform.position());
    fnv.Add(transform.rotation());
    return fnv.Value();
}

}  // namespace

uint64_t BattleStateHash() {
    std::vector<uint64_t> vehicles;
    if (const BattleRegistry::VehicleRegistry* registry = BattleRegistry::AllVehicles()) {
        for (const auto& [id, ref] : *registry) {
            const VehicleController* vehicle = ref.get();
            // A registry entry whose vehicle is gone is left out of the count too.
            if (!vehicle)
                continue;
            Fnv fnv;
            // Going through uint32_t keeps a negative id from being sign-extended: -1 enters as
            // 0xFFFFFFFF.
            fnv.Add(static_cast<uint64_t>(static_cast<uint32_t>(vehicle->PlayerId())));
            fnv.Add(HashOf(*vehicle->transform()));
            fnv.Add(static_cast<uint64_t>(static_cast<uint32_t>(vehicle->Armor())));
            vehicles.push_back(fnv.Value());
        }
    }
    std::vector<uint64_t> shells;
    for (const Shell* shell : engine::FindObjectsOfType<Shell>())
        shells.push_back(HashOf(*shell->transform()));
    // Sorting removes the order in which the registry and the object search list things.
    std::sort(vehicles.begin(), vehicles.end());
    std::sort(shells.begin(), shells.end());
    Fnv total;
    // The lengths keep the lists apart: two vehicles and one shell cannot feed the same sequence
    // as one vehicle and two shells.
    total.Add(static_cast<uint64_t>(vehicles.size()));
    for (uint64_t vehicle : vehicles)
        total.Add(vehicle);
    total.Add(static_cast<uint64_t>(shells.size()));
    for (uint64_t shell : shells)
        total.Add(shell);
    return total.Value();
}
