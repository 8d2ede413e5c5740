/*
 * Runs one pick-up on a client from its spawn to its removal. OnNetworkInstantiate reads the
 * record from the view's instantiation data, registers the item with the dispatcher and, for a map
 * bonus, locks its point. A vehicle touching it then sends a TryingTakeItem claim to all, which
 * does not settle who gets it. Removal over the room goes through DestroyOverRoom, which acts on
 * the master alone, and OnDestroy undoes the registration and the lock. Awake has to come first,
 * because it fetches the view that the other steps read.
 */
#include "game/battle/rules/BonusItem.h"

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusPoints.h"
#include "game/battle/rules/MapBonus.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(BonusItem::BonusItem, "BonusItem");

namespace BonusItem {
namespace {
bool IsMaster() {
    return BattleRegistry::IsMasterClient();
}

// "bc" on the room; a missing count is 0.
void LowerMapBonusCount() {
    // OnDestroy calls this on the master alone, so one removed map bonus lowers the shared count
    // once and not once per client; a count of 4 is written back as 3.
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (room == nullptr)
        return;
    const engine::rooms::Value* count =
        room->CustomProperties().Find(std::string(Halvo::Constants::PhotonPropertyKey::MAP_BONUS_COUNT));
    engine::rooms::StringTable change;
    change.Set(std::string(Halvo::Constants::PhotonPropertyKey::MAP_BONUS_COUNT),
               engine::rooms::Value(std::int32_t{(count ? count->AsInt() : 0) - 1}));
    client->SetRoomProperties(change);
}
}  // namespace

void BonusItem::Awake() {
    photonView = gameObject()->GetComponent<engine::rooms::NetworkView>();
    if (engine::rooms::NetworkView* view = photonView.get()) {
        // The handler stays with the view and may be called when this component is gone, so it
        // holds a reference it can test instead of a bare pointer.
        engine::Ref<BonusItem> self(this);
        view->RegisterRpc(
            DESTROY_METHOD, [self](const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
                // The master alone removes pick-ups; its own call arrives with its own number.
                engine::rooms::RoomClient* client = Dispatcher::RoomClient();
                const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
                if (!self || (info.Sender != 0 && room != nullptr && info.Sender != room->MasterClientId())) {
                    engine::Debug::LogWarning(core::Format(
                        "[BonusItem] Dropped a removal of a bonus from actor {0}, who is not the master.",
                        info.Sender));
                    return;
                }
                engine::Object::Destroy(self->gameObject());
            });
    }
    // The effect is built from the values listed in Fields, so those must be in place before Awake
    // runs.
    tankEffect = VehicleEffect(0, tankEffectType, tankEffectModifier, tankEffectValue, tankEffectDuration, 0,
                               bonusType, tankEffectIcon, 0);
}

int BonusItem::Id() const {
    const engine::rooms::NetworkView* view = photonView.get();
    return view ? view->ViewID() : 0;
}

engine::rooms::NetworkView* BonusItem::GetPhotonView() const {
    return photonView.get();
}

// Taking hides the pick-up but does not destroy it: it stays registered, and a map bonus keeps its
// point locked, until OnDestroy. The layer change in SetVisible also makes OnTriggerEnter ignore
// it.
void BonusItem::SetIsTaken(bool value) {
    isTaken = value;
    SetVisible(!value);
}

void BonusItem::OnNetworkInstantiate(const engine::rooms::MessageInfo&) {
    // A second pass would register the item and lock its point again, while OnDestroy releases
    // them once. OnTriggerEnter and OnDestroy also read this flag and do nothing before it is set.
    if (initialised)
        return;
    initialised = true;
    if (engine::rooms::NetworkView* view = photonView.get()) {
        // Without a readable record the item still spawns, with the amount, owner and point number
        // of a default BonusInfo, all 0.
        if (auto record = InstantiationDataBase::Parse<InstantiationDataBonus>(view->InstantiationData()))
            info = record->BonusInfo();
        else
            engine::Debug::LogError("[BonusItem] The pick-up came without its bonus record.");
    }
    renderers.clear();
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
    BonusDispatcher::RegisterBonusItem(this);
    MapBonus* mapBonus = gameObject()->GetComponent<MapBonus>();
    // A map bonus always stands on a point, whatever its number; a kill bonus on none.
    if (mapBonus != nullptr)
        BonusPoints::LockPoint(info.pointIndex);
    gameObject()->SetName("Bonus_" + std::to_string(Id()));
    if (BonusDispatcher* dispatcher = BonusDispatcher::Instance())
        transform()->SetParent(dispatcher->transform(), true);
    // The height comes before the shadow, because the shadow's short ray starts from where the
    // item finally stands.
    SetHeight();
    SetShadow();
    if (tankEffectType != VehicleEffect::ParameterType::None)
        tankEffect.SetSource(bonusType);
    if (mapBonus != nullptr) {
        // The MapBonus component decides this, not the record; OnDestroy relies on it to release
        // the point and lower the count.
        isMapBonus = true;
        mapBonus->Show();
    }
}

void BonusItem::SetHeight() {
    // Ships' pick-ups float on the water where they were placed.
    if (terrainMask == 0 || GameData::IsGame(Game::DeepReign))
        return;
    engine::RaycastHit hit;
    // The ray starts above the placed position, so a point slightly under the ground still finds
    // it. With ground at y = 12 and a levitationHeight of 2, the item ends at y = 14.
    const engine::Vector3 from = transform()->position() + engine::Vector3(0, RAYCAST_OFFSET, 0);
    if (engine::Physics::Raycast(from, engine::Vector3(0, -1, 0), hit, 200, terrainMask)) {
        transform()->SetPosition(hit.point + engine::Vector3(0, levitationHeight, 0));
    } else if (IsMaster()) {
        // With no ground below, the master removes the item for the whole room; another client
        // leaves it where it was placed and waits for that removal.
        DestroyOverRoom();
    }
}

void BonusItem::SetShadow() {
    engine::Transform* shadowNode = shadow.get();
    if (shadowNode == nullptr)
        return;
    if (engine::QualitySettings::GetQualityLevel() >= 3) {
        shadowNode->gameObject()->SetActive(false);
        return;
    }
    // A shadow without a parent takes its position and heading from the item itself.
    engine::Transform* parent = shadowNode->parent() ? shadowNode->parent() : transform();
    engine::RaycastHit hit;
    // Starting 1 above the parent with a length of 2, the ray reaches ground down to 1 below it.
    // If there is none, the shadow stays as it was.
    const engine::Vector3 top = parent->position() + engine::Vector3(0, 1, 0);
    if (!engine::Physics::Raycast(top, engine::Vector3(0, -1, 0), hit, 2, terrainMask))
        return;
    shadowNode->SetPosition(hit.point + engine::Vector3(0, shadowCorrectHeight, 0));
    const engine::Quaternion ground =
        engine::Quaternion::FromToRotation(engine::Vector3(0, 1, 0), hit.normal);
    // The heading is applied first and the tilt to the ground second, so the shadow lies flat on a
    // slope while facing as its parent does. In the other order the turn about the world's upright
    // would swing it off the slope.
    shadowNode->SetRotation(ground * engine::Quaternion::Euler(0, parent->eulerAngles().y, 0));
}

void BonusItem::SetVisible(bool visible) {
    const int layer =
        visible ? engine::LayerMask::NameToLayer("Bonus") : BattleRegistry::ParallelWorldLayer();
    // A negative layer number leaves the objects on their present layer; the effects, shadow and
    // renderers below are switched all the same.
    if (layer >= 0)
        MiscTools::ChangeLayersRecursively(*transform(), engine::LayerMask::LayerToName(layer));
    if (engine::GameObject* shown = effect.get())
        shown->SetActive(visible);
    for (const engine::Ref<engine::GameObject>& entry : effects)
        if (engine::GameObject* shown = entry.get())
            shown->SetActive(visible);
    if (engine::Transform* shadowNode = shadow.get())
        shadowNode->gameObject()->SetActive(visible && engine::QualitySettings::GetQualityLevel() == 0);
    // The list was gathered at spawn, so a renderer destroyed since then is skipped.
    for (const engine::Ref<engine::Renderer>& renderer : renderers)
        if (engine::Renderer* live = renderer.get())
            live->SetEnabled(visible);
}

void BonusItem::Update() {
    // Scaling by the frame time keeps the spin independent of the frame rate: a rotationSpeed of
    // 90 over a 0.02 second frame turns it by 1.8.
    transform()->Rotate(engine::Vector3(0, rotationSpeed * engine::Time::deltaTime(), 0));
}

void BonusItem::OnTriggerEnter(engine::Collider* other) {
    // Only a shown pick-up can be touched.
    if (other == nullptr || !initialised || gameObject()->layer() != engine::LayerMask::NameToLayer("Bonus"))
        return;
    const int layer = other->gameObject()->layer();
    if (layer == BattleRegistry::ParallelWorldLayer())
        return;
    // The master hears every ship, bots too; any other client only its own player's.
    if (!IsMaster() && layer != BattleRegistry::PlayerLayer())
        return;
    // The collider may sit on a child of the vehicle, so the controller is looked up through the
    // parents.
    VehicleController* vehicle = other->GetComponentInParent<VehicleController>();
    if (vehicle == nullptr || !vehicle->IsAvailable() || vehicle->IsExploded())
        return;
    // The effect is applied at the touch itself, before the claim below is sent, and does not wait
    // for its outcome.
    if (!isTaken && tankEffect.Type() != VehicleEffect::ParameterType::None)
        vehicle->ApplyEffect(tankEffect);
    // The claim names the pick-up first and the taker second. Nothing here marks the item as
    // taken; that is left to whoever calls SetIsTaken.
    EventInfo_II claim(Id(), vehicle->PlayerId());
    Dispatcher::Send<EventId::TryingTakeItem>(claim, Dispatcher::EventTargetType::ToAll);
}

bool BonusItem::DestroyOverRoom() {
    engine::rooms::NetworkView* view = photonView.get();
    // False means nothing was started; true means the removal is under way, by the call or
    // locally.
    if (!IsMaster() || view == nullptr)
        return false;
    // The call goes to all, this client included, so the handler set in Awake destroys the
    // master's own copy. The direct Destroy serves only when the call could not be sent.
    if (!view->RPC(DESTROY_METHOD, engine::rooms::RpcTarget::All, {}))
        engine::Object::Destroy(gameObject());
    return true;
}

void BonusItem::OnDestroy() {
    // An item destroyed before its spawn callback has locked and registered nothing, so there is
    // nothing to undo.
    if (!initialised)
        return;
    // This must be the number that was locked at spawn, so info.pointIndex may not change in
    // between.
    if (isMapBonus)
        BonusPoints::UnlockPoint(info.pointIndex);
    BonusDispatcher::UnRegisterBonusItem(this);
    // Points and the dispatcher's list are kept by each client for itself and were released above.
    // The room's count and the BonusDestroyed event are the master's alone.
    if (!IsMaster())
        return;
    if (isMapBonus)
        LowerMapBonusCount();
    // The first number here is the bonus type and the second the item's id, unlike the claim,
    // which starts with the id.
    EventInfo_II destroyed(static_cast<std::int32_t>(bonusType), Id());
    Dispatcher::Send<EventId::BonusDestroyed>(destroyed);
}

// Only the configured values are listed. State gained while running, such as info, isTaken,
// initialised and isMapBonus, is left out and set by the methods above.
void BonusItem::Fields(engine::FieldVisitor& f) {
    f("bonusType", bonusType);
    f("syncByMaster", syncByMaster);
    f("rotationSpeed", rotationSpeed);
    f("levitationHeight", levitationHeight);
    f("shadow", shadow);
    f("effect", effect);
    f("effects", effects);
    f("shadowCorrectHeight", shadowCorrectHeight);
    f("terrainMask", terrainMask);
    f("tankEffectType", tankEffectType);
    f("tankEffectModifier", tankEffectModifier);
    f("tankEffectValue", tankEffectValue);
    f("tankEffectDuration", tankEffectDuration);
    f("tankEffectIcon", tankEffectIcon);
}

}  // namespace BonusItem
