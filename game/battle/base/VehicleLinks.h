#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Settings.h"

class ConsumableInfo;
class VehicleController;

// What a battle vehicle's spawn and death ask of the subsystems built after it: the battle screen's
// indicator over the vehicle and its item panel, the body kit that draws its look, and the battle camera.
class VehicleLinks {
public:
    // An indicator over the vehicle (name, team colours, health bar), registered by its player id; true when
    // one was made.
    static inline core::Hook<bool(VehicleController& vehicle)> addIndicator{"VehicleLinks::addIndicator"};
    // By player id; nothing for a vehicle without an indicator.
    static inline core::Hook<void(int playerId, bool hidden)> setIndicatorHidden{
        "VehicleLinks::setIndicatorHidden"};
    static inline core::Hook<void(int playerId, int health)> redrawIndicatorHealthBar{
        "VehicleLinks::redrawIndicatorHealthBar"};
    static inline core::Hook<void(int playerId)> removeIndicator{"VehicleLinks::removeIndicator"};
    // The notice of a bonus the player's own ship took. Absent: no notice line, nothing shown.
    static inline core::Hook<void(BonusItem::BonusType type, int amount)> showBonusNotice{
        "VehicleLinks::showBonusNotice", [](BonusItem::BonusType, int) {}};

    // Gives the body kit on the vehicle's object the vehicle id whose look it draws; false when the object
    // has no body kit.
    static inline core::Hook<bool(engine::GameObject& vehicle, int vehicleId)> bodykitVehicleId{
        "VehicleLinks::bodykitVehicleId"};
    // The loading of the body kit's special objects, which the spawn waits for.
    static inline core::Hook<std::shared_ptr<Settings::MaterialsTask>(engine::GameObject& vehicle)>
        bodykitSpecialObjectsLoading{"VehicleLinks::bodykitSpecialObjectsLoading"};

    // Removes every item cell from the local player's item and effect panel (IEPanel.RemoveAllItemsCells);
    // without a panel there is nothing to remove.
    static inline core::Hook<void()> removeAllItemsCells{"VehicleLinks::removeAllItemsCells"};
    // The local player's effect cells by the effect group's UI id: added with the group's icon, timed in
    // whole seconds left, and removed. Absent: no panel, nothing shows.
    static inline core::Hook<void(int uiId, const std::string& iconName)> addEffectCell{
        "VehicleLinks::addEffectCell"};
    static inline core::Hook<void(int uiId, int seconds)> setEffectCellTimer{
        "VehicleLinks::setEffectCellTimer"};
    static inline core::Hook<void(int uiId)> removeEffectCell{"VehicleLinks::removeEffectCell"};

    // A short notice on the battle screen's top panel, by its text key ("lblReload_2"); without a panel none.
    static inline core::Hook<void(const std::string& key)> showAdditionalNotice{
        "VehicleLinks::showAdditionalNotice"};

    // The battle camera; none while the scene has no camera.
    static inline core::Hook<engine::Transform*()> battleCamera{"VehicleLinks::battleCamera"};

    // The battle camera is in its zoomed state: the player's vehicle turns slower and shows less of itself.
    static inline core::Hook<bool()> isCameraZoomed{"VehicleLinks::isCameraZoomed"};

    // Places the battle screen's static gunsight at a world point, every frame, for the vehicle kinds that
    // show one ahead of their turret. Absent: no battle screen, nothing shown.
    static inline core::Hook<void(engine::Vector3 position)> showStaticGunSight{
        "VehicleLinks::showStaticGunSight", [](engine::Vector3) {}};

    // The out-of-map warning of the battle screen's notifier, shown or hidden for the player's own flying
    // vehicle. Absent: no notifier, nothing shown.
    static inline core::Hook<void(bool shown)> outOfMapNotify{"VehicleLinks::outOfMapNotify"};
    // The battle's score table is on screen.
    static inline core::Hook<bool()> statTableOnScreen{"VehicleLinks::statTableOnScreen"};

    // The current lesson of the animal title's battle tutorial (`BattleTutorial.BattleLessons` as a number);
    // none while no such tutorial runs, which is also the answer until the tutorial connects itself.
    static constexpr int LESSON_USE_SUPER_WEAPON_BQ = 11;
    static constexpr int LESSON_MOVE_TO_MAP_ZONE_BQ = 12;
    static inline core::Hook<std::optional<int>()> battleTutorialLessonBQ{
        "VehicleLinks::battleTutorialLessonBQ", [] { return std::optional<int>{}; }};
    // The spawn point index, in its team's list, of the animal title's next tutorial bot; each answer moves the
    // tutorial on to the next point. None while no such tutorial runs.
    static inline core::Hook<std::optional<int>()> battleTutorialSpawnIndexBQ{
        "VehicleLinks::battleTutorialSpawnIndexBQ", [] { return std::optional<int>{}; }};
    // The animal title's hidden vehicles, by player id. The invisibility mark of the title's own indicator
    // over the vehicle: false, and nothing marked, when the vehicle's indicator is not the title's own.
    static inline core::Hook<bool(int playerId, bool shown)> showIndicatorInvisibleMark{
        "VehicleLinks::showIndicatorInvisibleMark"};
    // The body of the indicator over the vehicle (its name, bar and marks) shown or hidden with the vehicle.
    static inline core::Hook<void(int playerId, bool shown)> setIndicatorBodyShown{
        "VehicleLinks::setIndicatorBodyShown"};

    // The warplane's guidance. It aims as far as the battle's radar sees (0 without a radar); the HUD's
    // fire-button switch may show the super weapon in place of the missiles; the super-weapon layer's button
    // shows the consumable whose capture time the super weapon's lock takes (none without the layer or a
    // consumable); the gunsight's lock-on bar shows the player's lock, 0..1 (nothing without a bar).
    static inline core::Hook<float()> radarVisibleDistance{"VehicleLinks::radarVisibleDistance"};
    static inline core::Hook<bool()> isSuperWeaponUse{"VehicleLinks::isSuperWeaponUse"};
    static inline core::Hook<const ConsumableInfo*()> superWeaponButtonInfo{
        "VehicleLinks::superWeaponButtonInfo"};
    static inline core::Hook<void(float progress)> setLockProgress{"VehicleLinks::setLockProgress"};
};
