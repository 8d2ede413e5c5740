#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/rooms/Value.h"
#include "engine/roomviews/ViewTypes.h"
#include "game/battle/rules/BonusInfo.h"
#include "game/core/bus/VehicleEffect.h"

namespace engine {
class Collider;
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
namespace engine::rooms {
class NetworkView;
}

class MapBonus;

namespace BonusItem {

// A pick-up on the battle map: spawned on every client from the master's event, shown, spinning, and
// claimed by the vehicle that sails into its trigger. Only the master removes it, from every client.
class BonusItem : public engine::Script, public engine::rooms::IOnInstantiate {
public:
    static constexpr float RAYCAST_OFFSET = 4.0F;
    // The remote call by which the master removes the pick-up from every client.
    static constexpr const char* DESTROY_METHOD = "DestroyBonus";

    BonusType bonusType = BonusType::None;
    bool syncByMaster = false;
    float rotationSpeed = 60;
    float levitationHeight = 1;
    engine::Ref<engine::Transform> shadow;
    engine::Ref<engine::GameObject> effect;
    std::vector<engine::Ref<engine::GameObject>> effects;
    float shadowCorrectHeight = 0.05F;
    int terrainMask = 0;
    // The effect a vehicle gets at the touch; a parameter of None gives none.
    VehicleEffect::ParameterType tankEffectType = VehicleEffect::ParameterType::None;
    VehicleEffect::ModifierType tankEffectModifier = VehicleEffect::ModifierType::Sum;
    float tankEffectValue = 0;
    float tankEffectDuration = 0;
    IECellIcons::IEIcon tankEffectIcon = IECellIcons::IEIcon::None;

    BonusInfo info;
    // The spawn event as the master raised it, which names it when the room's cache lets it go.
    engine::rooms::Value spawnContent;

    bool IsTaken() const { return isTaken; }
    // Taken hides the pick-up, not taken shows it.
    void SetIsTaken(bool value);
    bool IsMapBonus() const { return isMapBonus; }
    // The network view's id; 0 before the spawn gave it one.
    int Id() const;
    engine::rooms::NetworkView* GetPhotonView() const;
    const VehicleEffect& TankEffect() const { return tankEffect; }
    void SetVisible(bool visible);
    void SetHeight();
    void SetShadow();
    // The pick-up's initialisation once the dispatcher created it with its view id and record.
    void OnNetworkInstantiate(const engine::rooms::MessageInfo& info) override;
    // The master removes the pick-up on every client; false elsewhere.
    bool DestroyOverRoom();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool isMapBonus = false;
    bool isTaken = false;
    bool initialised = false;
    VehicleEffect tankEffect;
    engine::Ref<engine::rooms::NetworkView> photonView;
    std::vector<engine::Ref<engine::Renderer>> renderers;
};

}  // namespace BonusItem
