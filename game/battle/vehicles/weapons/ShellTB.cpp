#include "game/battle/vehicles/weapons/ShellTB.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/battle/vehicles/weapons/ShellControllerTB.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/text/Conversions.h"
#include "game/data/VariablesCollectionData.h"

ENGINE_REGISTER_COMPONENT(ShellTB, "ShellTB");

// Side by side in the list, in groups of four floats that FlyArcs loads whole, so the pass reads a shell's
// lasting values without going to the shell.
struct ShellTB::Flight {
    // Cleared by Unlist before the shell is disabled or destroyed; the handle only checks that in a debug
    // build.
    ShellTB* shell = nullptr;
    engine::Transform* transform = nullptr;
    engine::Ref<ShellTB> handle;
    float speed = 0;
    float range = 0;
    alignas(16) std::array<float, 4> centreRadius{};
    std::array<float, 4> startTurnSin{};
    std::array<float, 4> turnCosHeadingRollZ{};
    float rollW = 0;
    bool direct = false;
};

struct ShellTB::State {
    // In the order they joined the frame update, with holes where shells left, closed between passes.
    std::vector<Flight> flying;
    std::size_t holes = 0;
    bool inPass = false;
};

namespace {

ShellTB::State& state() {
    return engine::Live<ShellTB::State>();
}

// The streak shows once the shell has left the muzzle.
constexpr float TAIL_DELAY = 0.1F;
constexpr int SPREAD_POINTS = 5;
// Metres of spread at the full aim distance.
constexpr float SPREAD_AT_MAX_DISTANCE = 30;
constexpr float LEAD_RATIO = 10;
constexpr const char* CRIT_ZONE = "CritZone";

float Tuning(const VariablesCollectionData* data, VariablesCollectionFloatEnum key, float fallback) {
    return VariablesCollectionData::Has(data, key) ? data->Item(key, fallback) : fallback;
}

// heading * pitch * roll for turns about y, x and z alone (the other parts of each are zero), without the
// products of those zeros: the same turn, a third of the work.
[[gnu::always_inline]] inline engine::Quaternion ArcTurn(const engine::Quaternion& heading,
                                                         const engine::Quaternion& pitch,
                                                         const engine::Quaternion& roll) {
    const float ax = heading.w * pitch.x;
    const float ay = heading.y * pitch.w;
    const float az = -(heading.y * pitch.x);
    const float aw = heading.w * pitch.w;
    return {ax * roll.w + ay * roll.z, ay * roll.w - ax * roll.z, aw * roll.z + az * roll.w,
            aw * roll.w - az * roll.z};
}

// Equal to the bit, signed zeros and all; compared inline, as every shell asks each frame.
[[gnu::always_inline]] inline bool BitEqual(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

}  // namespace

engine::Vector3 ShellTB::CalculateTargetPos(const ShipController& owner, const VehicleController* victim,
                                            float initDistance, int32_t ord) {
    engine::Vector3 p = owner.TargetAimPoint();
    const float m = owner.MaxAimDistance();
    if (victim != nullptr && owner.GetAutoAiming())
        p = p + victim->transform()->forward() * (initDistance / m) * victim->CurrentSpeed() * LEAD_RATIO;
    const int32_t r = ord % SPREAD_POINTS;
    if (r < 1)
        return p;
    const float b = initDistance / m * SPREAD_AT_MAX_DISTANCE;
    switch (r) {
        case 1:
            return p + engine::Vector3(0, 0, b);
        case 2:
            return p + engine::Vector3(b, 0, 0);
        case 3:
            return p + engine::Vector3(0, 0, -b);
        default:
            return p + engine::Vector3(-b, 0, 0);
    }
}

void ShellTB::Activate(ShipController& owner, int damage, int hitMask, int32_t ord, int32_t shotId,
                       float initDistance, int victimId, GunShellInfo::ShellType shellType) {
    TakeShot(owner, damage, hitMask, victimId, shellType);
    this->ord = ord;
    this->shotId = shotId;
    isExploded = false;
    SetUpFlight(owner, initDistance);
    Record();
    gameObject()->SetActive(true);
}

void ShellTB::SetUpFlight(ShipController& owner, float initDistance) {
    const VehicleController* victim = victimId == -1 ? nullptr : VehicleOf(victimId);
    const VariablesCollectionData* tuning = owner.VariablesCD();
    isDirectShot = initDistance < Tuning(tuning, VariablesCollectionFloatEnum::ShellDistanceDirectShot, 0);
    // The shell's own tuning holds for its whole flight.
    const VariablesCollectionData* own = variablesCD.get();
    flightSpeed = Tuning(own, VariablesCollectionFloatEnum::ShellSpeed, speed);
    flightRange = Tuning(own, VariablesCollectionFloatEnum::ShellMaxDistance, maxDistance);
    flownKnown = false;
    startPos = cachedTransform->position();
    ShellControllerTB* shared = owner.ShellController();
    if (shared == nullptr || !shared->GetProp(ord, targetPos))
        targetPos = CalculateTargetPos(owner, victim, initDistance, ord);
    if (isDirectShot) {
        cachedTransform->LookAt(targetPos);
        return;
    }
    const engine::Vector3 toTarget = targetPos - startPos;
    const float d = toTarget.magnitude();
    const engine::Quaternion frame = engine::Quaternion::LookRotation(toTarget);
    const float k = Tuning(tuning, VariablesCollectionFloatEnum::ShellRatioOffsetArcFly, 0);
    centerArc =
        startPos + frame * engine::Vector3::forward() * (d * 0.5F) + frame * engine::Vector3::up() * -(d * k);
    engine::Vector3 euler = engine::Quaternion::LookRotation(centerArc - startPos).eulerAngles();
    euler.x -= 90;
    cachedTransform->SetEulerAngles(euler);
    const engine::Vector3 arcTurn = cachedTransform->eulerAngles();
    delatAngel = arcTurn.x - AngleTravelled();
    radius = engine::Vector3::Distance(centerArc, startPos);
    startFromCenter = (startPos - centerArc).normalized();
    arcHeading = engine::Quaternion::Euler(0, arcTurn.y, 0);
    arcRoll = engine::Quaternion::Euler(0, 0, arcTurn.z);
    const float halfTurn = delatAngel * engine::Mathf::Deg2Rad * 0.5F;
    halfTurnSin = std::sin(halfTurn);
    halfTurnCos = std::cos(halfTurn);
}

float ShellTB::AngleTravelled() const {
    return engine::Vector3::Angle(cachedTransform->position() - centerArc, startPos - centerArc);
}

void ShellTB::Close(State& flight) {
    if (flight.inPass || flight.holes * 2 <= flight.flying.size())
        return;
    std::erase_if(flight.flying, [](const Flight& entry) { return entry.shell == nullptr; });
    flight.holes = 0;
    for (std::size_t i = 0; i < flight.flying.size(); ++i)
        flight.flying[i].shell->flightSlot = static_cast<int>(i);
}

// A shell joins the list as it joins the frame update: when it starts, and when it comes back started.
void ShellTB::Start() {
    Enlist();
}

void ShellTB::OnEnable() {
    Shell::OnEnable();
    if (started())
        Enlist();
    ShowHideTail(true, TAIL_DELAY);
}

void ShellTB::OnDisable() {
    ShowHideTail(false, 0);
    Unlist();
    Shell::OnDisable();
}

void ShellTB::OnDestroy() {
    ShowHideTail(false, 0);
    Unlist();
    Shell::OnDestroy();
}

void ShellTB::ShowHideTail(bool isShow, float waitTime) {
    if (ShowHideTailRoutine)
        CoroutineHelper::Stop(ShowHideTailRoutine);
    ShowHideTailRoutine = CoroutineHelper::Play(
        [](engine::Ref<engine::TrailRenderer> trail, bool show, float wait) -> engine::Routine {
            co_yield engine::WaitForSeconds{wait};
            if (engine::TrailRenderer* streak = trail.get())
                streak->SetEmitting(show);
        }(trailRenderer, isShow, waitTime));
}

void ShellTB::Enlist() {
    if (flightSlot >= 0)
        return;
    State& flight = state();
    Close(flight);
    flightSlot = static_cast<int>(flight.flying.size());
    flight.flying.push_back(Flight{.shell = this, .handle = this});
    Record();
}

void ShellTB::Record() {
    if (flightSlot < 0)
        return;
    State& flight = state();
    const auto slot = static_cast<std::size_t>(flightSlot);
    if (slot >= flight.flying.size() || flight.flying[slot].shell != this)
        return;
    Flight& entry = flight.flying[slot];
    entry.transform = cachedTransform;
    entry.speed = flightSpeed;
    entry.range = flightRange;
    entry.centreRadius = {centerArc.x, centerArc.y, centerArc.z, radius};
    entry.startTurnSin = {startFromCenter.x, startFromCenter.y, startFromCenter.z, halfTurnSin};
    entry.turnCosHeadingRollZ = {halfTurnCos, arcHeading.y, arcHeading.w, arcRoll.z};
    entry.rollW = arcRoll.w;
    entry.direct = isDirectShot;
}

void ShellTB::Unlist() {
    if (flightSlot < 0)
        return;
    State& flight = state();
    const auto slot = static_cast<std::size_t>(flightSlot);
    flightSlot = -1;
    if (slot < flight.flying.size() && flight.flying[slot].shell == this) {
        flight.flying[slot] = Flight{};
        ++flight.holes;
        return;
    }
    // Another client's list, or one the shell was left in.
    for (Flight& entry : flight.flying) {
        if (entry.shell == this) {
            entry = Flight{};
            ++flight.holes;
        }
    }
}

// A call from outside the frame update's run (or from within a pass) flies the shell alone, at once. The
// pass takes the turns still to come of the shells it flies, so the run does not call them.
void ShellTB::Update() {
    engine::Engine& loop = engine::Engine::Current();
    const bool due = loop.UpdateDue(*this);
    const int frame = loop.TimeNow().frameCount;
    if (due && flownInFrame == frame)
        return;
    State& flight = state();
    if (!due || flight.inPass) {
        Fly(engine::Time::deltaTime(), engine::Physics::BeginSweeps());
        return;
    }
    const float deltaTime = engine::Time::deltaTime();
    engine::SweepPass bodies = engine::Physics::BeginSweeps();
    flight.inPass = true;
    const struct PassEnd {
        State& flight;
        ~PassEnd() {
            flight.inPass = false;
            Close(flight);
        }
    } passEnd{flight};
    // The arc steps of the shells that pass clear wait in a short run and are taken together: each is a
    // long chain of dependent arithmetic, and side by side the chains overlap. Nothing a step does is seen
    // by the shells after it but their own parented poses, so a straight step is taken at once, and a
    // shell with a parent, or one that may do more than fly on, goes after the steps waiting before it.
    constexpr std::size_t RUN = 16;
    std::array<Step, RUN> run;
    std::size_t waiting = 0;
    const auto advance = [&run, &waiting] {
        // Four at a time side by side; their order among themselves is nobody's to see.
        std::size_t i = 0;
        for (; i + ARCS <= waiting; i += ARCS)
            FlyArcs(run.data() + i);
        for (; i < waiting; ++i)
            run[i].flight->shell->Advance(run[i].to);
        waiting = 0;
    };
    const std::size_t count = flight.flying.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count)
            Prefetch(flight.flying[i + AHEAD]);
        const Flight& entry = flight.flying[i];
        ShellTB* shell = entry.shell;
        assert(shell == nullptr || entry.handle.get() == shell);
        if (shell == nullptr || shell->flownInFrame == frame || !loop.TakeUpdate(*shell))
            continue;
        shell->flownInFrame = frame;
        engine::Vector3 from;
        engine::Vector3 to;
        // Nothing between the queued steps and their run enlists a shell, so the entry stays where it is.
        if (shell->flightDistance <= entry.range && entry.transform->parent() == nullptr &&
            shell->Aim(deltaTime, bodies, entry.speed, *entry.transform, from, to)) {
            shell->hit = engine::RaycastHit{};
            if (entry.direct) {
                shell->Advance(to);
                continue;
            }
            run[waiting++] = {&entry, to};
            if (waiting == RUN)
                advance();
            continue;
        }
        advance();
        if (shell->Fly(deltaTime, bodies))
            bodies.Refresh();
    }
    advance();
}

// The shells and their transforms lie wherever the heap put them, where no prefetcher sees them coming: the
// lines the pass reads of a shell are asked for while it flies those before.
[[gnu::always_inline]] inline void ShellTB::Prefetch(const Flight& entry) {
    const ShellTB* shell = entry.shell;
    if (shell == nullptr)
        return;
    engine::Engine::PrefetchTurn(*shell);
    __builtin_prefetch(&shell->deltaPos);
    __builtin_prefetch(&shell->hit.rigidbody);
    __builtin_prefetch(&shell->flownRotation);
    __builtin_prefetch(&shell->flownKnown);
    const auto* transform = reinterpret_cast<const char*>(entry.transform);
    __builtin_prefetch(transform);
    __builtin_prefetch(transform + sizeof(engine::Transform) - 1);
}

// A step along the tangent, brought back onto the circle; the pitch is the angle travelled plus the start's
// turn. Both halves of the pitch come from the chord and its sum (|u - u0| = 2 sin(a/2), |u + u0| =
// 2 cos(a/2) for unit u, u0), which needs no trigonometry and stays exact for small angles.
[[gnu::always_inline]] inline void ShellTB::FlyArc(engine::Vector3 to) {
    engine::Vector3 fromCenter = to - centerArc;
    const float distance = fromCenter.magnitude();
    const engine::Vector3 u = distance > 0 ? fromCenter / distance : startFromCenter;
    if (distance > radius)
        fromCenter = u * radius;
    const float sinHalf = (u - startFromCenter).magnitude() * 0.5F;
    const float cosHalf = (u + startFromCenter).magnitude() * 0.5F;
    const engine::Quaternion pitch(sinHalf * halfTurnCos + cosHalf * halfTurnSin, 0, 0,
                                   cosHalf * halfTurnCos - sinHalf * halfTurnSin);
    const engine::Quaternion turn = ArcTurn(arcHeading, pitch, arcRoll);
    cachedTransform->SetPositionAndRotation(centerArc + fromCenter, turn);
    flownKnown = true;
    flownRotation = turn;
    flownHeading = engine::RotationMatrix(turn).Forward();
}

[[gnu::always_inline]] inline bool ShellTB::Aim(float deltaTime, const engine::SweepPass& bodies, float speed,
                                                const engine::Transform& at, engine::Vector3& from,
                                                engine::Vector3& to) {
    deltaPos = (ownerSpeed + speed) * deltaTime;
    // The heading the last arc step left, as Heading() reads it, without the call: asked each frame.
    castHeading = flownKnown && at.parent() == nullptr && BitEqual(at.localRotation(), flownRotation)
                      ? flownHeading
                      : at.forward();
    from = at.position();
    to = from + castHeading * deltaPos;
    return bodies.PassesClear(from, to, SHELL_RADIUS);
}

#if defined(__SSE2__)
namespace {

// Four lanes of one float field of four shells.
template <class Field>
[[gnu::always_inline]] inline __m128 Lanes(const ShellTB::Step* steps, Field field) {
    return _mm_setr_ps(field(steps[0]), field(steps[1]), field(steps[2]), field(steps[3]));
}

// A group of four floats of four shells, turned so that each lane holds one shell's.
using Group = std::array<float, 4> ShellTB::Flight::*;
[[gnu::always_inline]] inline void Groups(const ShellTB::Step* steps, Group group, __m128& a, __m128& b,
                                          __m128& c, __m128& d) {
    a = _mm_load_ps((steps[0].flight->*group).data());
    b = _mm_load_ps((steps[1].flight->*group).data());
    c = _mm_load_ps((steps[2].flight->*group).data());
    d = _mm_load_ps((steps[3].flight->*group).data());
    _MM_TRANSPOSE4_PS(a, b, c, d);
}

[[gnu::always_inline]] inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

}  // namespace

// FlyArc and the flown distance of four shells at once, each operation the one FlyArc makes, in its
// order: the same poses to the bit.
void ShellTB::FlyArcs(const Step* steps) {
    __m128 cx, cy, cz, radius;
    Groups(steps, &Flight::centreRadius, cx, cy, cz, radius);
    __m128 sx, sy, sz, turnSin;
    Groups(steps, &Flight::startTurnSin, sx, sy, sz, turnSin);
    __m128 turnCos, headingY, headingW, rollZ;
    Groups(steps, &Flight::turnCosHeadingRollZ, turnCos, headingY, headingW, rollZ);
    const __m128 rollW = Lanes(steps, [](const Step& s) { return s.flight->rollW; });
    __m128 fx = Lanes(steps, [](const Step& s) { return s.to.x; }) - cx;
    __m128 fy = Lanes(steps, [](const Step& s) { return s.to.y; }) - cy;
    __m128 fz = Lanes(steps, [](const Step& s) { return s.to.z; }) - cz;
    const __m128 distance = _mm_sqrt_ps(fx * fx + fy * fy + fz * fz);
    const __m128 away = _mm_cmpgt_ps(distance, _mm_setzero_ps());
    const __m128 ux = Select(away, fx / distance, sx);
    const __m128 uy = Select(away, fy / distance, sy);
    const __m128 uz = Select(away, fz / distance, sz);
    const __m128 beyond = _mm_cmpgt_ps(distance, radius);
    fx = Select(beyond, ux * radius, fx);
    fy = Select(beyond, uy * radius, fy);
    fz = Select(beyond, uz * radius, fz);
    const __m128 half = _mm_set1_ps(0.5F);
    const __m128 dx = ux - sx;
    const __m128 dy = uy - sy;
    const __m128 dz = uz - sz;
    const __m128 ax = ux + sx;
    const __m128 ay = uy + sy;
    const __m128 az = uz + sz;
    const __m128 sinHalf = _mm_sqrt_ps(dx * dx + dy * dy + dz * dz) * half;
    const __m128 cosHalf = _mm_sqrt_ps(ax * ax + ay * ay + az * az) * half;
    const __m128 pitchX = sinHalf * turnCos + cosHalf * turnSin;
    const __m128 pitchW = cosHalf * turnCos - sinHalf * turnSin;
    const __m128 px = headingW * pitchX;
    const __m128 py = headingY * pitchW;
    const __m128 pz = _mm_xor_ps(headingY * pitchX, _mm_set1_ps(-0.0F));
    const __m128 pw = headingW * pitchW;
    const __m128 qx = px * rollW + py * rollZ;
    const __m128 qy = py * rollW - px * rollZ;
    const __m128 qz = pw * rollZ + pz * rollW;
    const __m128 qw = pw * rollW - pz * rollZ;
    const __m128 two = _mm_set1_ps(2.0F);
    const __m128 x2 = qx * two;
    const __m128 y2 = qy * two;
    const __m128 z2 = qz * two;
    const __m128 hx = qx * z2 + qw * y2;
    const __m128 hy = qy * z2 - qw * x2;
    const __m128 hz = _mm_set1_ps(1.0F) - (qx * x2 + qy * y2);
    const __m128 px2 = cx + fx;
    const __m128 py2 = cy + fy;
    const __m128 pz2 = cz + fz;
    for (int i = 0; i < 4; ++i) {
        ShellTB& shell = *steps[i].flight->shell;
        const engine::Quaternion turn(qx[i], qy[i], qz[i], qw[i]);
        steps[i].flight->transform->SetPositionAndRotation(engine::Vector3(px2[i], py2[i], pz2[i]), turn);
        shell.flownKnown = true;
        shell.flownRotation = turn;
        shell.flownHeading = engine::Vector3(hx[i], hy[i], hz[i]);
        shell.flightDistance += shell.deltaPos;
    }
}
#else
void ShellTB::FlyArcs(const Step* steps) {
    for (int i = 0; i < 4; ++i)
        steps[i].flight->shell->Advance(steps[i].to);
}
#endif

// The cast before it did not move the shell: its heading still holds.
[[gnu::always_inline]] inline void ShellTB::Advance(engine::Vector3 to) {
    if (isDirectShot)
        cachedTransform->Translate(castHeading * deltaPos, false);
    else
        FlyArc(to);
    flightDistance += deltaPos;
}

bool ShellTB::Fly(float deltaTime, const engine::SweepPass& bodies) {
    if (flightDistance > flightRange) {
        Disactivate();
        return true;
    }
    engine::Vector3 from;
    engine::Vector3 to;
    if (Aim(deltaTime, bodies, flightSpeed, *cachedTransform, from, to))
        hit = engine::RaycastHit{};
    else if (CastHits(from))
        return true;
    Advance(to);
    return false;
}

// Apart from the flight, which most frames of most shells are: the cast near the bodies and its hit.
bool ShellTB::CastHits(engine::Vector3 from) {
    const bool met = engine::Physics::SphereCast(from, SHELL_RADIUS, castHeading, hit, deltaPos, hitMask);
    if (!met || !CheckHit(hitMask, hit))
        return false;
    // Unlike other shells, a ship shell leaves a map prop's own reaction alone.
    VehicleController* victim = nullptr;
    VehicleController* shooter = IsLocal() ? VehicleOf(ownerId) : nullptr;
    if (shooter != nullptr) {
        VehicleController::TryGetHitTarget(hit, victim);
        if (victim != nullptr && !VehicleController::AreFriends(victim, shooter))
            ApplyHit(*victim, *shooter);
        Drone::Drone* drone = nullptr;
        if (victim == nullptr && Drone::Drone::TryGetHitTarget(hit, drone) &&
            !VehicleController::AreFriends(drone->Owner(), shooter))
            drone->TakesDamage(ownerId, damage);
    }
    Explosion(victim != nullptr, victim);
    return true;
}

// The next cast looks along the heading of the last step's turn, the transform's own forward as long as
// the shell has no parent and its turn is still that one to the bit.
engine::Vector3 ShellTB::Heading() const {
    if (flownKnown && cachedTransform->parent() == nullptr) {
        const engine::Quaternion now = cachedTransform->localRotation();
        if (BitEqual(now, flownRotation))
            return flownHeading;
    }
    return Shell::Heading();
}

void ShellTB::ApplyHit(VehicleController& victim, VehicleController& shooter) {
    const bool critical = hit.collider->CompareTag(CRIT_ZONE);
    const int full = victim.CalcDamage(damage, critical);
    const int shells = core::TruncateToInt32(
        Tuning(shooter.VariablesCD(), VariablesCollectionFloatEnum::CountShootShell, 0));
    const int dealt = shells == 0 ? 0 : full / shells;
    if (critical)
        victim.TakeCritHit(shooter);
    const int victimId = victim.PlayerId();
    ShellHitDispatcher::AccumulateDamage(
        victimId, ownerId, dealt, victim.transform()->InverseTransformPoint(hit.point), shellType, shotId);
    if (victim.Armor() <= 0 || victim.IsMine())
        return;
    EventInfo_U preview(engine::rooms::Array{victimId, dealt, ownerId, static_cast<int>(shellType), 1,
                                             BattleValues::FromVector3(hit.point), shotId});
    Dispatcher::Send<EventId::TankTakesDamage>(preview);
}

void ShellTB::Fields(engine::FieldVisitor& f) {
    Shell::Fields(f);
    f("variablesCD", variablesCD);
    f("trailRenderer", trailRenderer);
}
