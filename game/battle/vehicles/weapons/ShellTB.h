#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Routine.h"
#include "game/battle/vehicles/weapons/Shell.h"

namespace engine {
class SweepPass;
}
class ShipController;
class VariablesCollectionData;

// The ship's shell: it flies straight at its target point, or beyond the ship's direct-shot distance along
// a circle through the muzzle and the target that rises over the line between them. The shells of one salvo
// share its shot id, and each deals the shot's damage shared among the salvo's shells.
// The shells in flight fly in one pass a frame, at the turn of the first of them, each in its turn and only
// those whose own frame update is due: the box around the bodies is read once for the pass, rather than at
// each shell, and again after a shell that did more than fly on.
class ShellTB : public Shell {
public:
    // This client's shells in flight, in the order the frame updates them.
    struct State;
    // What the pass reads of a shell in flight that holds for the whole flight.
    struct Flight;
    // A shell's step waiting in the pass, to the end of its cast.
    struct Step {
        const Flight* flight;
        engine::Vector3 to;
    };

    // Template-set: ShellSpeed and ShellMaxDistance; without them the shell's own speed and range.
    engine::Ref<VariablesCollectionData> variablesCD;
    // Template-set, may be absent: the shell's visible streak.
    engine::Ref<engine::TrailRenderer> trailRenderer;

    // Where shot `ord` of the ship's salvo lands as this client sees the ship: its aim point, led on an
    // automatically aimed victim, spread by shot order over five points along the world axes.
    static engine::Vector3 CalculateTargetPos(const ShipController& owner, const VehicleController* victim,
                                              float initDistance, int32_t ord);

    using Shell::Activate;
    void Activate(ShipController& owner, int damage, int hitMask, int32_t ord, int32_t shotId,
                  float initDistance, int victimId, GunShellInfo::ShellType shellType);

    bool IsDirectShot() const { return isDirectShot; }
    engine::Vector3 TargetPos() const { return targetPos; }
    engine::Vector3 CenterArc() const { return centerArc; }
    float Radius() const { return radius; }
    int32_t Ord() const { return ord; }
    int32_t ShotId() const { return shotId; }

    // Switches the streak on or off after `waitTime` seconds of game time, replacing a switch still
    // pending, so a reused shell draws none from its last explosion to the muzzle.
    void ShowHideTail(bool isShow, float waitTime);

    engine::Vector3 Heading() const override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // This frame's step: true when it did more than fly on (withdrawn, hit), which may change the bodies.
    bool Fly(float deltaTime, const engine::SweepPass& bodies);
    // This frame's cast from where the shell is; true when it passes clear of the bodies.
    bool Aim(float deltaTime, const engine::SweepPass& bodies, float speed, const engine::Transform& at,
             engine::Vector3& from, engine::Vector3& to);
    // The step to the end of this frame's cast.
    void Advance(engine::Vector3 to);
    // The steps of four shells that fly arcs, all at once.
    static constexpr std::size_t ARCS = 4;
    static void FlyArcs(const Step* steps);
    // How many shells ahead the pass asks for the lines it will read of a shell.
    static constexpr std::size_t AHEAD = 4;
    static void Prefetch(const Flight& entry);
    void Enlist();
    void Unlist();
    // Copies this flight's lasting values into its place in the list, when it has one.
    void Record();
    // Closes the holes the shells that left have made, keeping the order, once they are half the list.
    static void Close(State& flight);
    void SetUpFlight(ShipController& owner, float initDistance);
    // Degrees around the arc's centre from the start.
    float AngleTravelled() const;
    // The cast of this frame's step from `from`, when it may meet a body; true when it hit (and handled it).
    bool CastHits(engine::Vector3 from);
    // One step along the arc from the end of this frame's cast.
    void FlyArc(engine::Vector3 to);
    void ApplyHit(VehicleController& victim, VehicleController& shooter);

    // The turn the last arc step gave the shell and the heading it makes, while nothing else turned it; and
    // the frame it last flew in. Every frame's flight reads and writes them: first, together.
    engine::Quaternion flownRotation;
    engine::Vector3 flownHeading;
    int flownInFrame = -1;
    bool flownKnown = false;

    float delatAngel = 0;
    float radius = 0;
    // The arc's plane does not turn: only the pitch changes along it, so heading and roll are kept as the
    // start set them, with the sine and cosine of half the start's turn.
    engine::Quaternion arcHeading;
    engine::Quaternion arcRoll;
    float halfTurnSin = 0;
    float halfTurnCos = 1;
    engine::Vector3 startFromCenter;
    float flightSpeed = 0;
    float flightRange = 0;
    engine::Vector3 centerArc;
    engine::Vector3 targetPos;
    engine::Vector3 startPos;
    bool isDirectShot = false;
    int32_t ord = 0;
    int32_t shotId = 0;
    // Its place in the client's list of shells in flight, -1 when out.
    int flightSlot = -1;
    engine::Coroutine ShowHideTailRoutine;
};
