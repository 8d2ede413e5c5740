/*
 * Keeps the clocks, the rotations and the camera path of the turn-back manoeuvre, with times
 * passed in by the caller. Start stamps startTime for the reload and lastTime for the camera; End
 * restamps lastTime alone, so the reload runs on from the start. CreatQuaternionsSteps needs the
 * rotation stored by Start, and NextRotation needs the steps built from it. CamPos also moves
 * Ending on to Reloading, and Update returns the record to Waiting.
 */
#include "game/battle/vehicles/air/TurnBackData.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"

namespace {

// True goes out when the manoeuvre starts, false when the record returns to Waiting.
void TellTurnBack(bool started) {
    EventInfo_B info(started);
    Dispatcher::Send<EventId::TurnBack>(info);
}

}  // namespace

float TurnBackData::ReloadTime() {
    const auto& record = GameData::nonConsumableInfo.live();
    return record ? static_cast<float>(record->turnBackReloadTime) : 0.0F;
}

void TurnBackData::Start(const engine::Transform& transform, float time) {
    state = TurnBackStateEnum::Start;
    index = delayFrameStart;
    startPosition = transform.position();
    startRotation = currentRotation = transform.rotation();
    lastTime = startTime = time;
    TellTurnBack(true);
    AudioDispatcher::PlayClip(UIBattleSoundEnum::TurnBack, true);
}

void TurnBackData::Update(float time) {
    // Skipping Waiting keeps Wait from sending its event again at each update.
    if (state != TurnBackStateEnum::Waiting && time - startTime >= ReloadTime())
        Wait();
}

void TurnBackData::Wait() {
    state = TurnBackStateEnum::Waiting;
    TellTurnBack(false);
}

void TurnBackData::End(float time) {
    state = TurnBackStateEnum::Ending;
    lastTime = time;
}

void TurnBackData::Reload(std::optional<float> time) {
    if (time)
        startTime = *time;
    state = TurnBackStateEnum::Reloading;
}

float TurnBackData::PercentageReload(float time) const {
    const float reload = ReloadTime();
    return reload > 0 ? std::min((time - startTime) / reload, 1.0F) : 1.0F;
}

void TurnBackData::CreatQuaternionsSteps() {
    quaternionsSteps.clear();
    for (const engine::Vector3& step : rotationSteps)
        quaternionsSteps.push_back(startRotation * engine::Quaternion::Euler(step));
}

engine::Quaternion TurnBackData::NextRotation(float speedAirCraft) {
    // An index outside the steps, or steps not yet built, leaves the rotation as it is.
    if (index < 0 || index >= static_cast<int>(quaternionsSteps.size()))
        return currentRotation;
    // At speed 500 the first bracket gives 500 * 3 / 2500 + 2 = 2.6, which the default multiplier
    // of 50 makes 130 degrees a second.
    const float maxDegrees = (speedAirCraft * 3 / 2500 + 2) * (engine::Time::deltaTime() * speed);
    return engine::Quaternion::RotateTowards(currentRotation,
                                             quaternionsSteps[static_cast<std::size_t>(index)], maxDegrees);
}

engine::Vector3 TurnBackData::CamPos(engine::Vector3 camPos, float time) {
    const float distance = engine::Vector3::Distance(camPos, camPosOffset);
    // Share of the way covered since lastTime: 0.25 s at 80 units a second over 40 units gives
    // 0.5. A zero distance counts as arrived and avoids the division.
    const float k = distance > 0 ? (time - lastTime) * camSpeed / distance : 1.0F;
    if (state != TurnBackStateEnum::Ending)
        return engine::Vector3::Lerp(camPos, camPosOffset, k);
    if (time - lastTime > CAMERA_RETURN_DELAY)
        Reload();
    return engine::Vector3::Lerp(camPosOffset, camPos, k);
}

void TurnBackData::Fields(engine::FieldVisitor& f) {
    f("delayFrameStart", delayFrameStart);
    f("rotationSteps", rotationSteps);
    f("speed", speed);
    f("camSpeed", camSpeed);
    f("camPosOffset", camPosOffset);
}
