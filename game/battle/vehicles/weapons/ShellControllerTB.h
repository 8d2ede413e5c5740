#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

class ShipController;
class VehicleController;

// Shares the target point of each shot of a ship's salvo: the owning client publishes it as a property
// ("TargetPosition{n}" of its player, "Bot{id}_TargetPosition{n}" of the room for a bot) and every copy of
// the shell flies to it, so all clients draw the shot the shooter computed.
class ShellControllerTB : public engine::Script {
public:
    // A published point stays this long after its last write.
    static constexpr float RESET_SECONDS = 2;

    struct TP {
        engine::Vector3 tp;
        float time = 0;
        bool isNeedReset = true;
        std::string propName;
        bool isBot = false;
        int32_t ord = 0;

        TP(const ShipController& owner, int32_t ord);
        TP(const ShipController& owner, int32_t ord, engine::Vector3 tp, float time);

        static std::string PropNameTP(int32_t ord);
        static std::string PropNameBotTP(const ShipController& owner, int32_t ord);
        void SetTP(engine::Vector3 tp, float time);
        // Writes the point, or clears the property with reset; nothing without the ship's room player.
        void SetProp(const ShipController* owner, bool reset);
        // The published value when it is a finite point.
        std::optional<engine::Vector3> GetProp(const ShipController* owner) const;
    };

    // On the owning client: computes and publishes the point of shot `ord`; elsewhere nothing.
    void InitTargetPos(int32_t ord, VehicleController* victim, float initDistance);
    void SetProp(int32_t ord, engine::Vector3 targetPos);
    // The point shot `ord` is to fly to: the owner's own computation; elsewhere the published point, each
    // published point once.
    bool GetProp(int32_t ord, engine::Vector3& targetPos);

    ShipController* Owner() const;
    const std::map<int32_t, TP>& Published() const { return listSetTargetPos; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    ShipController* FindOwner();

    engine::Ref<ShipController> owner;
    std::map<int32_t, TP> listSetTargetPos;
    std::map<int32_t, TP> listGetTargetPos;
};
