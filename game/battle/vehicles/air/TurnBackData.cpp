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
#include "game/data/GameDataCatalogues.h"
#include "game/data/NonConsumableInfo.h"

namespace {

void SendTurnBack(bool started) {
    EventInfo_B info(started);
    Dispatcher::Send<EventId::TurnBack>(info);
}

}  // namespace

float TurnBackData::ReloadTime() {
    const std::optional<NonConsumableInfo>& info = GameDataCatalogues::nonConsumableInfo;
    return info ? static_cast<float>(info->turnBackReloadTime) : 0.0F;
}

void TurnBackData::Start(const engine::Transform& vehicle, float time) {
    State = TurnBackStateEnum::Start;
    Index = delayFrameStart;
    StartPosition = vehicle.position();
    StartRotation = CurrentRotation = vehicle.rotation();
    lastTime = startTime = time;
    SendTurnBack(true);
    AudioDispatcher::PlayClip(UIBattleSoundEnum::TurnBack, true);
}

// The reload counts from the manoeuvre's start, so a manoeuvre still running when it has passed ends there.
void TurnBackData::Update(float time) {
    if (State != TurnBackStateEnum::Waiting && time - startTime >= ReloadTime())
        Wait();
}

void TurnBackData::Wait() {
    State = TurnBackStateEnum::Waiting;
    SendTurnBack(false);
}

void TurnBackData::End(float time) {
    State = TurnBackStateEnum::Ending;
    lastTime = time;
}

void TurnBackData::Reload() {
    State = TurnBackStateEnum::Reloading;
}

void TurnBackData::Reload(float time) {
    startTime = time;
    Reload();
}

float TurnBackData::PercentageReload(float time) const {
    const float reload = ReloadTime();
    return reload > 0 ? std::min((time - startTime) / reload, 1.0F) : 1.0F;
}

void TurnBackData::CreatQuaternionsSteps() {
    QuaternionsSteps.clear();
    QuaternionsSteps.reserve(rotationSteps.size());
    for (const engine::Vector3& step : rotationSteps)
        QuaternionsSteps.push_back(StartRotation * engine::Quaternion::Euler(step.x, step.y, step.z));
}

engine::Quaternion TurnBackData::NextRotation(float speedAirCraft) {
    if (Index < 0 || Index >= static_cast<int>(QuaternionsSteps.size()))
        return CurrentRotation;
    const float degrees = (speedAirCraft * 3 / 2500 + 2) * (engine::Time::deltaTime() * speed);
    CurrentRotation = engine::Quaternion::RotateTowards(CurrentRotation, QuaternionsSteps[Index], degrees);
    return CurrentRotation;
}

engine::Vector3 TurnBackData::CamPos(engine::Vector3 camPos, float time) {
    const float distance = engine::Vector3::Distance(camPos, camPosOffset);
    const float k = distance > 0 ? (time - lastTime) * camSpeed / distance : 1.0F;
    if (State != TurnBackStateEnum::Ending)
        return engine::Vector3::Lerp(camPos, camPosOffset, k);
    if (time - lastTime > CAMERA_RETURN_SECONDS)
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
