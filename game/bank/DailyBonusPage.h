/*
 * Declares the calendar page and the cell its list makes for each day. The page hands each cell
 * its day through Initialize, and the cell derives its look from that and from the profile. The
 * page is reached through a static instance slot, so it can be opened from elsewhere without a
 * reference to it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/DailyBonusInfo.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

class ActivatedUpDownButton;
class ActivationScriptBase;

namespace Halvo {
class BgChanger;
}

namespace Http {
class Response;
}

// One day of the daily bonus calendar: its award and whether it is passed, today, coming or missed.
class DailyBonusItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::ui::SlicedSprite> sprite;
    // Passed to the award's GetSprite when the name of the picture is chosen.
    bool useConsumableSpriteWithFrame = true;
    std::vector<engine::Ref<engine::ui::Label>> dayNumLabels;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::Label> lblCountVip;
    engine::Ref<engine::ui::Sprite> currencySprite;
    // Of this look and the three below, UpdateElements switches on the one for the day's state:
    // passed, today, coming or missed.
    engine::Ref<ActivatedUpDownButton> objectsToChangeAlphaWhenDayPassed;
    engine::Ref<ActivatedUpDownButton> objectsToActivateForCurrentDay;
    engine::Ref<ActivatedUpDownButton> objectsToActivateInFutureDays;
    engine::Ref<ActivatedUpDownButton> objectsToActivateInMissedDays;
    engine::Ref<Halvo::BgChanger> bgChanger;
    // One look shared by all four states; the flags below say in which of them it is on. With the
    // default flags it stays off.
    engine::Ref<ActivatedUpDownButton> specialActivator;
    bool specialActivator_passedDay = false;
    bool specialActivator_curDay = false;
    bool specialActivator_futureDay = false;
    bool specialActivator_missedDay = false;
    bool useManualDimensionsSprite = false;
    // Zero-based: the info's day minus 1, so the labels show DayIndex + 1.
    int32_t DayIndex = 0;
    // Empty until Initialize receives an info; until then UpdateElements does nothing.
    std::optional<DailyBonusInfo> data;
    // The cell's VIP part; may be absent.
    engine::Ref<engine::ui::Button> btnVip;

    // The VIP part leads to the bank's VIP tab, without a question.
    void OnClick(engine::GameObject* clicked);
    void Awake() override;
    void OnDestroy() override;
    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return std::to_string(DayIndex); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;
    bool IsDestroyed() const { return gameObject() == nullptr; }

    void Fields(engine::FieldVisitor& f) override;
};

// The queued hangar page "DailyBonus": the calendar of the daily battle bonus, from which the player takes
// today's award once a day; the server pays it.
class DailyBonusPage : public HangarPage, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "DailyBonus";

    engine::Ref<Factory> factory;
    engine::Ref<engine::ui::Label> header;
    engine::Color header_firstStringColor = engine::Color::white();
    engine::Color header_playEverydayColor = engine::Color::white();
    engine::Color header_gameNameColor = engine::Color::white();
    engine::Color header_toGetBonusColor = engine::Color::white();
    engine::Ref<ActivationScriptBase> toggleButtonsActivator;
    engine::Ref<engine::ui::Button> btnTakeBonus;
    // True from the press until the response, so that repeated presses send one request.
    bool btnDisabled = false;

    static DailyBonusPage* Instance() { return instance; }
    static void OpenOrUpdate();
    void OpenPage() { OpenOrUpdate(); }
    void OnClick(engine::GameObject* clicked);
    void OnTakeBonusClick();
    void CreateOrUpdateItems();

    // Nothing is prepared at these two steps; the page fills itself in Show.
    void BeforeActivation() override {}
    void Activated() override {}
    void Create() override;
    void Destroy() override;
    void Show() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTakeButton(engine::GameObject*);
    void OnSucceeded(Http::Response&);
    void OnFailed(Http::Response&);

    // Balances at the moment of the press, from which OnSucceeded works out the award.
    int32_t goldBefore = 0;
    int32_t silverBefore = 0;

    static constexpr core::InstanceSlot<DailyBonusPage> instance{};
};
