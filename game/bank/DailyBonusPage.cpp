/*
 * Shows the daily bonus calendar as a list of day cells and sends the server the request that
 * takes today's award. OpenOrUpdate queues the page or, if it is already active, rebuilds its
 * cells; Show fills the header, the list and the take button. Each cell gets a copy of its day's
 * info through Initialize and picks its look by comparing its day with the counters in
 * ProfileInfo. The take button locks itself and records the balances before the request; the
 * response handlers unlock it, and on success the difference goes to the log and to analytics.
 */
#include "game/bank/DailyBonusPage.h"

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/bundles/AtlasesManager.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/BgChanger.h"
#include "game/ui/Localizer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(DailyBonusPage, "DailyBonusPage");
ENGINE_REGISTER_COMPONENT(DailyBonusItem, "DailyBonusItem");

namespace {

constexpr float NAVAL_PICTURE_SCALE = 2;

std::string Mark(engine::Color color) {
    return HelpTools::To2DToolKitColorFormatString(color, "^C");
}

void Switch(const engine::Ref<ActivatedUpDownButton>& look, bool on) {
    if (ActivatedUpDownButton* button = look.get())
        button->SetActivated(on);
}

}  // namespace

void DailyBonusItem::Awake() {
    if (engine::ui::Button* button = btnVip.get())
        button->clicked() += engine::MakeDelegate(this, &DailyBonusItem::OnClick);
}

void DailyBonusItem::OnDestroy() {
    if (engine::ui::Button* button = btnVip.get())
        button->clicked() -= engine::MakeDelegate(this, &DailyBonusItem::OnClick);
}

void DailyBonusItem::OnClick(engine::GameObject*) {
    HangarController::NavigateToVipShop(false);
}

// The size is the background's dimensions under its own local scale: 200 by 100 at scale 0.5 gives
// 100 by 50. Scales of parents are not counted, and without a background a default vector is
// returned.
engine::Vector2 DailyBonusItem::GetSize() const {
    const engine::ui::SlicedSprite* bg = sizeBg.get();
    if (!bg)
        return {};
    const engine::Vector3 scale = bg->transform()->localScale();
    return {bg->dimensions().x * scale.x, bg->dimensions().y * scale.y};
}

// The first parameter must hold a DailyBonusInfo by value, as CreateOrUpdateItems packs it. The
// pointer form of any_cast gives null for another type instead of throwing, and then the cell
// keeps the info it had, or stays unfilled if it had none.
void DailyBonusItem::Initialize(const std::vector<std::any>& parameters) {
    if (parameters.empty())
        return;
    if (const auto* info = std::any_cast<DailyBonusInfo>(&parameters[0]))
        data = *info;
    if (!data)
        return;
    // Days count from 1 and indexes from 0: day 3 gets DayIndex 2, which is also the id GetUniqId
    // returns.
    DayIndex = data->day - 1;
    gameObject()->SetName(core::Format("day_{0:00}", data->day));
    UpdateElements();
}

engine::Transform* DailyBonusItem::MainTransform() const {
    return transform();
}

void DailyBonusItem::UpdateElements() {
    if (!data)
        return;
    const Halvo::EntityVip& award = data->entity;
    if (Halvo::BgChanger* changer = bgChanger.get())
        changer->SetBg(data->bgType);
    for (const engine::Ref<engine::ui::Label>& label : dayNumLabels)
        if (engine::ui::Label* shown = label.get())
            shown->SetText(std::to_string(DayIndex + 1));
    if (engine::ui::Label* label = lblCount.get())
        label->SetText(award.Text());
    if (engine::ui::Label* label = lblCountVip.get())
        label->SetText(award.VipText());
    if (engine::ui::Sprite* currency = currencySprite.get()) {
        const bool money = award.type == Halvo::EntityTypes::money;
        currency->gameObject()->SetActive(money);
        if (money)
            currency->SetSprite(award.Price().SpriteName());
    }
    if (engine::ui::SlicedSprite* picture = sprite.get()) {
        const std::string name = award.GetSprite(useConsumableSpriteWithFrame);
        picture->gameObject()->SetActive(!name.empty());
        if (!name.empty()) {
            // The collection is set before the sprite name, because the name belongs to it; the
            // resize follows, because it needs the new texture's proportions. Without an atlas for
            // the type the picture keeps its present collection.
            if (const engine::ui::SpriteCollection* atlas = AtlasesManager::GetAtlasDataByEntity(award.type))
                picture->SetCollection(atlas->name());
            picture->SetSprite(name);
            MiscTools::ResizeSlicedSpriteAccordingToTextureProportions(picture, useManualDimensionsSprite);
            // The scale is assigned, not multiplied, so repeated updates do not make the picture
            // grow.
            picture->transform()->SetLocalScale({NAVAL_PICTURE_SCALE, NAVAL_PICTURE_SCALE, 1});
        }
    }
    // Everything is switched off before one state is switched on, so a cell updated after its
    // day's state has changed keeps no trace of the old look.
    for (const engine::Ref<ActivatedUpDownButton>* look :
         {&objectsToChangeAlphaWhenDayPassed, &objectsToActivateForCurrentDay, &objectsToActivateInFutureDays,
          &objectsToActivateInMissedDays, &specialActivator})
        Switch(*look, false);
    const int32_t days =
        GameData::dailyBonusInfos ? static_cast<int32_t>(GameData::dailyBonusInfos->size()) : 0;
    const int32_t day = DayIndex + 1;
    const int32_t today = ProfileInfo::dailyBonusDay;
    // Missed days are counted from the end of the calendar and tested first, so they win over the
    // comparison with today. With 30 days and 2 missed the limit is index 28, which marks days 29
    // and 30; with none missed the limit is 30 and no cell reaches it.
    if (DayIndex >= days - ProfileInfo::dailyBonusMissed) {
        Switch(objectsToActivateInMissedDays, true);
        // The special look was switched off above, so a false flag leaves it off in this state.
        Switch(specialActivator, specialActivator_missedDay);
    } else if (day == today) {
        Switch(objectsToActivateForCurrentDay, true);
        Switch(specialActivator, specialActivator_curDay);
    } else if (day < today) {
        Switch(objectsToChangeAlphaWhenDayPassed, true);
        Switch(specialActivator, specialActivator_passedDay);
    } else {
        Switch(objectsToActivateInFutureDays, true);
        Switch(specialActivator, specialActivator_futureDay);
    }
}

void DailyBonusItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("sprite", sprite);
    f("useConsumableSpriteWithFrame", useConsumableSpriteWithFrame);
    f("dayNumLabels", dayNumLabels);
    f("lblCount", lblCount);
    f("lblCountVip", lblCountVip);
    f("currencySprite", currencySprite);
    f("objectsToChangeAlphaWhenDayPassed", objectsToChangeAlphaWhenDayPassed);
    f("objectsToActivateForCurrentDay", objectsToActivateForCurrentDay);
    f("objectsToActivateInFutureDays", objectsToActivateInFutureDays);
    f("objectsToActivateInMissedDays", objectsToActivateInMissedDays);
    f("bgChanger", bgChanger);
    f("specialActivator", specialActivator);
    f("specialActivator_passedDay", specialActivator_passedDay);
    f("specialActivator_curDay", specialActivator_curDay);
    f("specialActivator_futureDay", specialActivator_futureDay);
    f("specialActivator_missedDay", specialActivator_missedDay);
    f("useManualDimensionsSprite", useManualDimensionsSprite);
    f("btnVip", btnVip);
}

// Does nothing until the page exists and the calendar has at least one day. On the active page
// only the cells are rebuilt; otherwise the page is queued once, however often this is called
// while it waits.
void DailyBonusPage::OpenOrUpdate() {
    DailyBonusPage* page = instance;
    if (!page || !GameData::dailyBonusInfos || GameData::dailyBonusInfos->empty())
        return;
    if (GUIPager::ActivePageName() == PAGE_NAME) {
        page->CreateOrUpdateItems();
        return;
    }
    if (!GUIPager::QueueContainsPage(PAGE_NAME))
        GUIPager::EnqueuePage(PAGE_NAME, false, -1);
}

void DailyBonusPage::Create() {
    HangarPage::Create();
    instance.Take(this);
    if (engine::ui::Button* button = btnTakeBonus.get())
        button->clicked() += engine::MakeDelegate(this, &DailyBonusPage::OnTakeButton);
}

void DailyBonusPage::Destroy() {
    HangarPage::Destroy();
    if (engine::ui::Button* button = btnTakeBonus.get())
        button->clicked() -= engine::MakeDelegate(this, &DailyBonusPage::OnTakeButton);
}

void DailyBonusPage::Show() {
    HangarPage::Show();
    if (engine::ui::Label* label = header.get())
        label->SetText(Localizer::GetText("lblBonusText", Mark(header_firstStringColor),
                                          Mark(header_playEverydayColor), Mark(header_gameNameColor),
                                          engine::Application::productName(), Mark(header_toGetBonusColor)));
    CreateOrUpdateItems();
    // The list is scrolled after its cells are made, and the day turns into an index: day 5
    // scrolls to item 4.
    if (Factory* list = factory.get())
        list->ScrollToItem(ProfileInfo::dailyBonusDay - 1);
    if (ActivationScriptBase* activator = toggleButtonsActivator.get())
        activator->SetActivated(ProfileInfo::dailyBonusIsAvailable);
    if (engine::ui::Button* button = btnTakeBonus.get())
        button->gameObject()->SetActive(ProfileInfo::dailyBonusIsAvailable);
}

void DailyBonusPage::CreateOrUpdateItems() {
    Factory* list = factory.get();
    if (!list || !GameData::dailyBonusInfos)
        return;
    // Each day is copied into its own std::any of the type that DailyBonusItem::Initialize casts
    // to; another type here would leave the cells unfilled.
    std::vector<std::any> days;
    for (const DailyBonusInfo& day : *GameData::dailyBonusInfos)
        days.emplace_back(day);
    list->CreateAll(days, nullptr, false, std::nullopt);
}

// Clicks are told apart by the name of the clicked object, so renaming either object stops its
// action here; other names are ignored.
void DailyBonusPage::OnClick(engine::GameObject* clicked) {
    if (!clicked)
        return;
    if (clicked->name() == "btnOpenDailyBonusPage")
        OpenOrUpdate();
    else if (clicked->name() == "btnOk")
        GUIPager::Back();
}

void DailyBonusPage::OnTakeButton(engine::GameObject*) {
    OnTakeBonusClick();
}

void DailyBonusPage::OnTakeBonusClick() {
    // A second press while the request is under way is dropped. Both response handlers clear the
    // flag, and a new way out of the request must do so too, or the button stays dead.
    if (btnDisabled)
        return;
    btnDisabled = true;
    // The balances are taken before the request, because OnSucceeded works out the award only as a
    // difference.
    goldBefore = ProfileInfo::Gold();
    silverBefore = ProfileInfo::Silver();
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/player/getDailyBattleBonus");
    request->Form().AddField("playerId", ProfileInfo::profileId.live());
    Http::Manager::StartAsyncRequest(std::move(request),
                                     engine::MakeDelegate(this, &DailyBonusPage::OnSucceeded),
                                     engine::MakeDelegate(this, &DailyBonusPage::OnFailed));
}

void DailyBonusPage::OnSucceeded(Http::Response&) {
    GUIPager::ToMainMenu();
    btnDisabled = false;
    EventInfo_I payload(ProfileInfo::dailyBonusDay);
    Dispatcher::Send<EventId::DailyBonusTaken>(payload);
    // With 100 silver before the request and 150 now, 50 is logged and reported as earned.
    const int32_t silver = ProfileInfo::Silver() - silverBefore;
    const int32_t gold = ProfileInfo::Gold() - goldBefore;
    engine::Debug::Log(core::Format("Daily bonus of day {0} taken: silver +{1}, gold +{2}",
                                    ProfileInfo::dailyBonusDay.live(), silver, gold));
    AnalyticsWrapper::LogCurrencyEarned(AnalyticsCurrencyParameters()
                                            .SetCurrency(ProfileInfo::PriceCurrency::Silver, silver)
                                            .SetCurrency(ProfileInfo::PriceCurrency::Gold, gold));
}

// A failure also leads to the main menu, but sends no event and no analytics; the button can be
// pressed again afterwards.
void DailyBonusPage::OnFailed(Http::Response&) {
    btnDisabled = false;
    GUIPager::ToMainMenu();
    engine::Debug::LogError("Failed to obtain daily bonus");
}

// While today's award can still be taken, Back keeps the calendar open.
void DailyBonusPage::Update() {
    if (GUIPager::ActivePageName() == PAGE_NAME && Halvo::Input::GetButtonDown("Back") &&
        !ProfileInfo::dailyBonusIsAvailable)
        GUIPager::Back();
}

void DailyBonusPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("factory", factory);
    f("header", header);
    f("header_firstStringColor", header_firstStringColor);
    f("header_playEverydayColor", header_playEverydayColor);
    f("header_gameNameColor", header_gameNameColor);
    f("header_toGetBonusColor", header_toGetBonusColor);
    f("toggleButtonsActivator", toggleButtonsActivator);
    f("btnTakeBonus", btnTakeBonus);
}
