/*
 * Keeps an arrow for each opposing vehicle that joins and decides which of them show. Join events
 * fill `pointers` (by player id) and `enemies` (in joining order) together, and Remove empties
 * both together, so the two must stay in step. SelectEnemies ranks the available enemies by
 * distance, asks InView about each and passes the answers to Choose, whose result sets visibility
 * and alpha. Each EnemyPointer then moves and turns itself in its own Update, reading the ellipse
 * size from the shared State that Awake fills.
 */
#include "game/hud/markers/EnemyPointers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/HudPeers.h"
#include "game/hud/markers/MarkMap.h"

ENGINE_REGISTER_COMPONENT(EnemyPointers, "EnemyPointers");
ENGINE_REGISTER_COMPONENT(EnemyPointer, "EnemyPointer");

// Shared rather than held per object, so an arrow can read the size without knowing its owner. The
// latest SetFieldSize applies to all arrows.
struct EnemyPointers::State {
    engine::Vector2 fieldSize;
};

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr const char* SELECTION = "SelectEnemies";
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180;
// Below this the enemy lies on the own vehicle's forward axis and has no side to point to.
constexpr float MIN_SIDEWAYS = 1e-4F;

using hud::ShipOf;

// Takes null, and leaves an object alone that is already in the wanted state, so repeated
// selections do not switch it again.
void SetActive(EnemyPointer* pointer, bool active) {
    if (pointer && pointer->gameObject()->activeSelf() != active)
        pointer->gameObject()->SetActive(active);
}

}  // namespace

// The square is enough for ordering and spares a root. If either vehicle is gone the former value
// stays.
void EnemyPointers::EnemyInfo::RefreshDistance() {
    const VehicleController* mine = BattleController::MyVehicle();
    const EnemyPointer* arrow = pointer.get();
    const VehicleController* enemy = arrow ? arrow->Vehicle() : nullptr;
    if (mine == nullptr || enemy == nullptr)
        return;
    SqrDistance = (mine->transform()->position() - enemy->transform()->position()).sqrMagnitude();
}

engine::Vector2 EnemyPointers::FieldSize() {
    return engine::Live<State>().fieldSize;
}

void EnemyPointers::SetFieldSize(engine::Vector2 value) {
    engine::Live<State>().fieldSize = value;
}

// The limit counts places in the ranking, not arrows shown: an enemy in view still uses up one of
// the five. Alpha falls with the arrows already shown, so {true, false, false} gives none, 1.0 and
// 0.9. The faintest possible is 1 - 0.1 * 4 = 0.6.
std::vector<std::optional<float>> EnemyPointers::Choose(const std::vector<bool>& inViewNearestFirst) {
    std::vector<std::optional<float>> alphas;
    alphas.reserve(inViewNearestFirst.size());
    int shown = 0;
    for (size_t i = 0; i < inViewNearestFirst.size(); ++i) {
        if (static_cast<int>(i) < ENEMIES_IN_VIEW && !inViewNearestFirst[i]) {
            alphas.emplace_back(1 - ALPHA_RATIO * static_cast<float>(shown));
            ++shown;
        } else {
            alphas.emplace_back();
        }
    }
    return alphas;
}

EnemyPointer* EnemyPointers::GetItem(int playerId) const {
    return hud::FindMark(pointers, playerId);
}

void EnemyPointers::Awake() {
    SetFieldSize(fieldSize);
    // Half the angle, because InView measures from the view's middle: 60 degrees gives cos 30,
    // about 0.87. Without a camera the default of 0.5 stays, a half angle of 60 degrees.
    if (const engine::Camera* camera = engine::Camera::main())
        viewAngleCos = std::cos(camera->fieldOfView() / 2 * DEG_TO_RAD);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &EnemyPointers::OnMainTankAppeared>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &EnemyPointers::OnTankConnected>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankAvailabilityChanged, &EnemyPointers::OnTankAvailabilityChanged>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankLeftTheGame, &EnemyPointers::OnTankLeftTheGame>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SecondaryWeaponUsed, &EnemyPointers::OnSecondaryWeaponUsed>(this,
                                                                                              EVENT_PRIORITY);
    InvokeRepeating(SELECTION, [this] { SelectEnemies(); }, 0, SELECTION_SECONDS);
}

// Mirrors the subscriptions in Awake; an event added there needs its counterpart here.
void EnemyPointers::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &EnemyPointers::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &EnemyPointers::OnTankConnected>(this);
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged, &EnemyPointers::OnTankAvailabilityChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &EnemyPointers::OnTankLeftTheGame>(this);
    Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsed, &EnemyPointers::OnSecondaryWeaponUsed>(this);
}

// Tests a cone around the camera's forward axis, not the screen's rectangle. A cosine shrinks as
// its angle grows, so "at least" means inside the cone.
bool EnemyPointers::InView(const VehicleController& vehicle) const {
    const engine::Camera* camera = engine::Camera::main();
    // With no camera nothing counts as seen, which leaves the nearest enemies with arrows.
    if (camera == nullptr)
        return false;
    const engine::Transform* eye = camera->transform();
    const engine::Vector3 toEnemy = vehicle.transform()->position() - eye->position();
    // An enemy exactly at the eye has no direction to compare.
    if (toEnemy.sqrMagnitude() == 0)
        return true;
    return engine::Vector3::Dot(eye->forward(), toEnemy.normalized()) >= viewAngleCos;
}

void EnemyPointers::SelectEnemies() {
    if (BattleController::MyVehicle() == nullptr)
        return;
    orderedEnemies.clear();
    for (EnemyInfo& info : enemies) {
        const EnemyPointer* arrow = info.pointer.get();
        const VehicleController* enemy = arrow ? arrow->Vehicle() : nullptr;
        // Unavailable enemies take no place in the ranking, and their arrows are not touched here;
        // OnTankAvailabilityChanged hides them.
        if (enemy == nullptr || !enemy->IsAvailable())
            continue;
        info.RefreshDistance();
        // Ties go after those already placed, so that they keep the order in which the enemies joined.
        const auto place = std::upper_bound(
            orderedEnemies.begin(), orderedEnemies.end(), info.SqrDistance,
            [](float distance, const EnemyInfo* other) { return distance < other->SqrDistance; });
        // The address stays good because `enemies` is a list, whose elements do not move when
        // others are added or removed.
        orderedEnemies.insert(place, &info);
    }
    // Runs parallel to `orderedEnemies`, index by index, as does the result of Choose. The
    // vehicles can be dereferenced since the loop above admitted no entry without one.
    std::vector<bool> inView;
    for (const EnemyInfo* info : orderedEnemies)
        inView.push_back(InView(*info->pointer->Vehicle()));
    const std::vector<std::optional<float>> alphas = Choose(inView);
    for (size_t i = 0; i < orderedEnemies.size(); ++i) {
        EnemyPointer* arrow = orderedEnemies[i]->pointer.get();
        SetActive(arrow, alphas[i].has_value());
        if (alphas[i])
            arrow->SetAlpha(*alphas[i]);
    }
}

void EnemyPointers::OnTankConnected(EventInfo_I& info) {
    VehicleController* vehicle = ShipOf(info.int1);
    const engine::GameObject* prefab = pointerPrefab.get();
    // Before the own vehicle exists a team mate passes this test too; OnMainTankAppeared sorts
    // those out. A second join under the same id changes nothing.
    if (vehicle == nullptr || vehicle->IsMain() || vehicle->IsMainsFriend() || prefab == nullptr ||
        pointers.contains(info.int1))
        return;
    engine::GameObject* copy = engine::Instantiate(prefab, transform());
    copy->SetActive(true);
    EnemyPointer* arrow = copy->GetComponent<EnemyPointer>();
    if (arrow == nullptr)
        return;
    arrow->SetVehicle(vehicle);
    copy->SetActive(false);
    pointers[info.int1] = arrow;
    enemies.push_back({arrow, 0});
    // An available enemy's arrow shows at once, in view or not, until the next selection decides.
    if (BattleController::MyVehicle() != nullptr && vehicle->IsAvailable())
        copy->SetActive(true);
}

// This handler can hide but not show; bringing an arrow back is left to SelectEnemies. It asks the
// vehicle itself and does not read the event's second number.
void EnemyPointers::OnTankAvailabilityChanged(EventInfo_II& info) {
    EnemyPointer* arrow = GetItem(info.int1);
    const VehicleController* vehicle = arrow ? arrow->Vehicle() : nullptr;
    if (arrow && BattleController::MyVehicle() != nullptr && !(vehicle && vehicle->IsAvailable()))
        SetActive(arrow, false);
}

void EnemyPointers::Remove(int playerId) {
    const auto found = pointers.find(playerId);
    if (found == pointers.end())
        return;
    EnemyPointer* arrow = found->second.get();
    enemies.remove_if([arrow](const EnemyInfo& info) { return info.pointer.get() == arrow; });
    // Its entries point into `enemies`, so one would dangle after the removal above. The next
    // selection fills it again.
    orderedEnemies.clear();
    if (arrow)
        engine::Object::Destroy(arrow->gameObject());
    pointers.erase(found);
}

void EnemyPointers::OnTankLeftTheGame(EventInfo_I& info) {
    Remove(info.int1);
}

void EnemyPointers::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // Whoever joined before the own vehicle was nobody's friend then; team mates lose their arrows now.
    std::vector<int> friends;
    // Ids are gathered first because Remove erases from the map being walked. Arrows whose vehicle
    // is gone are dropped as well.
    for (const auto& [id, arrow] : pointers) {
        const VehicleController* vehicle = arrow ? arrow->Vehicle() : nullptr;
        if (vehicle == nullptr || vehicle->IsMain() || vehicle->IsMainsFriend())
            friends.push_back(id);
    }
    for (int id : friends)
        Remove(id);
    for (const auto& [id, arrow] : pointers)
        SetActive(arrow.get(), true);
}

void EnemyPointers::OnSecondaryWeaponUsed(EventInfo_IIIV& info) {
    hud::ChooseMainMark(pointers, info.int1, info.int3);
}

void EnemyPointers::Fields(engine::FieldVisitor& f) {
    f("pointerPrefab", pointerPrefab);
    f("fieldSize", fieldSize);
}

// Depth is ignored, so an enemy ahead and one behind on the same side share a place. With a field
// of {300, 200}, {30, 40, 7} becomes the direction {0.6, 0.8} and the place {180, 160}.
engine::Vector2 EnemyPointer::PlaceOnField(engine::Vector3 local, engine::Vector2 field) {
    engine::Vector2 q{local.x, local.y};
    q = q.sqrMagnitude() < MIN_SIDEWAYS * MIN_SIDEWAYS ? engine::Vector2{0, 1} : q.normalized();
    return {q.x * field.x, q.y * field.y};
}

VehicleController* EnemyPointer::Vehicle() const {
    return vehicle.get();
}

void EnemyPointer::SetVehicle(VehicleController* value) {
    vehicle = value;
}

// Records the look that SetIsMain(false) restores, so the sprite must already have its regular
// scale and colour.
void EnemyPointer::Awake() {
    sprite = gameObject()->GetComponentInChildren<engine::ui::Sprite>(true);
    if (const engine::ui::Sprite* shown = sprite.get()) {
        regularScale = shown->transform()->localScale();
        regularColor = shown->color();
    }
}

void EnemyPointer::Update() {
    const VehicleController* mine = BattleController::MyVehicle();
    const VehicleController* enemy = vehicle.get();
    if (mine == nullptr || enemy == nullptr)
        return;
    // In the own vehicle's frame, so the arrows follow its turns and not the camera's.
    const engine::Vector3 p = mine->transform()->InverseTransformPoint(enemy->transform()->position());
    const engine::Vector2 at = PlaceOnField(p, EnemyPointers::FieldSize());
    transform()->SetLocalPosition({at.x, at.y, 0});
    // The arrow's up axis points outwards along its place on the ellipse.
    const engine::Vector2 outwards = at.sqrMagnitude() > 0 ? at.normalized() : engine::Vector2{0, 1};
    // Angles count anticlockwise from up, hence the negated x: a place to the right, {1, 0}, gives
    // -90.
    const float angle = std::atan2(-outwards.x, outwards.y) / DEG_TO_RAD;
    transform()->SetLocalEulerAngles({0, 0, angle});
}

void EnemyPointer::SetIsMain(bool value) {
    isMain = value;
    engine::ui::Sprite* shown = sprite.get();
    if (shown == nullptr)
        return;
    if (value) {
        shown->SetColor(MAIN_ENEMY_COLOR);
        // Multiplies the current scale, so two calls with true in a row would give 1.25 * 1.25.
        // ChooseMainMark resets all marks before it sets one.
        shown->transform()->SetLocalScale(shown->transform()->localScale() * MAIN_ENEMY_SCALE_MULTIPLIER);
    } else {
        shown->transform()->SetLocalScale(regularScale);
        shown->SetColor(regularColor);
    }
}

void EnemyPointer::SetAlpha(float value) {
    // The selection goes on calling this for the main enemy, whose colour brings its own alpha of
    // 1.
    if (isMain)
        return;
    if (engine::ui::Sprite* shown = sprite.get())
        shown->SetAlpha(value);
}
