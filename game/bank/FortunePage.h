#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/RoulettItemInfo.h"
#include "game/ui/Factory.h"
#include "game/data/GameData.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;

namespace Http {
class Response;
}

namespace Halvo {
class BgChanger;
}

// One prize sector on the wheel: turned to its sixth of the circle, with its prize's picture and amount,
// which stay upright while the wheel turns.
class RoulettItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::SlicedSprite> sprite;
    bool useConsumableSpriteWithFrame = true;
    engine::Ref<engine::ui::Label> lblCount;
    std::vector<engine::Ref<engine::Transform>> objectsToRotateWhenRoulettRotates;
    engine::Ref<Halvo::BgChanger> bgChanger;
    std::optional<RoulettItemInfo> Data;
    float AngleOffset = 0;

    bool IsDestroyed() const;
    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;
    float CirclePos() const { return 360 - AngleOffset; }
    // The picture of a sector's prize in a title: the animal title shows money as its bonus coins.
    static std::string PrizeSprite(const Halvo::Entity& prize, bool withFrame, Game game = GameData::CurrentGame());
    // The prize's text under the wheel once won: the animal title describes a consumable at length.
    static std::string AwardText(const Halvo::Entity& prize, Game game = GameData::CurrentGame());

    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void KeepUpright();
};

// The animal title's sector: its background alternates light grey and white with the sectors enabled
// before it.
class RoulettItemBQ : public RoulettItem {
public:
    static constexpr engine::Color32 OddBackground{200, 200, 200, 255};

    engine::Ref<engine::ui::Sprite> background;

    // The sectors of this kind enabled now.
    static int Count();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The wheel's sectors share its centre; each turns about it by its own angle.
class RoulettFactory : public Factory {
public:
    engine::Vector3 GetPosByIndex(int index) const override;
};

// The hangar page "FortunePage": the wheel of six prizes, spun by a swipe (or the rotate and stop buttons)
// and stopped on the sector the server's roll answer names, and the Award tab that collects the prize.
// The rules of spins and waits are the static queries, shared with the hangar's button.
class FortunePage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "FortunePage";

    enum class Tab : int32_t { Roulett = 0, Award = 1 };
    enum class RoulettState : int32_t { Stop = 0, Drag = 1, Rotate = 2, Deceleration = 3 };

    engine::Ref<RoulettFactory> roulettFactory;
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<engine::ui::SlicedSprite> awardWindowSprite;
    engine::Ref<engine::ui::Label> awardWindowText;
    engine::Ref<ActivatedUpDownButton> roulettLock;
    engine::Ref<ActivatedUpDownButton> btnTakeAward;
    engine::Ref<engine::ui::Label> roulettLockText;
    engine::Ref<engine::ui::Label> roulettLockTime;
    engine::Ref<engine::ui::Label> lblUseNumber;
    engine::Ref<engine::ui::UIItem> swipeUIItem;
    engine::Ref<engine::Transform> roulettSprite;
    float minSwipeDistance = 50;
    float minStartCircularVelocity = 100;
    float maxStartCircularVelocity = 1080;
    float stopCircularVelocity = 30;
    float minRotationTime = 3;
    float maxDeceleration = 360;
    bool isManuallyRotation = true;
    engine::Ref<engine::GameObject> BtnOk;
    engine::Ref<engine::GameObject> BtnRotate;
    engine::Ref<engine::GameObject> BtnStop;
    std::vector<engine::Ref<engine::GameObject>> objectsToShowRewardedVideo;
    std::vector<engine::Ref<engine::GameObject>> objectsToShowDidntLoadVideo;
    float swipeDistance = 0;
    float timeDelta = 0;
    float minTimeToSpin = 0;
    float maxTimeToSpin = 0;
    engine::Vector2 startPos;
    engine::Vector2 endPos;
    float startTime = 0;
    float endTime = 0;
    float accelerationSpeed = 0;
    float acceleration = 0;
    float s = 0;
    float sAccumulated = 0;
    float sDelta = 0;

    // The rules.
    static int32_t AttemptsLeft();
    static int32_t Sector();
    static int32_t TimeToNextAttempt();
    static bool IsWaitingForNextAttempt() { return AttemptsLeft() >= 1 && TimeToNextAttempt() > 0; }
    static bool IsAllAttemptsUsed() { return AttemptsLeft() < 1; }
    static bool CanSpinTheRoulett() { return AttemptsLeft() >= 1 && TimeToNextAttempt() < 1; }
    static int32_t CurAttempt();
    static bool IsAwardObtained() { return Sector() == 0; }
    // A last spin on an earlier date (UTC) measures the wait against the server's time left.
    static void CheckLastSpin();

    static FortunePage* Instance() { return instance; }

    RoulettState State() const { return state; }
    void SetState(RoulettState value);
    bool IsWaitingServerAnswer() const { return isWaitingServerAnswer; }
    // A rewarded video is awaited before the prize can be collected again.
    bool IsWaitingForVideo() const { return isWaitingForVideo; }
    // The item of the sector the profile names; null without one.
    RoulettItem* TargetItem() const;
    float TargetItemAngle() const;
    float CurRoulettRotationProgress() const;
    float ClampedCircularVelocity() const;
    float SwipeDistance() const { return (endPos - startPos).magnitude(); }

    void OnClick(engine::GameObject* clicked);
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);
    void OnDown();
    void OnUp();
    void OnBtnRotateClick();
    void OnBtnStopClick();
    void UpdateElements();

    void Create() override;
    void Destroy() override;
    void Init() override;
    void Show() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SpinTheRoulett();
    void OnRollSucceeded(Http::Response&);
    void OnRollFailed(Http::Response&);
    void OnRolled(bool success);
    void OnRewardSucceeded(Http::Response&);
    void OnRewardFailed(Http::Response&);
    bool OnRoulettTab() const;
    void PrepareDeceleration();
    void Brake(float dt);
    void CheckAwardTab(RoulettState previous);
    // The collect button: the prize after a rewarded video where the profile's ads service has one ready,
    // else at once.
    void CollectAward();
    void CheckVideo();
    void TakeAward();
    void Rotate(float angle);
    void SetAngle(float angle);
    void SelectTab(Tab tab);
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnProfileLoaded(EventInfo_SimpleEvent&);
    void OnSettingsSubmited(EventInfo_SimpleEvent&);
    void OnButton(engine::GameObject* button);
    void OnSwipeDown();
    void OnSwipeUp();

    bool isWaitingServerAnswer = false;
    bool isWaitingForVideo = false;
    RoulettState state = RoulettState::Stop;
    engine::Vector2 awardSpriteInitialSize;
    float stopAt = -1;

    static constexpr core::InstanceSlot<FortunePage> instance{};
};
