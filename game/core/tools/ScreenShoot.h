#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/scene/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"

// The developer's capture tool: numbered pictures of the screen at a key, at a fixed interval or at the
// start, optionally without the interface, and a slow-motion (or frozen) time scale to set a shot up.
// One tool per client; it stays across scene loads.
class ScreenShoot : public engine::Script {
public:
    // The page shown, named in the corner of each picture; empty when none is.
    static inline core::Hook<std::string()> activePageName{"ScreenShoot::activePageName"};

    std::string name = "Screenshot";
    // The picture's size as a multiple of the screen's.
    int32_t scale = 1;
    engine::KeyCode instantShotKey = engine::KeyCode::F12;
    bool screenOnStart = false;
    // The interface cameras are switched off for the shot.
    bool hideGUI = false;
    bool useTimer = false;
    float timerSeconds = 1;
    engine::KeyCode timerShotKey = engine::KeyCode::F11;
    engine::KeyCode slowmoKey = engine::KeyCode::P;
    // The time scale of slow motion; 0 freezes the game.
    float slowmoRatio = 0;
    std::vector<engine::Ref<engine::ui::UICamera>> guiCameras;
    // The number of the last shot.
    int32_t index = 0;
    // Game time of the next timed shot.
    float shootTime = 0;

    static ScreenShoot* Instance() { return instance; }

    // The file of a shot: "{name}_{run stamp}_{shot}.png". The stamp (the UTC time the tool woke, to the
    // millisecond) keeps a run from meeting the names of an earlier one, as its count starts at 0 again.
    std::string FileName(int32_t shot) const;
    void GetScreenshot();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine TakeScreenshot();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void SetCamerasEnabled(bool enabled);

    std::string runStamp;
    bool subscribed = false;

    static constexpr core::InstanceSlot<ScreenShoot> instance{};
};
