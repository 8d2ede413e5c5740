#pragma once

#include <list>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"

class EnemyPointer;
class EventInfo_I;
class EventInfo_II;
class EventInfo_IIIV;
class EventInfo_SimpleEvent;
class VehicleController;

// Arrows on an ellipse around the screen's centre towards the nearest enemies out of the camera's view,
// chosen five times a second.
class EnemyPointers : public engine::Script {
public:
    struct State;
    static constexpr int ENEMIES_IN_VIEW = 5;
    static constexpr float ALPHA_RATIO = 0.1F;
    static constexpr float SELECTION_SECONDS = 0.2F;

    struct EnemyInfo {
        engine::Ref<EnemyPointer> pointer;
        float SqrDistance = 0;

        void RefreshDistance();
    };

    engine::Ref<engine::GameObject> pointerPrefab;
    engine::Vector2 fieldSize{300, 200};

    static engine::Vector2 FieldSize();
    static void SetFieldSize(engine::Vector2 value);
    // For candidates nearest first, whether each is in view: the alpha of each arrow that shows, none for
    // those that hide.
    static std::vector<std::optional<float>> Choose(const std::vector<bool>& inViewNearestFirst);

    EnemyPointer* GetItem(int playerId) const;
    const std::map<int, engine::Ref<EnemyPointer>>& Pointers() const { return pointers; }
    void SelectEnemies();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool InView(const VehicleController& vehicle) const;
    void Remove(int playerId);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnTankConnected(EventInfo_I& info);
    void OnTankAvailabilityChanged(EventInfo_II& info);
    void OnTankLeftTheGame(EventInfo_I& info);
    void OnSecondaryWeaponUsed(EventInfo_IIIV& info);

    std::list<EnemyInfo> enemies;
    std::vector<EnemyInfo*> orderedEnemies;
    std::map<int, engine::Ref<EnemyPointer>> pointers;
    float viewAngleCos = 0.5F;
};

// One arrow, turned outwards towards its enemy as seen from the own vehicle.
class EnemyPointer : public engine::Script {
public:
    static constexpr float MAIN_ENEMY_SCALE_MULTIPLIER = 1.25F;
    static constexpr engine::Color MAIN_ENEMY_COLOR{0.7F, 0.7F, 0.7F, 1};

    // Where on the ellipse of half-axes `field` the arrow for an enemy at `local` (the own vehicle's frame)
    // stands, and the outward direction it points along.
    static engine::Vector2 PlaceOnField(engine::Vector3 local, engine::Vector2 field);

    bool IsMain() const { return isMain; }
    void SetIsMain(bool value);
    void SetAlpha(float value);
    VehicleController* Vehicle() const;
    void SetVehicle(VehicleController* value);
    engine::ui::Sprite* Sprite() const { return sprite.get(); }

    void Awake() override;
    void Update() override;

private:
    bool isMain = false;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Vector3 regularScale = engine::Vector3::one();
    engine::Color regularColor = engine::Color::white();
    engine::Ref<VehicleController> vehicle;
};
