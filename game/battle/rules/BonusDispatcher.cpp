/*
 * Places the bonuses of a battle, builds their objects and settles who gets them. The room's
 * master decides what a kill drops and refills the map points on a timer; it raises a cached room
 * event for each bonus, and BonusSpawn builds the object from the values that event carries. A
 * ship's touch comes back as a claim, which each client checks against its own copy of the ship
 * before it marks the bonus taken. The master then drops the cached event and destroys the
 * pick-up. The count and the next refill time lie in the room's properties, so a new master
 * carries on where the last one stopped.
 */
#include "game/battle/rules/BonusDispatcher.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleRoom.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/rules/BonusPoints.h"
#include "game/battle/rules/GoldRush.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/math/Random.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(BonusDispatcher, "BonusDispatcher");

struct BonusDispatcher::State {
    // The silver amounts' own generator, seeded from the game's so that a battle repeats.
    std::optional<core::Random> random;
};

using BonusItem::BonusType;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
namespace PropertyKey = Halvo::Constants::PhotonPropertyKey;

namespace {

constexpr core::InstanceSlot<BonusDispatcher> instance{};
BonusDispatcher::State& state() {
    return engine::Live<BonusDispatcher::State>();
}

constexpr int EVENT_PRIORITY = 3;

// The seed is drawn on the first use and takes one number from the game's generator, so moving
// that first use changes what later draws from it give.
core::Random& Generator() {
    if (!state().random)
        state().random.emplace(static_cast<std::uint32_t>(MiscTools::random->Next(0, 0x7fffffff)));
    return *state().random;
}

bool IsMaster() {
    return BattleRegistry::IsMasterClient();
}

// Without a battle host the options count as not received, which keeps CheckRoomBonuses waiting.
bool OptionsReceived() {
    const BattleHost* battle = BattleRegistry::Host();
    return battle != nullptr && battle->BattleOptionsReceived();
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// Zero stands for no connection. It lies before a stored refresh time, so the refill loop waits
// rather than fills.
double RoomTime() {
    const engine::rooms::RoomClient* client = Client();
    return client && client->IsConnected() ? client->ServiceTime() : 0;
}

// Null covers both a missing room and a missing key; callers then fall back on zero or on their
// own value.
const Value* RoomProperty(std::string_view key) {
    const engine::rooms::RoomClient* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    return room ? room->CustomProperties().Find(std::string(key)) : nullptr;
}

// The change holds just the one key, so the room's other properties are left alone. Outside a room
// the call does nothing.
void SetRoomProperty(std::string_view key, Value value) {
    engine::rooms::RoomClient* client = Client();
    if (client == nullptr || !client->InRoom())
        return;
    StringTable change;
    change.Set(std::string(key), std::move(value));
    client->SetRoomProperties(change);
}

// An entry whose vehicle reference is empty also gives null, so callers need a single test.
VehicleController* Registered(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr || !vehicles->contains(playerId))
        return nullptr;
    return vehicles->at(playerId).get();
}

using BattleRoom::LocalActor;

int MasterActor() {
    const engine::rooms::RoomClient* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    return room ? room->MasterClientId() : 0;
}

// The room's new object id; offline any free one will do.
int NewRoomViewId() {
    // Zero means no id could be had, and RaiseSpawn then places nothing.
    engine::rooms::RoomViews* views = engine::rooms::RoomViews::Current();
    return views ? views->AllocateRoomViewId() : 0;
}

void Raise(const Value& content, engine::rooms::EventCaching caching) {
    engine::rooms::RoomClient* client = Client();
    // Without a room the event goes straight to the local handlers with sender 0, so an offline
    // battle takes the same path. A removal must not go that way: it carries the content of the
    // spawn, and there is no cache to remove it from.
    if (client == nullptr || client->OfflineMode() || !client->InRoom()) {
        if (caching != engine::rooms::EventCaching::RemoveFromRoomCache)
            RoomEvents::CallEvent(BonusDispatcher::BONUS_EVENT, content, 0);
        return;
    }
    // The sender is among the receivers, so the master builds its pick-up from the event like the
    // other clients.
    client->RaiseEvent(BonusDispatcher::BONUS_EVENT, content,
                       {engine::rooms::ReceiverGroup::All, {}, caching});
}

// How close a claimed taker must be: the pick-up's and the ship's reach, and the lag of a streamed copy.
float TakeReach(const BonusItem::BonusItem& item, const VehicleController& taker) {
    // The ship's own reach is the least, which covers a pick-up without colliders. Otherwise the
    // largest collider decides: a ship extent of 5 and a collider extent of 2 give 7 plus the
    // margin.
    float reach = taker.boundsBody.extents().magnitude() + BonusDispatcher::TAKE_REACH_MARGIN;
    for (const engine::Collider* collider :
         item.gameObject()->GetComponentsInChildren<engine::Collider>(true))
        reach =
            std::max(reach, collider->bounds().extents().magnitude() +
                                taker.boundsBody.extents().magnitude() + BonusDispatcher::TAKE_REACH_MARGIN);
    return reach;
}
}  // namespace

BonusDispatcher* BonusDispatcher::Instance() {
    return instance;
}

// Without a battle server the options are the default-built ones. The answer is a copy, so a
// caller that waits has to ask again to see a change.
Http::BonusDispatcher BonusDispatcher::Options() {
    if (const Http::BattleServer* reporter = Http::Manager::BattleServer())
        return reporter->options.bonusDispatcher;
    return {};
}

void BonusDispatcher::RegisterBonusItem(BonusItem::BonusItem* item) {
    BonusDispatcher* dispatcher = instance;
    if (dispatcher == nullptr || item == nullptr)
        return;
    // A pick-up that registers twice is kept once, or the count of bonuses would be too high.
    auto same = [item](const engine::Ref<BonusItem::BonusItem>& known) { return known.get() == item; };
    if (std::none_of(dispatcher->bonusItems.begin(), dispatcher->bonusItems.end(), same))
        dispatcher->bonusItems.emplace_back(item);
}

void BonusDispatcher::UnRegisterBonusItem(BonusItem::BonusItem* item) {
    BonusDispatcher* dispatcher = instance;
    if (dispatcher == nullptr)
        return;
    // References whose object is already gone are dropped along with the one asked for.
    std::erase_if(dispatcher->bonusItems, [item](const engine::Ref<BonusItem::BonusItem>& known) {
        return !known || known.get() == item;
    });
}

BonusItem::BonusItem* BonusDispatcher::FindBonusItem(int viewId) const {
    for (const engine::Ref<BonusItem::BonusItem>& item : bonusItems)
        if (BonusItem::BonusItem* live = item.get(); live && live->Id() == viewId)
            return live;
    return nullptr;
}

void BonusDispatcher::Start() {
    // A dispatcher that starts while another holds the slot is to take its place, with the message
    // given here.
    instance.Take(this, core::SecondInstance::Replaces,
                  "There are more than one BonusDispatcher on the scene");
    bonusItems.reserve(10);
    Subscribe(true);
}

void BonusDispatcher::OnDestroy() {
    // The handlers are bound to this object, so they must go before it does.
    Subscribe(false);
    instance.Release(this);
}

// The flag makes a repeated call harmless: a second subscription would run each handler twice. An
// event added to the first branch needs its counterpart in the second.
void BonusDispatcher::Subscribe(bool on) {
    if (on == subscribed)
        return;
    subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::TankKilled, &BonusDispatcher::OnTankKilled>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::HelicopterKilled, &BonusDispatcher::OnHelicopterKilled>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TryingTakeItem, &BonusDispatcher::OnTryingTakeItem>(this,
                                                                                           EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::NowImMaster, &BonusDispatcher::OnNowImMaster>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &BonusDispatcher::OnDisconnection>(this,
                                                                                              EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TroubleDisconnect, &BonusDispatcher::OnDisconnection>(this,
                                                                                             EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::TankKilled, &BonusDispatcher::OnTankKilled>(this);
        Dispatcher::Unsubscribe<EventId::HelicopterKilled, &BonusDispatcher::OnHelicopterKilled>(this);
        Dispatcher::Unsubscribe<EventId::TryingTakeItem, &BonusDispatcher::OnTryingTakeItem>(this);
        Dispatcher::Unsubscribe<EventId::NowImMaster, &BonusDispatcher::OnNowImMaster>(this);
        Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &BonusDispatcher::OnDisconnection>(this);
        Dispatcher::Unsubscribe<EventId::TroubleDisconnect, &BonusDispatcher::OnDisconnection>(this);
    }
}

void BonusDispatcher::OnTankKilled(EventInfo_III& info) {
    // The helicopter titles reward the shooting down, not the crash's end.
    if (!IsMaster() || info.int1 == info.int2 || GameData::IsGame(Game::HoverLance | Game::RotorQuarrel))
        return;
    // The battle controller tells of a forged kill.
    VehicleController* victim = VehicleController::AcceptedKillVictim(info, Dispatcher::Sender(), false);
    // int1 is the victim and int2 the killer. A killer that is no longer registered leaves the
    // kill without a bonus.
    VehicleController* attacker = Registered(info.int2);
    if (victim != nullptr && attacker != nullptr)
        GenerateKillBonus(victim, attacker);
}

void BonusDispatcher::OnHelicopterKilled(EventInfo_IIV& info) {
    if (!IsMaster())
        return;
    // The sender must be allowed to tell of this victim's death, and the vector must be finite
    // because it becomes the place of the drop.
    VehicleController* victim = Registered(info.int1);
    VehicleController* attacker = Registered(info.int2);
    if (victim == nullptr || attacker == nullptr || !victim->MayTellItsDeath(Dispatcher::Sender()) ||
        !BattleValues::IsFinite(info.vector))
        return;
    GenerateKillBonus(victim, attacker, info.vector);
}

// The higher the attacker's level, the rarer the gold: the weight falls by the square of the
// level. With a chance of 100 and a minimum of 10, level 5 gives 75, and level 10 gives 0, which
// is raised to 10.
int BonusDispatcher::GoldChance(int attackerLevel) {
    const GameDataOptions::BonusChances& chances = GameDataOptions::BonusChancesData();
    // Computed in 64 bits so that the square of a large level cannot overflow.
    const std::int64_t weight =
        std::int64_t{chances.goldChance} - std::int64_t{attackerLevel} * attackerLevel;
    // std::clamp needs its lower bound not above the upper one, hence the smaller of the two
    // chances as the lower bound.
    return static_cast<int>(std::clamp<std::int64_t>(
        weight, std::min(chances.goldChanceMin, chances.goldChance), chances.goldChance));
}

void BonusDispatcher::GenerateKillBonus(VehicleController* victim, VehicleController* attacker,
                                        engine::Vector3 position) {
    if (!IsMaster())
        return;
    if (victim == nullptr) {
        engine::Debug::LogError("GenerateKillBonus(): no victim specified!");
        return;
    }
    const auto place = [victim, position](const std::string& name, int amount) {
        // A zero vector means that no place was given: the bonus then appears at the victim, half
        // a unit up.
        const engine::Vector3 at = position == engine::Vector3()
                                       ? victim->transform()->position() + engine::Vector3(0, 0.5F, 0)
                                       : position;
        BonusItem::BonusInfo info;
        info.amount = amount;
        info.appearanceTime = RoomTime();
        // The victim is the owner, by which RecalcBonusValueForItem later finds out whether the
        // taker is its clanmate.
        info.ownerId = victim->PlayerId();
        RaiseSpawn(name, at, false, info);
    };
    // The leader's vehicle drops the whole pot, whoever sank it.
    if (GoldRush::Leader() != 0 && GoldRush::Leader() == victim->PlayerId()) {
        // The pot is read before the leader is cleared. The leader is cleared both here and in the
        // room's properties, so that the next death of the same player does not drop the pot
        // again.
        const int pot = GoldRush::TotalStake();
        GoldRush::SetLeader(0);
        SetRoomProperty("goldLeader", Value(std::int32_t{0}));
        place("Bonus_GoldRush", pot);
        return;
    }
    // Comes after the pot, which needs no attacker; the ordinary bonuses need the data of both
    // vehicles.
    if (attacker == nullptr || !victim->data || !attacker->data)
        return;
    const GameDataOptions::BonusChances& chances = GameDataOptions::BonusChancesData();
    // The order of the weights is the order of the cases below: gold, silver, experience. A
    // negative chance counts as zero.
    const std::array<int, 3> weights{GoldChance(attacker->data->playerLevel),
                                     std::max(0, chances.silverChance),
                                     std::max(0, chances.experienceChance)};
    int amount = 0;
    std::string name;
    switch (MiscTools::GetRandomIndex(weights)) {
        case 0:
            amount = GoldBonusAmount(*victim, 0);
            name = "Bonus_Gold";
            break;
        case 1:
            // The difference is positive when the victim's group is the higher one; a vehicle
            // without a group counts as group 0.
            amount = SilverBonusAmount(
                *victim, victim->VehicleGroup().value_or(0) - attacker->VehicleGroup().value_or(0));
            name = "Bonus_Silver";
            break;
        default:
            amount = ExperienceBonusAmount(*victim, *attacker, false);
            // Experience that comes to nothing drops no bonus, and no other kind is drawn in its
            // place.
            if (amount < 1)
                return;
            name = "Bonus_Experience";
            break;
    }
    place(name, amount);
}

int BonusDispatcher::SilverBonusAmount(const VehicleController& victim, int tankGroupDelta) {
    const auto& amounts = GameDataOptions::BonusAmountsData();
    const float minC = amounts ? amounts->minRandomCoefficient : 1.0F;
    const float maxC = amounts ? amounts->maxRandomCoefficient : 1.0F;
    // Scales the drawn number from its unit range to the range from minC to maxC. Without the
    // amounts table both are 1, so the coefficient is 1, though a number is still drawn.
    const auto c = static_cast<float>(Generator().NextDouble() * (maxC - minC) + minC);
    const float d =
        amounts ? amounts->GetDividerValue(tankGroupDelta, BonusType::Silver, victim.IsBot(), false) : 1.0F;
    // The amount follows the victim's full armor: 1000 armor with a coefficient of 1 and a divider
    // of 10 gives 100. A divider of zero counts as 1.
    const int raw =
        engine::Mathf::RoundToInt(c * static_cast<float>(victim.MaxArmor()) / (d != 0 ? d : 1.0F));
    // Rounded to a step of 20 first and then raised to the minimum, so a small victim still pays
    // something.
    return std::max(MiscTools::Round(raw, 20, false), MIN_SILVER_AMOUNT);
}

int BonusDispatcher::ExperienceBonusAmount(const VehicleController& victim, const VehicleController& attacker,
                                           bool instant) {
    // A vehicle that destroyed itself earns nothing.
    if (&victim == &attacker)
        return 0;
    const auto& amounts = GameDataOptions::BonusAmountsData();
    const int delta = victim.VehicleGroup().value_or(0) - attacker.VehicleGroup().value_or(0);
    const float d =
        amounts ? amounts->GetDividerValue(delta, BonusType::Experience, victim.IsBot(), instant) : 1.0F;
    // With 1000 armor and a divider of 8 this is 125, already on the step of 5.
    int v = MiscTools::Round(
        engine::Mathf::RoundToInt(static_cast<float>(victim.MaxArmor()) / (d != 0 ? d : 1.0F)), 5, false);
    // Only the instant experience is scaled for clanmates here. A dropped bonus may be taken by
    // someone other than the attacker, so its scaling waits for RecalcBonusValueForItem.
    if (instant && VehicleController::AreClanmates(&victim, &attacker))
        v = static_cast<int>(GameDataOptions::ClanmateScoreBonusRatio * static_cast<float>(v));
    return v;
}

Value BonusDispatcher::SpawnContent(int photonViewId, const std::string& prefabName, engine::Vector3 position,
                                    bool isMapBonus, const BonusItem::BonusInfo& info) {
    // The same content serves twice: to spawn the bonus and, kept on the pick-up, to name the
    // cached event for removal. A change to a key or to the order of the array has to be matched
    // where the event is read.
    StringTable content;
    content.Set("bonusPhotonId", Value(std::int32_t{photonViewId}));
    content.Set("data", Value(Array{Value(prefabName), BattleValues::FromVector3(position), Value(isMapBonus),
                                    Value::Custom(BonusItem::BonusInfo::TYPE_CODE, info)}));
    return Value(std::move(content));
}

void BonusDispatcher::RaiseSpawn(const std::string& prefabName, engine::Vector3 position, bool isMapBonus,
                                 const BonusItem::BonusInfo& info) {
    // The id is settled before the event goes out, so that all clients give their copies the same
    // one and a claim can name the pick-up by it.
    const int viewId = NewRoomViewId();
    if (viewId == 0)
        return;
    engine::Debug::Log(core::Format("[BonusDispatcher] {0} placed at ({1:F0}, {2:F0}) as view {3}",
                                    prefabName, position.x, position.z, viewId));
    // This title's templates carry no prefix of their own.
    Raise(SpawnContent(viewId, prefabName, position, isMapBonus, info),
          engine::rooms::EventCaching::AddToRoomCacheGlobal);
}

void BonusDispatcher::BonusSpawn(const std::string& prefabName, engine::Vector3 position, int photonViewId,
                                 bool isMapBonus, const BonusItem::BonusInfo& info) {
    StartCoroutine(BonusSpawnRoutine(prefabName, position, photonViewId, isMapBonus, info));
}

// The name and the info are taken by value because the routine lives on across its waits, when the
// caller's arguments may be gone.
engine::Routine BonusDispatcher::BonusSpawnRoutine(std::string prefabName, engine::Vector3 position,
                                                   int photonViewId, bool isMapBonus,
                                                   BonusItem::BonusInfo info) {
    auto operation = BattleRegistry::LoadBattleTemplateAsync(prefabName);
    if (!operation)
        co_return;
    co_yield operation->Wait();
    const engine::Template* bonusTemplate = operation->GetAsset<engine::Template>();
    if (bonusTemplate == nullptr) {
        engine::Debug::LogError(core::Format("[BonusDispatcher] No bonus template '{0}'.", prefabName));
        co_return;
    }
    engine::GameObject* object = engine::Instantiate(bonusTemplate, position, engine::Quaternion::identity());
    auto* view = object ? object->GetComponent<engine::rooms::NetworkView>() : nullptr;
    auto* item = object ? object->GetComponent<BonusItem::BonusItem>() : nullptr;
    // A template without either component cannot be claimed by id, so the half-made object is
    // destroyed again.
    if (view == nullptr || item == nullptr) {
        engine::Debug::LogError(
            core::Format("[BonusDispatcher] The bonus '{0}' has no network view or pick-up.", prefabName));
        if (object != nullptr)
            engine::Object::Destroy(object);
        co_return;
    }
    // The raw pointers must not be used after the next wait, since the pick-up can be destroyed
    // meanwhile; this reference shows whether it still exists.
    engine::Ref<BonusItem::BonusItem> alive(item);
    // The ids and the instantiation data are set before the wait, so they are in place when
    // OnNetworkInstantiate is called below.
    view->SetViewID(photonViewId);
    view->SetInstantiationId(photonViewId);
    view->SetRuntimeInstantiated(true);
    view->SetInstantiationData(InstantiationDataBonus::Create(info)->GetObjectArray());
    // What a pick-up is comes from its template; the event's flag only names the cached event.
    item->spawnContent = SpawnContent(photonViewId, prefabName, position, isMapBonus, info);
    // The wait also ends when the pick-up is gone, or the routine would wait for it without end.
    co_yield engine::WaitUntil([alive] { return !alive || alive->GetPhotonView()->HasAwoken(); });
    if (!alive)
        co_return;
    // Called by hand, because the object was made with a plain Instantiate and not through the
    // network views.
    alive->OnNetworkInstantiate({0, 0, alive->GetPhotonView()});
    engine::Debug::Log(core::Format("[BonusDispatcher] Spawned {0} ({1}, amount {2})",
                                    alive->gameObject()->name(), prefabName, info.amount));
}

void BonusDispatcher::SetChances() {
    const Http::BonusDispatcher options = Options();
    // Each chance belongs to the name at the same index in mapBonusNames, so the two lists must be
    // changed together.
    mapBonusChances = {options.healthBonusChance, options.fuelBonusChance,    options.attackBonusChance,
                       options.reloadBonusChance, options.speedupBonusChance, options.landmineBonusChance,
                       options.missileBonusChance};
    // A negative option becomes zero weight, so it cannot upset the weighted draw.
    for (int& chance : mapBonusChances)
        chance = std::max(0, chance);
    // The calls in this code look at this flag first, so the options are read once and later
    // changes to them do not alter the weights.
    chancesSet = true;
}

void BonusDispatcher::GenerateMapBonuses(int count) {
    if (count < 1 || !IsMaster())
        return;
    if (!chancesSet)
        SetChances();
    const std::vector<std::string> names(mapBonusNames.begin(), mapBonusNames.end());
    const std::vector<std::string> drawn = MiscTools::GetRandomFromSeveral(mapBonusChances, names, count);
    int placed = 0;
    for (const std::string& name : drawn) {
        // Stays -1 when no free point is found.
        int point = -1;
        const engine::Vector3 position = ProfileInfo::IsBattleTutorial()
                                             ? BonusPoints::GetNearestFrontPoint(point)
                                             : BonusPoints::GetRandomPoint(point);
        // Once the points have run out, the remaining names would fare no better, so the loop
        // ends.
        if (point < 0)
            break;
        // Locked at once, before the event comes back, or the next turn of this loop could draw
        // the same point.
        BonusPoints::LockPoint(point);
        BonusItem::BonusInfo info;
        // Only the missile carries an amount here; the other map bonuses go out with 0.
        info.amount = name == "Bonus_Missile" ? 1 : 0;
        info.pointIndex = point;
        info.appearanceTime = RoomTime();
        RaiseSpawn(name, position, true, info);
        ++placed;
    }
    // Only what was placed counts, or a full map would keep "bc" above what lies on it.
    const Value* current = RoomProperty(PropertyKey::MAP_BONUS_COUNT);
    SetRoomProperty(PropertyKey::MAP_BONUS_COUNT,
                    Value(std::int32_t{(current ? current->AsInt() : 0) + placed}));
}

// Bonuses need enough vehicles and at least two sides by clan. Vehicles of clans A and A give
// false, A and B give true.
bool BonusDispatcher::CheckPlayersAmount() const {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr ||
        static_cast<int>(vehicles->size()) < GameDataOptions::BonusChancesData().minPlayersForSpawn)
        return false;
    std::optional<std::string> firstClan;
    for (const auto& [id, vehicle] : *vehicles) {
        const VehicleController* live = vehicle.get();
        const std::string clan = live && live->data ? live->data->clanName : std::string();
        // A vehicle without a clan, or one that is gone, settles the answer: the battle is then
        // not one clan among itself.
        if (clan.empty())
            return true;
        if (!firstClan)
            firstClan = clan;
        else if (*firstClan != clan)
            return true;
    }
    return false;
}

// The master's refill loop, begun by OnNowImMaster; it holds the room to the wanted number of map
// bonuses.
engine::Routine BonusDispatcher::CheckRoomBonuses(bool iAmCreator) {
    // The counts and intervals come from the options, so the loop waits for them. The tutorial
    // does not wait, and a client that stops being master leaves the wait.
    while (!OptionsReceived() && IsMaster() && !ProfileInfo::IsBattleTutorial())
        co_yield engine::WaitForNextFrame();
    if (!chancesSet)
        SetChances();
    double nextRefresh = RoomTime();
    if (iAmCreator) {
        // The creator starts the clock of the room. A later master takes over the stored time
        // instead, so a change of master does not bring an early refill.
        SetRoomProperty(PropertyKey::NEXT_BONUS_REFRESH_TIME, Value(nextRefresh));
    } else if (const Value* stored = RoomProperty(PropertyKey::NEXT_BONUS_REFRESH_TIME);
               stored && stored->IsDouble()) {
        nextRefresh = stored->AsDouble();
    }
    while (IsMaster()) {
        while (RoomTime() < nextRefresh)
            co_yield engine::WaitForSeconds(1);
        const engine::rooms::RoomClient* client = Client();
        // Checked after the wait, during which the room may have been left.
        if (client == nullptr || !client->InRoom())
            co_return;
        if (CheckPlayersAmount() || ProfileInfo::IsBattleTutorial()) {
            if (ProfileInfo::IsBattleTutorial())
                co_yield engine::WaitForSeconds(5);
            const Http::BonusDispatcher options = Options();
            const Value* count = RoomProperty(PropertyKey::MAP_BONUS_COUNT);
            // Only the shortfall is placed: with 6 wanted, if the limit allows it, and 4 in the
            // count, it is 2. The limit is applied before the count is taken off.
            const int wanted =
                std::clamp(options.bonusesInRoom, 0, MAX_BONUSES_IN_ROOM) - (count ? count->AsInt() : 0);
            if (wanted > 0)
                GenerateMapBonuses(wanted);
        }
        // Counted from the last due time and not from now, so the rhythm does not drift: 100 with
        // an interval of 30 gives 130, even if the turn ran late. The minimum keeps a zero
        // interval from refilling without a pause.
        nextRefresh += std::max<double>(Options().bonusRefreshInterval, MIN_BONUS_REFRESH_INTERVAL);
        SetRoomProperty(PropertyKey::NEXT_BONUS_REFRESH_TIME, Value(nextRefresh));
        // Gives the room's clock and properties time to move on, and makes sure that each turn of
        // the loop yields.
        co_yield engine::WaitForSeconds(1);
    }
}

void BonusDispatcher::CleanRoom() {
    // Works on a copy, because destroying a pick-up can take it off the list while the loop runs.
    const std::vector<engine::Ref<BonusItem::BonusItem>> items = bonusItems;
    // A client that is not the master marks a pick-up as taken but leaves its destruction to the
    // master. If the master leaves in between, the new one finishes the work here.
    for (const engine::Ref<BonusItem::BonusItem>& item : items)
        if (BonusItem::BonusItem* live = item.get(); live && live->IsTaken())
            live->DestroyOverRoom();
}

void BonusDispatcher::RecalcBonusValueForItem(BonusItem::BonusItem& item, int takerId) const {
    const VehicleController* owner = Registered(item.info.ownerId);
    const VehicleController* taker = Registered(takerId);
    // Only a bonus dropped by a clanmate is scaled. If either vehicle is no longer registered, the
    // amount stays as it is.
    if (owner == nullptr || taker == nullptr || !VehicleController::AreClanmates(owner, taker))
        return;
    // Changes the amount in place, so it must run once for each pick-up; the taken mark in
    // OnTryingTakeItem sees to that. With a ratio of 0.5, 200 silver becomes 100. Other kinds keep
    // their amount.
    if (item.bonusType == BonusType::Silver)
        item.info.amount = MiscTools::Round(static_cast<int>(GameDataOptions::ClanmateSilverBonusRatio *
                                                             static_cast<float>(item.info.amount)),
                                            20, true);
    else if (item.bonusType == BonusType::Experience)
        item.info.amount = MiscTools::Round(
            static_cast<int>(GameDataOptions::ClanmateScoreBonusRatio * static_cast<float>(item.info.amount)),
            5, true);
}

void BonusDispatcher::OnTryingTakeItem(EventInfo_II& info) {
    BonusItem::BonusItem* item = FindBonusItem(info.int1);
    // The first accepted claim wins; later claims of the same pick-up end here. int1 is the view
    // id of the bonus and int2 the player id of the taker.
    if (item == nullptr || item->IsTaken())
        return;
    VehicleController* taker = Registered(info.int2);
    const int sender = Dispatcher::Sender();
    // A claim speaks for its taker only from the client that runs it, and only with the taker at the pick-up.
    const bool runsTaker =
        taker != nullptr && (sender == 0 || sender == LocalActor() || sender == taker->OwnerId());
    // The master hears every ship touch its pick-ups; its word for a ship it does not run counts only there.
    if (!runsTaker && taker != nullptr && sender == MasterActor())
        return;
    if (!runsTaker) {
        engine::Debug::LogWarning(
            core::Format("[BonusDispatcher] Dropped a claim of bonus {0} for vehicle {1} from actor {2}, who "
                         "does not run it.",
                         info.int1, info.int2, sender));
        return;
    }
    // Measured on this client's own copies of the ship and the pick-up, so a claim needs more than
    // the sender's word.
    const float distance = (taker->transform()->position() - item->transform()->position()).magnitude();
    if (distance > TakeReach(*item, *taker)) {
        engine::Debug::LogWarning(core::Format(
            "[BonusDispatcher] Dropped a claim of bonus {0} for vehicle {1}, {2:F0} m away from it.",
            info.int1, info.int2, distance));
        return;
    }
    // Marked before an event goes out, so a claim raised by one of the handlers below finds the
    // pick-up taken.
    item->SetIsTaken(true);
    if (IsMaster()) {
        const bool mine = info.int2 == BattleRegistry::MyPlayerId();
        // The master pays its own ship, the bots, and the kinds it has to settle for everyone. For
        // another player's ordinary pick-up it pays nothing, as that player's client does so
        // itself at the end of this method.
        if (mine || taker->IsBot() || item->syncByMaster) {
            RecalcBonusValueForItem(*item, info.int2);
            EventInfo_IIII taken(static_cast<std::int32_t>(item->bonusType), item->info.amount, info.int2,
                                 item->info.ownerId);
            // The master's own ship and the bots are paid on this client; another player's ship is
            // paid on the client that owns it.
            if (mine || taker->IsBot())
                Dispatcher::Send<EventId::ItemTaken>(taken);
            else
                Dispatcher::Send<EventId::ItemTaken>(taken, Dispatcher::EventTargetType::ToSpecific,
                                                     taker->OwnerId());
        }
        // Takes the spawn out of the room's cache, or a player who joins later would be given a
        // bonus that is already gone. The pick-up still holds the content here, so this comes
        // before its destruction.
        Raise(item->spawnContent, engine::rooms::EventCaching::RemoveFromRoomCache);
        item->DestroyOverRoom();
        return;
    }
    // For these kinds the master's ItemTaken is the one that pays; sending it here as well would
    // pay twice.
    if (item->syncByMaster)
        return;
    // Outside the master the amount is worked out on this client's copy and told to this client
    // alone.
    RecalcBonusValueForItem(*item, info.int2);
    EventInfo_IIII taken(static_cast<std::int32_t>(item->bonusType), item->info.amount, info.int2,
                         item->info.ownerId);
    Dispatcher::Send<EventId::ItemTaken>(taken);
}

void BonusDispatcher::OnNowImMaster(EventInfo_B& info) {
    engine::Debug::Log("I'm MASTER!");
    // Leftovers of the last master are cleared before the refill begins.
    CleanRoom();
    // The old loop is stopped first, or two loops would fill the map side by side. The flag tells
    // whether this client created the room and so starts its clock.
    if (refill)
        StopCoroutine(refill);
    refill = StartCoroutine(CheckRoomBonuses(info.bool1));
}

void BonusDispatcher::OnDisconnection(EventInfo_SimpleEvent&) {
    // Ends the refill as well as spawns still waiting for their template. The refill starts again
    // with the next NowImMaster.
    StopAllCoroutines();
}
