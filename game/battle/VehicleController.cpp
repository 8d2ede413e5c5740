#include "game/battle/VehicleController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/TankData.h"

ENGINE_REGISTER_COMPONENT(VehicleController, "VehicleController");

int VehicleController::PlayerId() const {
    return data ? data->playerId : 0;
}
bool VehicleController::IsMine() const {
    return false;
}
void VehicleController::SetAvailable(bool value) {
    isAvailable = value;
}
engine::rooms::NetworkView* VehicleController::PhotonView() const {
    return nullptr;
}
int VehicleController::OwnerActorNr() const {
    return 0;
}
bool VehicleController::OnPhotonInstantiate(const engine::rooms::MessageInfo&) {
    return false;
}
void VehicleController::Explode() {}
void VehicleController::MakeRespawn(engine::Vector3, engine::Quaternion, bool) {}
void VehicleController::ApplyEffect(const VehicleEffect&) {}
bool VehicleController::FixateEffect(const VehicleEffect&) {
    return false;
}
void VehicleController::TakeEffectAway(int) {}
bool VehicleController::TakeBonus(BonusItem::BonusType, int) {
    return false;
}
bool VehicleController::AreFriends(const VehicleController*, const VehicleController*) {
    return false;
}
bool VehicleController::AreClanmates(const VehicleController*, const VehicleController*) {
    return false;
}
void VehicleController::SetPropertyKeys() {}
engine::Transform* VehicleController::CrewParent() const {
    return nullptr;
}
void VehicleController::Awake() {}
void VehicleController::OnDestroy() {}
void VehicleController::Fields(engine::FieldVisitor&) {}
void VehicleController::TakeRecordValues() {}
