/*
 * Runs a prize wheel page, from spin to prize collection. A swipe or the rotate button moves the
 * page through its states: the roll request goes out on entering Rotate, the wheel turns freely
 * until the answer is in, then brakes so that it ends on the sector held in the profile. Update
 * moves the wheel, while timer ticks and profile events redraw the lock, counter and buttons at
 * rest. A nonzero sector is a prize still to collect, optionally after a rewarded video. Roll and
 * reward requests share one waiting flag, so only one of them starts at a time.
 */
#include "game/bank/FortunePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/Screen.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIItem.h"
#include "game/bank/FortuneWheelController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/services/RewardedVideoController.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/ui/BgChanger.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(FortunePage, "FortunePage");
ENGINE_REGISTER_COMPONENT(RoulettItem, "RoulettItem");
ENGINE_REGISTER_COMPONENT(RoulettItemBQ, "RoulettItemBQ");
ENGINE_REGISTER_COMPONENT(RoulettFactory, "RoulettFactory");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Six sectors make a full circle; RoulettItem::UpdateElements multiplies this step by the sector
// number less one.
constexpr float SECTOR_ANGLE = 60;
constexpr float FULL_TURN = 360;
// Replaces a maxDeceleration of zero or less, which PrepareDeceleration could not divide by.
constexpr float DEFAULT_DECELERATION = 100;
// A remaining angle below this counts as already on target, and a whole turn is added.
constexpr float ANGLE_EPSILON = 0.0001F;

// A key the profile lacks reads as 0. For "sector" that value means no prize is waiting, so a
// missing key and a collected prize look the same to the page.
int32_t RoulettParam(const char* key) {
    const auto& params = ProfileInfo::roulettParams.live();
    const auto found = params.find(key);
    return found == params.end() ? 0 : found->second;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get())
        target->SetActive(shown);
}

// An empty reference counts as hidden. OnBtnStopClick depends on this test, which is why Create
// fills in missing buttons.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* target = object.get();
    return target && target->activeSelf();
}

// A page without a lock object counts as unlocked, so swipes still work there.
bool LockShown(const engine::Ref<ActivatedUpDownButton>& lock) {
    const ActivatedUpDownButton* shown = lock.get();
    return shown && shown->gameObject()->activeSelf();
}

// The prize's picture in its kind's atlas; false when it has none.
bool ShowPrizePicture(engine::ui::SlicedSprite* picture, const Halvo::Entity& prize, bool withFrame) {
    const std::string name = RoulettItem::PrizeSprite(prize, withFrame);
    // An empty name hides the picture, and the caller then skips resizing it.
    picture->gameObject()->SetActive(!name.empty());
    if (name.empty())
        return false;
    // The atlas is set before the sprite name because the name belongs to that atlas. If the
    // prize's kind has none, the collection already on the picture stays.
    if (const engine::ui::SpriteCollection* atlas = AtlasesManager::GetAtlasDataByEntity(prize.type))
        picture->SetCollection(atlas->name());
    picture->SetSprite(name);
    return true;
}

}  // namespace

// The rules.

int32_t FortunePage::AttemptsLeft() {
    return RoulettParam("attempts");
}

int32_t FortunePage::Sector() {
    return RoulettParam("sector");
}

// Two waits must both run out: the server's, given as a point in time, and the local one, counted
// against time online. With 30 seconds left on the server and a local timeout of 100 after 40
// online, the result is max(30, 60) = 60. The result can be negative once both have passed.
int32_t FortunePage::TimeToNextAttempt() {
    const int32_t serverWait =
        static_cast<int32_t>(static_cast<double>(RoulettParam("timeout")) - GameData::CurrentTimeStamp());
    return std::max(serverWait, FortuneWheelController::Timeout() - FortuneWheelController::TimeOnline());
}

// Number of the attempt now on offer, counted from 1. With 5 in total, 5 left gives 1 and 3 left
// gives 3; 0 left would give 6 and is clamped to 5. The inner max keeps the upper bound from
// falling below 0, since std::clamp needs ordered bounds.
int32_t FortunePage::CurAttempt() {
    const int32_t total = GameData::roulettAttemptsCount;
    return std::clamp(total - AttemptsLeft() + 1, 0, std::max(total, 0));
}

// Refreshes the timeout when the last spin was on an earlier UTC day or its stored date can't be
// read. An earlier date has at least one smaller part: 2023-12-31 against 2024-01-01 passes on day
// and month but fails on year, so the refresh runs.
void FortunePage::CheckLastSpin() {
    int year = 0;
    int month = 0;
    int day = 0;
    const std::string stored = FortuneWheelController::LastTimeSpin();
    const bool parsed = std::sscanf(stored.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
    const core::DateTime now = GameData::CurrentDateTime().ToUniversalTime();
    if (parsed && day >= now.Day() && month >= now.Month() && year >= now.Year())
        return;
    FortuneWheelController::RefreshTimeout();
}

// The sector items.

bool RoulettItem::IsDestroyed() const {
    return gameObject() == nullptr;
}

// Dimensions are multiplied by the sprite's own local scale only; scaling of its parents is not
// included. Without a background the size is zero.
engine::Vector2 RoulettItem::GetSize() const {
    const engine::ui::SlicedSprite* bg = sizeBg.get();
    if (!bg)
        return {};
    const engine::Vector3 scale = bg->transform()->localScale();
    return {bg->dimensions().x * scale.x, bg->dimensions().y * scale.y};
}

void RoulettItem::Initialize(const std::vector<std::any>& parameters) {
    if (parameters.empty())
        return;
    // Accepts the sector either by value, as FortunePage::Init packs it, or by pointer. The
    // pointer form of any_cast gives null on a type mismatch instead of throwing, so an unknown
    // type leaves Data as it was.
    if (const auto* info = std::any_cast<RoulettItemInfo>(&parameters[0]))
        Data = *info;
    else if (const auto* pointer = std::any_cast<const RoulettItemInfo*>(&parameters[0]); pointer && *pointer)
        Data = **pointer;
    if (!Data)
        return;
    gameObject()->SetName(core::Format("Item_{0:00}", Data->sector));
    UpdateElements();
}

// FortunePage::TargetItem looks an item up by the same plain decimal text, so both must keep the
// same format.
std::string RoulettItem::GetUniqId() const {
    return Data ? std::to_string(Data->sector) : std::string();
}

engine::Transform* RoulettItem::MainTransform() const {
    return transform();
}

// An empty result means the prize has no picture and is passed on unchanged. The replacement by a
// gold or silver bonus sprite applies to money prizes in one game only, and never turns an empty
// name into a picture.
std::string RoulettItem::PrizeSprite(const Halvo::Entity& prize, bool withFrame, Game game) {
    std::string name = prize.GetSprite(withFrame);
    if (!name.empty() && GameData::IsGame(game, Game::BeastQuarrels) &&
        prize.type == Halvo::EntityTypes::money)
        name = prize.Price().currency == ProfileInfo::PriceCurrency::Gold ? "bonus_gold" : "bonus_silver";
    return name;
}

// Consumables in that same game show their localized description. If the table is not loaded,
// lacks the id or holds another kind of info, the prize's ordinary text is used.
std::string RoulettItem::AwardText(const Halvo::Entity& prize, Game game) {
    if (GameData::IsGame(game, Game::BeastQuarrels) && prize.type == Halvo::EntityTypes::consumable &&
        GameData::consumableInfos) {
        const auto found = GameData::consumableInfos->find(prize.id);
        if (found != GameData::consumableInfos->end())
            if (const auto* info = dynamic_cast<const ConsumableInfo*>(found->second.get()))
                return info->LocalizedDescription(true);
    }
    return prize.Text();
}

void RoulettItem::UpdateElements() {
    if (!Data)
        return;
    // Sectors are numbered from 1: sector 1 gets 0 degrees, sector 3 gets 120. The item is turned
    // by the negative of this, and CheckAwardTab later turns the wheel by the positive value to
    // cancel it.
    AngleOffset = static_cast<float>(Data->sector - 1) * SECTOR_ANGLE;
    const engine::Vector3 angles = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({angles.x, angles.y, -AngleOffset});
    if (Halvo::BgChanger* changer = bgChanger.get())
        changer->SetBg(Data->bgType);
    if (engine::ui::Label* label = lblCount.get())
        label->SetText(Data->entity.Text());
    engine::ui::SlicedSprite* picture = sprite.get();
    if (picture && ShowPrizePicture(picture, Data->entity, useConsumableSpriteWithFrame))
        MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(picture, false);
    // Done here as well, so that labels are upright right after the item's angle changes, without
    // waiting for LateUpdate.
    KeepUpright();
}

// Runs after the frame's Update calls, so the correction uses the angle the wheel has just been
// given.
void RoulettItem::LateUpdate() {
    KeepUpright();
}

// Labels and icons stay upright while the wheel turns.
void RoulettItem::KeepUpright() {
    // The item's world z is undone by its negative: an item standing at 300 degrees gives its
    // labels a local z of -300, which sums to 0. The x and y angles are copied from the item.
    const engine::Vector3 local = transform()->localEulerAngles();
    const float worldZ = transform()->eulerAngles().z;
    for (const engine::Ref<engine::Transform>& upright : objectsToRotateWhenRoulettRotates)
        if (engine::Transform* turned = upright.get())
            turned->SetLocalEulerAngles({local.x, local.y, -worldZ});
}

// Data and AngleOffset are left out because Initialize and UpdateElements fill them at run time.
void RoulettItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("sprite", sprite);
    f("useConsumableSpriteWithFrame", useConsumableSpriteWithFrame);
    f("lblCount", lblCount);
    f("objectsToRotateWhenRoulettRotates", objectsToRotateWhenRoulettRotates);
    f("bgChanger", bgChanger);
}

namespace {

// This client's enabled animal-title sectors.
struct SectorsEnabled {
    // Raised in OnEnable and lowered in OnDisable; the two must stay paired or the background
    // colours lose their alternation.
    int count = 0;
};

}  // namespace

int RoulettItemBQ::Count() {
    return engine::Live<SectorsEnabled>().count;
}

// The colour follows the number of sectors enabled so far, not the sector number: the first gets
// OddBackground, the second white, the third OddBackground again.
void RoulettItemBQ::OnEnable() {
    RoulettItem::OnEnable();
    const int count = ++engine::Live<SectorsEnabled>().count;
    if (engine::ui::Sprite* bg = background.get())
        bg->SetColor(count % 2 != 0 ? engine::Color(OddBackground) : engine::Color::white());
}

void RoulettItemBQ::OnDisable() {
    --engine::Live<SectorsEnabled>().count;
    RoulettItem::OnDisable();
}

void RoulettItemBQ::Fields(engine::FieldVisitor& f) {
    RoulettItem::Fields(f);
    f("background", background);
}

// All items share one position; the angle set in RoulettItem::UpdateElements spreads them around
// the wheel.
engine::Vector3 RoulettFactory::GetPosByIndex(int) const {
    return {};
}

// The page.

void FortunePage::Create() {
    HangarPage::Create();
    instance.Take(this);
    if (engine::ui::Label* label = roulettLockTime.get())
        label->SetText("");
    SetAngle(0);
    // Remembered before any prize is drawn. OnTabChanged goes back to this size each time, so
    // fitting one prize's proportions does not distort the next.
    if (const engine::ui::SlicedSprite* picture = awardWindowSprite.get())
        awardSpriteInitialSize = picture->dimensions();
    // The lock starts out shown and blocks swipes until UpdateElements works out whether an
    // attempt is available.
    if (ActivatedUpDownButton* lock = roulettLock.get())
        lock->gameObject()->SetActive(true);
    for (engine::Ref<engine::GameObject>* button : {&BtnOk, &BtnRotate, &BtnStop})
        if (!*button && roulettSprite) {
            engine::GameObject* placeholder = engine::GameObject::Create("Placeholder");
            placeholder->transform()->SetParent(roulettSprite.get(), false);
            *button = placeholder;
        }
    if (!isManuallyRotation)
        SetShown(BtnRotate, true);
    // Objects without a Button component, such as the placeholders, are skipped here and only
    // serve as on/off flags.
    for (const engine::Ref<engine::GameObject>& button : {BtnOk, BtnRotate, BtnStop})
        if (engine::GameObject* object = button.get())
            if (engine::ui::Button* pressed = object->GetComponent<engine::ui::Button>())
                pressed->clicked() += engine::MakeDelegate(this, &FortunePage::OnButton);
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        if (engine::ui::Button* pressed = take->gameObject()->GetComponent<engine::ui::Button>())
            pressed->clicked() += engine::MakeDelegate(this, &FortunePage::OnButton);
    if (engine::ui::ToggleButtonGroup* group = tabs.get())
        group->onChange() += engine::MakeDelegate(this, &FortunePage::OnTabChanged);
    if (engine::ui::UIItem* area = swipeUIItem.get()) {
        area->onDown() += engine::MakeDelegate(this, &FortunePage::OnSwipeDown);
        area->onUp() += engine::MakeDelegate(this, &FortunePage::OnSwipeUp);
    }
    Dispatcher::Subscribe<EventId::TimerTick, &FortunePage::OnTimerTick>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &FortunePage::OnProfileLoaded>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &FortunePage::OnSettingsSubmited>(this, EVENT_PRIORITY);
}

// Each unsubscription matches a subscription in Create; an event added there needs its counterpart
// here.
void FortunePage::Destroy() {
    HangarPage::Destroy();
    Dispatcher::Unsubscribe<EventId::TimerTick, &FortunePage::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &FortunePage::OnProfileLoaded>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &FortunePage::OnSettingsSubmited>(this);
}

void FortunePage::Init() {
    HangarPage::Init();
    // No sectors are built before the battle tutorial is done. OnSettingsSubmited calls Init
    // again, which gives the page another chance to build them.
    if (!ProfileInfo::IsBattleTutorialCompleted())
        return;
    if (GameData::roulettItems && roulettFactory) {
        std::vector<std::any> sectors;
        for (const RoulettItemInfo& sector : *GameData::roulettItems)
            sectors.emplace_back(sector);
        roulettFactory->CreateAll(sectors, nullptr, true, std::nullopt);
    }
    CheckLastSpin();
}

void FortunePage::Show() {
    HangarPage::Show();
    // The state must be Stop before UpdateElements, which does nothing in any other state. A prize
    // left from an earlier visit then opens the award tab at once.
    SetState(RoulettState::Stop);
    UpdateElements();
    SelectTab(Sector() != 0 ? Tab::Award : Tab::Roulett);
}

// The new state is stored before its action runs, because CheckAwardTab calls UpdateElements,
// which tests for Stop. The previous state is passed on so that only a stop after braking counts
// as the end of a spin.
void FortunePage::SetState(RoulettState value) {
    const RoulettState previous = state;
    state = value;
    switch (value) {
        case RoulettState::Rotate:
            SpinTheRoulett();
            break;
        case RoulettState::Deceleration:
            PrepareDeceleration();
            break;
        case RoulettState::Stop:
            CheckAwardTab(previous);
            break;
        case RoulettState::Drag:
            break;
    }
}

// Gives null when there is no factory, no item for the profile's sector, or an item of another
// type; callers check for it.
RoulettItem* FortunePage::TargetItem() const {
    Factory* factory = roulettFactory.get();
    return factory ? dynamic_cast<RoulettItem*>(factory->GetItemByUniqId(std::to_string(Sector()))) : nullptr;
}

float FortunePage::TargetItemAngle() const {
    const RoulettItem* target = TargetItem();
    return target ? target->CirclePos() : 0;
}

// Rotate lowers the wheel's z, so subtracting it from 360 gives a value that grows as the wheel
// turns: z of 60 means 300 degrees of progress.
float FortunePage::CurRoulettRotationProgress() const {
    const engine::Transform* wheel = roulettSprite.get();
    return wheel ? FULL_TURN - wheel->localEulerAngles().z : FULL_TURN;
}

// Degrees per second, where a swipe across the full screen width counts as one turn. A distance of
// 500 on a screen 1000 wide in 0.25 seconds gives 500 * 360 / 1000 / 0.25 = 720, then clamped to
// the configured range. A swipe of almost no duration gets the minimum speed, which avoids
// dividing by zero.
float FortunePage::ClampedCircularVelocity() const {
    const float time = endTime - startTime;
    if (std::abs(time) < 1e-6F)
        return minStartCircularVelocity;
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    return std::clamp(SwipeDistance() * FULL_TURN / width / time, minStartCircularVelocity,
                      maxStartCircularVelocity);
}

void FortunePage::SpinTheRoulett() {
    // The flag is also held by TakeAward, so a roll cannot start while a reward request is open.
    if (isWaitingServerAnswer)
        return;
    isWaitingServerAnswer = true;
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/gamble/wheel/roll"),
                                     engine::MakeDelegate(this, &FortunePage::OnRollSucceeded),
                                     engine::MakeDelegate(this, &FortunePage::OnRollFailed));
}

void FortunePage::OnRollSucceeded(Http::Response&) {
    OnRolled(true);
}

void FortunePage::OnRollFailed(Http::Response&) {
    OnRolled(false);
}

void FortunePage::OnRolled(bool success) {
    if (success) {
        // The spin date and waiting times are saved before the scene test, so the spin counts even
        // if the player has left the hangar.
        FortuneWheelController::SaveLastTimeSpin();
        FortuneWheelController::RefreshTimeout();
        FortuneWheelController::ResetTimeOnline();
        if (!GameData::IsHangarScene())
            return;
        // Update waits for this flag before braking. The state is left alone here, so the wheel
        // goes on turning without a jump.
        isWaitingServerAnswer = false;
        if (!isManuallyRotation)
            SetShown(BtnStop, true);
        const RoulettItem* target = TargetItem();
        // The event carries the sector of the wheel item, or the profile's sector if no item was
        // found.
        EventInfo_I payload(target && target->Data ? target->Data->sector : Sector());
        Dispatcher::Send<EventId::FortuneWheelRolled>(payload);
        return;
    }
    // A failed roll ends the spin without passing through Deceleration, so CheckAwardTab opens no
    // prize; the wheel then goes back to angle 0.
    if (GameData::IsHangarScene()) {
        FortuneWheelController::RefreshTimeout();
        isWaitingServerAnswer = false;
        if (!isManuallyRotation)
            SetShown(BtnRotate, true);
        SetState(RoulettState::Stop);
    }
    SetAngle(0);
}

// Plans the braking so the wheel covers exactly the distance to the target sector. It reads the
// profile's sector through TargetItemAngle, so it must run after the roll has been answered.
void FortunePage::PrepareDeceleration() {
    sAccumulated = 0;
    const float v = ClampedCircularVelocity();
    // Braking starts from the same speed the free spin used, so the change of state is not
    // visible.
    accelerationSpeed = v;
    // Distance still to turn, brought into one positive turn: target 120 at progress 300 gives
    // -180, which becomes 180. A wheel already on target gets a full turn, since a distance of 0
    // would break the division below.
    float angle = TargetItemAngle() - CurRoulettRotationProgress();
    if (angle < 0)
        angle += FULL_TURN;
    if (angle < ANGLE_EPSILON)
        angle += FULL_TURN;
    s = angle;
    if (maxDeceleration <= 0) {
        engine::Debug::LogError(
            "Wrong parameter maxDeceleration! The Value must be > 0. Set value to default!");
        maxDeceleration = DEFAULT_DECELERATION;
    }
    // From v² - u² = 2as. With v = 500, a final speed of 100 and a limit of 100, braking is 240000
    // and the shortest distance 1200. A distance of 90 grows by 4 whole turns to 1530, which keeps
    // the target sector, and the deceleration becomes 240000 / 3060, about 78.4.
    const float braking = std::abs(stopCircularVelocity * stopCircularVelocity - v * v);
    const float shortest = braking / (2 * maxDeceleration);
    if (s < shortest)
        s += std::ceil((shortest - s) / FULL_TURN) * FULL_TURN;
    acceleration = braking / (2 * s);
}

// Speed is lowered before the step is measured. Either reaching the final speed or covering the
// planned distance ends the spin, whichever comes first, and that last step is not applied;
// CheckAwardTab sets the exact angle instead.
void FortunePage::Brake(float dt) {
    accelerationSpeed -= acceleration * dt;
    if (accelerationSpeed <= stopCircularVelocity) {
        SetState(RoulettState::Stop);
        return;
    }
    const float d = accelerationSpeed * dt;
    sDelta = d;
    sAccumulated += d;
    if (sAccumulated >= s) {
        SetState(RoulettState::Stop);
        return;
    }
    Rotate(d);
}

void FortunePage::CheckAwardTab(RoulettState previous) {
    if (previous != RoulettState::Deceleration)
        return;
    if (Sector() != 0) {
        SelectTab(Tab::Award);
        engine::Debug::Log("Stop roulette");
    }
    UpdateElements();
    // Frame steps rarely add up to the planned distance exactly, so the wheel is set straight to
    // the target's offset, the opposite of the item's own angle.
    if (const RoulettItem* target = TargetItem(); target && roulettSprite) {
        const engine::Vector3 angles = roulettSprite->localEulerAngles();
        roulettSprite->SetLocalEulerAngles({angles.x, angles.y, target->AngleOffset});
    }
}

void FortunePage::Rotate(float angle) {
    if (engine::Transform* wheel = roulettSprite.get()) {
        const engine::Vector3 angles = wheel->localEulerAngles();
        wheel->SetLocalEulerAngles({angles.x, angles.y, angles.z - angle});
    }
}

// Sets an absolute angle, while Rotate adds to the current one. Both use the negative sign, so
// positive values turn the wheel the same way.
void FortunePage::SetAngle(float angle) {
    if (engine::Transform* wheel = roulettSprite.get()) {
        const engine::Vector3 angles = wheel->localEulerAngles();
        wheel->SetLocalEulerAngles({angles.x, angles.y, -angle});
    }
}

void FortunePage::Update() {
    const float dt = engine::Time::deltaTime();
    const float now = engine::Time::realtimeSinceStartup();
    if (isManuallyRotation) {
        switch (state) {
            case RoulettState::Deceleration:
                Brake(dt);
                break;
            case RoulettState::Rotate:
                // Braking needs both the server's answer and the minimum spin time, counted from
                // the end of the swipe. Until then the wheel keeps a constant speed.
                if (!isWaitingServerAnswer && minRotationTime <= now - endTime)
                    SetState(RoulettState::Deceleration);
                else
                    Rotate(ClampedCircularVelocity() * dt);
                break;
            // The wheel follows the pointer while it is held, at the same scale of one turn per
            // screen width that sets the launch speed.
            case RoulettState::Drag: {
                endPos = engine::Input::mousePosition();
                const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
                SetAngle(SwipeDistance() * FULL_TURN / width);
                break;
            }
            case RoulettState::Stop:
                break;
        }
    } else {
        // A negative stopAt means no automatic stop is pending. It is cleared before the call, so
        // it fires once, and it passes the same visibility check as a real press.
        if (stopAt >= 0 && now >= stopAt) {
            stopAt = -1;
            OnBtnStopClick();
        }
        if (state == RoulettState::Deceleration && !isWaitingServerAnswer)
            Brake(dt);
        else if (state == RoulettState::Rotate || state == RoulettState::Deceleration)
            Rotate(ClampedCircularVelocity() * dt);
    }
}

void FortunePage::OnSwipeDown() {
    OnDown();
}

void FortunePage::OnSwipeUp() {
    OnUp();
}

// A page without tabs is treated as showing the wheel.
bool FortunePage::OnRoulettTab() const {
    const engine::ui::ToggleButtonGroup* group = tabs.get();
    return !group || group->selectedIndex() == static_cast<int>(Tab::Roulett);
}

// A drag starts only from rest, with the wheel unlocked and its tab open. The state is set
// directly because Drag has no entry action.
void FortunePage::OnDown() {
    if (!isManuallyRotation || state != RoulettState::Stop || LockShown(roulettLock) || !OnRoulettTab())
        return;
    startPos = engine::Input::mousePosition();
    startTime = engine::Time::realtimeSinceStartup();
    state = RoulettState::Drag;
}

void FortunePage::OnUp() {
    if (!isManuallyRotation || state != RoulettState::Drag || LockShown(roulettLock) || !OnRoulettTab())
        return;
    endPos = engine::Input::mousePosition();
    endTime = engine::Time::realtimeSinceStartup();
    // A swipe that is too short returns to Stop without sending a request, and no award check
    // follows because the previous state was Drag.
    SetState(SwipeDistance() < minSwipeDistance ? RoulettState::Stop : RoulettState::Rotate);
}

void FortunePage::OnBtnRotateClick() {
    SetShown(BtnRotate, false);
    // Builds an artificial horizontal swipe lasting timeDelta, so that the button spin gets its
    // speed from ClampedCircularVelocity just as a real swipe does.
    swipeDistance = 1000.0F * static_cast<float>(MiscTools::random->Next(1, 5));
    endPos = {swipeDistance, 0};
    startPos = {0, 0};
    startTime = engine::Time::realtimeSinceStartup();
    endTime = startTime + timeDelta;
    SetState(RoulettState::Rotate);
    // A random moment between the two limits: with limits of 2 and 5 seconds, a draw of 0.5 stops
    // the wheel 3.5 seconds after the start.
    stopAt = startTime + minTimeToSpin +
             (maxTimeToSpin - minTimeToSpin) * static_cast<float>(MiscTools::random->NextDouble());
}

void FortunePage::OnBtnStopClick() {
    // BtnStop is shown once the roll has succeeded and hidden here, so a press followed by the
    // timed stop starts braking only once.
    if (!Shown(BtnStop))
        return;
    SetShown(BtnStop, false);
    SetShown(BtnOk, true);
    SetState(RoulettState::Deceleration);
}

void FortunePage::UpdateElements() {
    // Timer ticks arrive during a spin too; without this test they would bring back the lock and
    // buttons while the wheel is turning.
    if (!IsActive() || state != RoulettState::Stop)
        return;
    const bool attemptsLeft = !IsAllAttemptsUsed();
    if (engine::ui::Label* label = lblUseNumber.get())
        label->SetText(attemptsLeft
                           ? core::Format("{0} / {1}", CurAttempt(), GameData::roulettAttemptsCount.live())
                           : std::string());
    const bool locked = IsAllAttemptsUsed() || IsWaitingForNextAttempt();
    if (ActivatedUpDownButton* lock = roulettLock.get())
        lock->gameObject()->SetActive(locked);
    // All three are hidden first, then one is shown: BtnOk when locked, BtnRotate otherwise.
    SetShown(BtnRotate, false);
    SetShown(BtnStop, false);
    SetShown(BtnOk, false);
    if (locked) {
        // Two reasons for the lock: with attempts left, the text comes with a countdown that each
        // timer tick renews; with none left, the time is blank.
        if (engine::ui::Label* label = roulettLockText.get())
            label->SetText(Localizer::GetText(attemptsLeft ? "lblFortunePageLockedText"
                                                           : "lblFortunePageAllAttemptsUsed"));
        if (engine::ui::Label* label = roulettLockTime.get())
            label->SetText(attemptsLeft ? Clock::GetTimerString(TimeToNextAttempt(), false) : std::string());
        SetShown(BtnOk, true);
    } else {
        SetShown(BtnRotate, true);
    }
}

void FortunePage::SelectTab(Tab tab) {
    if (engine::ui::ToggleButtonGroup* group = tabs.get()) {
        // A real change of index reaches OnTabChanged through the handler hooked up in Create. If
        // the tab is already selected, it is called directly so that the prize is drawn again.
        if (group->selectedIndex() != static_cast<int>(tab)) {
            group->SetSelectedIndex(static_cast<int>(tab));
            return;
        }
        OnTabChanged(group);
        return;
    }
    for (size_t i = 0; i < pages.size(); ++i)
        SetShown(pages[i], static_cast<int>(i) == static_cast<int>(tab));
}

void FortunePage::OnTabChanged(engine::ui::ToggleButtonGroup* group) {
    const int selected = group ? group->selectedIndex() : 0;
    // The tab index is also the page index, so the order of pages has to match the Tab values.
    for (size_t i = 0; i < pages.size(); ++i)
        SetShown(pages[i], static_cast<int>(i) == selected);
    if (selected != static_cast<int>(Tab::Award) || Sector() == 0)
        return;
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(true);
    const RoulettItem* target = TargetItem();
    if (!target || !target->Data)
        return;
    if (engine::ui::SlicedSprite* picture = awardWindowSprite.get()) {
        picture->SetDimensions(awardSpriteInitialSize);
        if (ShowPrizePicture(picture, target->Data->entity, target->useConsumableSpriteWithFrame))
            MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(picture, awardSpriteInitialSize,
                                                                       false);
    }
    if (engine::ui::Label* label = awardWindowText.get())
        label->SetText(RoulettItem::AwardText(target->Data->entity));
}

void FortunePage::OnButton(engine::GameObject* button) {
    OnClick(button);
}

// Buttons are told apart by object name, so renaming one in the scene disconnects it. The OK
// button leaves the page only while the wheel is at rest.
void FortunePage::OnClick(engine::GameObject* clicked) {
    if (!clicked)
        return;
    const std::string& name = clicked->name();
    if (name == "btnOk" && state == RoulettState::Stop)
        GUIPager::Back();
    else if (name == "btnTakeRoulettAward")
        CollectAward();
    else if (name == "btnRotate" && !isManuallyRotation)
        OnBtnRotateClick();
    else if (name == "btnStop")
        OnBtnStopClick();
}

namespace {

// Looked up on each call, so a change of ad platform in the profile takes effect at once.
const ThirdPartyAdsService* AdsService() {
    return ThirdPartyAdsManager::GetServiceWithName(ProfileInfo::adsPlatform.live());
}

}  // namespace

// With a rewarded video available, the prize is requested only after it has been watched;
// otherwise it is requested straight away.
void FortunePage::CollectAward() {
    const ThirdPartyAdsService* service = AdsService();
    if (!service || !service->HasRewardedVideos()) {
        TakeAward();
        return;
    }
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(false);
    // Lets OnTimerTick call CheckVideo, which turns the button back on. The failure callback only
    // logs, so this is how the player gets to try again.
    isWaitingForVideo = true;
    // The callbacks may run after the page is gone, so they hold a reference and test it instead
    // of capturing this.
    engine::Ref<FortunePage> self(this);
    auto finished = [self] {
        engine::Debug::Log(
            "[Ads] the rewarded video of the fortune wheel was watched; the prize is collected");
        if (FortunePage* page = self.get())
            page->TakeAward();
    };
    auto failed = [] { engine::Debug::Log("[Ads] the rewarded video of the fortune wheel failed to play"); };
    // The prize stays for a later visit.
    auto closed = [] {
        engine::Debug::Log("[Ads] the rewarded video of the fortune wheel was skipped; the prize stays");
        GUIPager::SetActivePage("MainMenu", true, -1);
    };
    auto maintainer =
        std::make_shared<RewardedVideoMaintainer>("FortunePage", finished, failed, closed, nullptr);
    // Once the video is shown, the objects offering it give way to the other group; TakeAward
    // reverses the swap.
    maintainer->OnRewardedVideoShown.Subscribe([self] {
        if (FortunePage* page = self.get()) {
            for (const engine::Ref<engine::GameObject>& object : page->objectsToShowRewardedVideo)
                SetShown(object, false);
            for (const engine::Ref<engine::GameObject>& object : page->objectsToShowDidntLoadVideo)
                SetShown(object, true);
        }
    });
    RewardedVideoController::Instance()->ShowRewardedVideo(std::move(maintainer));
}

// The button comes back as soon as a video is ready again.
void FortunePage::CheckVideo() {
    const ThirdPartyAdsService* service = AdsService();
    if (!service || !service->HasRewardedVideos())
        return;
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(true);
    isWaitingForVideo = false;
}

void FortunePage::TakeAward() {
    // The swap is undone before the waiting test, so the display is restored even when a request
    // is already running and no new one is sent.
    for (const engine::Ref<engine::GameObject>& object : objectsToShowRewardedVideo)
        SetShown(object, true);
    for (const engine::Ref<engine::GameObject>& object : objectsToShowDidntLoadVideo)
        SetShown(object, false);
    if (isWaitingServerAnswer)
        return;
    isWaitingServerAnswer = true;
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(false);
    Http::Manager::StartAsyncRequest(Http::Manager::CreateRequest("/gamble/wheel/reward"),
                                     engine::MakeDelegate(this, &FortunePage::OnRewardSucceeded),
                                     engine::MakeDelegate(this, &FortunePage::OnRewardFailed));
}

void FortunePage::OnRewardSucceeded(Http::Response&) {
    if (!GameData::IsHangarScene())
        return;
    isWaitingServerAnswer = false;
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(true);
    // The wheel tab comes back first, then the counter, lock and buttons are redrawn for the next
    // attempt.
    SelectTab(Tab::Roulett);
    UpdateElements();
}

// The tab and prize stay as they are and the button works again, so the player can repeat the
// request.
void FortunePage::OnRewardFailed(Http::Response&) {
    if (!GameData::IsHangarScene())
        return;
    isWaitingServerAnswer = false;
    if (ActivatedUpDownButton* take = btnTakeAward.get())
        take->SetActivated(true);
}

// Keeps the lock countdown moving and, while a video is awaited, checks whether one is ready.
void FortunePage::OnTimerTick(EventInfo_SimpleEvent&) {
    UpdateElements();
    if (isWaitingForVideo)
        CheckVideo();
}

void FortunePage::OnProfileLoaded(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// Init runs again to rebuild the sectors from the current game data and repeat the last spin
// check.
void FortunePage::OnSettingsSubmited(EventInfo_SimpleEvent&) {
    Init();
    UpdateElements();
}

// Only configured members are visited; run-time values such as the state, stopAt, the braking
// figures and the waiting flags are left out.
void FortunePage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("roulettFactory", roulettFactory);
    f("tabs", tabs);
    f("pages", pages);
    f("awardWindowSprite", awardWindowSprite);
    f("awardWindowText", awardWindowText);
    f("roulettLock", roulettLock);
    f("btnTakeAward", btnTakeAward);
    f("roulettLockText", roulettLockText);
    f("roulettLockTime", roulettLockTime);
    f("lblUseNumber", lblUseNumber);
    f("swipeUIItem", swipeUIItem);
    f("roulettSprite", roulettSprite);
    f("minSwipeDistance", minSwipeDistance);
    f("minStartCircularVelocity", minStartCircularVelocity);
    f("maxStartCircularVelocity", maxStartCircularVelocity);
    f("stopCircularVelocity", stopCircularVelocity);
    f("minRotationTime", minRotationTime);
    f("maxDeceleration", maxDeceleration);
    f("isManuallyRotation", isManuallyRotation);
    f("BtnOk", BtnOk);
    f("BtnRotate", BtnRotate);
    f("BtnStop", BtnStop);
    f("objectsToShowRewardedVideo", objectsToShowRewardedVideo);
    f("objectsToShowDidntLoadVideo", objectsToShowDidntLoadVideo);
    f("timeDelta", timeDelta);
    f("minTimeToSpin", minTimeToSpin);
    f("maxTimeToSpin", maxTimeToSpin);
}
