#pragma once

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

class EventInfo_II;
class TankController;

// Short clips of a tank's body from the battle's events: recoil on its shots, and rocking when the local
// player's tank starts or stops.
class TankAnimationController : public engine::Script {
public:
    static constexpr float FADE_LENGTH = 0.1F;

    // Editor-set; a clip without a name is none.
    engine::AnimationClip shotClip;
    engine::AnimationClip startClip;
    engine::AnimationClip stopClip;

    // A started clip has not ended yet.
    bool IsPlaying() const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnEngineStateChanged(EventInfo_II& info);
    void OnStartBurstFire(EventInfo_II& info);
    void PlayClip(const engine::AnimationClip& clip);

    engine::Ref<TankController> tankController;
    engine::Ref<engine::Animation> animation;
    float lastClipEnds = 0;
};
