/*
 * Turns key presses, a game-time timer and the start option into numbered PNG pictures, and
 * toggles the time scale on a key. Each trigger ends in GetScreenshot, which runs a coroutine
 * because hiding the interface has to wait for the end of a frame. The instance slot decides in
 * Awake which tool works; Start and Update return early for another one. The interface cameras are
 * gathered at a scene load and switched off and on around a shot.
 */
#include "game/core/tools/ScreenShoot.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UICamera.h"

ENGINE_REGISTER_COMPONENT(ScreenShoot, "ScreenShoot");

namespace {

std::string UtcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The part beyond whole seconds, padded to three digits below: 7 ms is written 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string Caption() {
    const std::string page = ScreenShoot::activePageName();
    return page.empty() ? "No page open" : "Page: " + page;
}
}  // namespace

std::string ScreenShoot::FileName(int32_t shot) const {
    return name + "_" + runStamp + "_" + std::to_string(shot) + ".png";
}

void ScreenShoot::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject))
        return;
    runStamp = UtcStamp();
    engine::Object::DontDestroyOnLoad(gameObject());
}

// A second tool goes at the end of the frame; until then it does nothing.
void ScreenShoot::Start() {
    if (instance != this)
        return;
    engine::SceneManager::sceneLoaded().Add(engine::MakeDelegate(this, &ScreenShoot::OnSceneLoaded));
    // Tells OnDestroy that there is a delegate to remove; a second tool, or one destroyed before
    // Start, has added none.
    subscribed = true;
    if (screenOnStart)
        GetScreenshot();
}

void ScreenShoot::OnDestroy() {
    if (subscribed)
        engine::SceneManager::sceneLoaded().Remove(engine::MakeDelegate(this, &ScreenShoot::OnSceneLoaded));
    instance.Release(this);
}

void ScreenShoot::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
    guiCameras.clear();
    for (engine::ui::UICamera* camera : engine::FindObjectsOfType<engine::ui::UICamera>())
        guiCameras.emplace_back(camera);
}

void ScreenShoot::Update() {
    if (instance != this)
        return;
    if (engine::Keyboard::GetKeyDown(slowmoKey)) {
        const float current = engine::Time::timeScale();
        // The key toggles: with a ratio of 0.25, a scale of 1 goes to 0.25 and a scale of 0.25
        // goes back to 1.
        const float target = engine::Mathf::Approximately(current, slowmoRatio) ? 1.0F : slowmoRatio;
        // A player of a release build must neither freeze the game nor free one the game has frozen.
        if (engine::Application::isDevelopmentBuild() ||
            (!engine::Mathf::Approximately(current, 0) && !engine::Mathf::Approximately(target, 0)))
            engine::Time::SetTimeScale(target);
    }
    if (engine::Keyboard::GetKeyUp(instantShotKey))
        GetScreenshot();
    if (engine::Keyboard::GetKeyUp(timerShotKey)) {
        useTimer = !useTimer;
        shootTime = engine::Time::time() + timerSeconds;
    }
    // Once a frame at most: an interval that is not positive would otherwise never let the frame end.
    if (useTimer && shootTime < engine::Time::time()) {
        // Counted from now and not from the time that was due, so one long frame gives one shot
        // and not a burst.
        shootTime = engine::Time::time() + timerSeconds;
        GetScreenshot();
    }
}

void ScreenShoot::GetScreenshot() {
    StartCoroutine(TakeScreenshot());
}

engine::Routine ScreenShoot::TakeScreenshot() {
    // Counted before the capture, so a picture that fails still uses up its number. The name is
    // kept in a local because index may move on while the routine waits.
    ++index;
    const std::string fileName = FileName(index);
    if (hideGUI) {
        SetCamerasEnabled(false);
        // The cameras are off by now, and the wait lets the frame be drawn without them before the
        // picture is taken.
        co_yield engine::WaitForEndOfFrame{};
    }
    const bool written = engine::draw::ScreenCapture::CaptureScreenshot(fileName, scale, Caption());
    if (hideGUI)
        SetCamerasEnabled(true);
    if (written)
        engine::Debug::Log(fileName + " taken!");
}

void ScreenShoot::SetCamerasEnabled(bool enabled) {
    for (const engine::Ref<engine::ui::UICamera>& camera : guiCameras)
        if (engine::ui::UICamera* shown = camera.get())
            shown->SetEnabled(enabled);
}

void ScreenShoot::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("scale", scale);
    f("instantShotKey", instantShotKey);
    f("screenOnStart", screenOnStart);
    f("hideGUI", hideGUI);
    f("useTimer", useTimer);
    f("timerSeconds", timerSeconds);
    f("timerShotKey", timerShotKey);
    f("slowmoKey", slowmoKey);
    f("slowmoRatio", slowmoRatio);
}
