/*
 * Shows the day's tasks, claims their rewards from the server and reports paid claims to
 * analytics. A profile load goes through OnProfileInfoLoadedFromServer, which reads the model anew
 * and announces the badge number; CreateOrUpdateItems then turns the model into rows, each with
 * its own copy of a task. The rows and the page's own button claim through the static
 * ReceiveReward, whose answer finds the page through the instance slot taken in Init. The menu
 * button hears of the badge number by a static event, so neither object holds the other.
 */
#include "game/quests/QuestsPage.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/VIPManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/RightPanel.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/quests/AnalyticsData.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Indicator.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(QuestsPage, "QuestsPage");
ENGINE_REGISTER_COMPONENT(QuestsItemQuest, "QuestsItemQuest");
ENGINE_REGISTER_COMPONENT(QuestsButton, "QuestsButton");

using HV::Models::Quest;

namespace {

double Now() {
    return GameData::CorrectedCurrentTimeStamp();
}

// The click item on a look-switching button's object.
engine::ui::Button* ClickOf(const engine::Ref<ActivatedUpDownButton>& look) {
    // A missing reference and an object without a click item both give null, so callers have one
    // result to test.
    return look ? look->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}

void SetLook(ActivatedUpDownButton* button, bool active) {
    if (button)
        button->SetActivated(active);
}

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

// --- The page -------------------------------------------------------------------------------------------

void QuestsPage::ReceiveReward(std::optional<int32_t> slot, ActivatedUpDownButton* pressed,
                               std::function<void()> succeeded) {
    // The button goes off before the request starts. Success leaves it off, and the failure answer
    // is what puts it on again.
    SetLook(pressed, false);
    // The button may be destroyed before the answer comes, so the callback keeps a reference to
    // look up again and not the raw pointer.
    engine::Ref<ActivatedUpDownButton> button(pressed);
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/dailyTasks/receive/reward");
    // Slot 0 is a real task, so the test is for presence and not for a non-zero number. Without
    // the field the claim is for the whole set.
    if (slot)
        request->Form().AddField("slot", std::to_string(*slot));
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [slot, succeeded = std::move(succeeded)](Http::Response&) {
            if (succeeded)
                succeeded();
            // The page can be gone by the time of the answer. The claim stays paid, but nothing is
            // reported, because the model the report reads went with the page.
            if (QuestsPage* page = instance)
                page->ReportClaim(slot);
        },
        [button](Http::Response&) { SetLook(button.get(), true); });
}

void QuestsPage::ReportClaim(std::optional<int32_t> slot) const {
    using namespace AnalyticsEnums;
    const Quest* claimed = nullptr;
    if (slot && questsModel && questsModel->Quests)
        for (const Quest& quest : *questsModel->Quests)
            if (quest.SlotId == *slot)
                claimed = &quest;
    // Kill with an amount of 10 becomes "Kill 10". The event log and the mobile report share this
    // text, so a change here alters both.
    const std::string id =
        claimed ? core::Format("{0} {1}", std::string(Quest::ActionName(claimed->Action)), claimed->Amount)
                : std::string("All");
    const bool vip = VIPManager::IsPlayerVip();
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::Quest, Subject::None)
                                   .SetAction(Action::Completed, Subject::Quest, id)
                                   .SetLabel(Subject::PlayerLevel, ProfileInfo::Level())
                                   .SetValue(vip ? 2 : 1));
    // A task paid nothing to a player of this status, or the options name no reward for the set: nothing
    // was earned to report.
    std::optional<ProfileInfo::Price> earned = questsOptionsModel.Reward;
    // The set's reward is the starting value and must be cleared for a single task. Otherwise a
    // task with no price for this player would be reported as earning the whole set's reward: "Hit
    // 5" with only a base price, claimed by a VIP player, has to end with nothing.
    if (claimed) {
        earned.reset();
        if (claimed->Reward)
            earned = claimed->Reward->For(vip);
    }
    if (earned) {
        AnalyticsCurrencyParameters currency;
        AnalyticsWrapper::LogCurrencyEarned(currency.SetCurrency(*earned));
    }
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::Completion)
            .Next(HVAppMetrica::ParameterLevel1::Quest)
            .Next(id)
            .Next(Action::Succeed)
            .Send();
}

// Unseen tasks and rewards ready to take add up. Two unseen tasks, one of them finished, give 3;
// once both are seen the number is 1.
int32_t QuestsPage::BadgeNumber() const {
    return HV::Models::BadgeNumber(questsModel ? &*questsModel : nullptr, savedQuestHashes, Now());
}

bool QuestsPage::IsAllQuestsExpired() const {
    return HV::Models::IsAllQuestsExpired(questsModel ? &*questsModel : nullptr, Now());
}

bool QuestsPage::IsRewardForEachQuestReceived() const {
    return HV::Models::IsRewardForEachQuestReceived(questsModel ? &*questsModel : nullptr);
}

void QuestsPage::OnReceiveAllQuestsRewardClick() {
    ReceiveReward(std::nullopt, btnReceiveAllQuestsReward.get(), nullptr);
}

void QuestsPage::OnBackClick() {
    GUIPager::Back();
}

void QuestsPage::OnProfileInfoLoadedFromServer() {
    const core::JsonNode& section = ProfileInfo::questsDict;
    questsModel = HV::Models::QuestsModel::Read(section.is_object() ? &section : nullptr);
    AnalyticsData::QuestsSync(&*questsModel, Instance() ? HVAppMetrica::AppMetricaWrapper::Live() : nullptr);
    // The hashes are loaded before the badge is announced, since BadgeNumber compares the tasks
    // with them.
    savedQuestHashes = LoadQuestHashesForIndicator();
    AnnounceBadge();
    // Rows are rebuilt at once if the page is the active one; otherwise Show builds them later. In
    // the BeastQuarrels game each load rebuilds them, shown or not.
    if (GUIPager::ActivePageName() == PAGE_NAME || GameData::IsGame(Game::BeastQuarrels))
        CreateOrUpdateItems();
}

void QuestsPage::CreateOrUpdateItems() {
    if (!questsModel || !questsModel->Quests)
        return;
    const std::vector<Quest>& quests = *questsModel->Quests;
    int32_t completed = 0;
    for (const Quest& quest : quests)
        completed += quest.Progress > static_cast<float>(quest.Amount) ? 1 : 0;
    completedQuests = completed;
    // Three conditions must hold together: the set's reward is untaken, each task's reward is
    // taken, and the tasks have not all expired. Two finished tasks with one still to claim leave
    // the button off.
    SetLook(btnReceiveAllQuestsReward.get(),
            !questsModel->IsRewardReceived && IsRewardForEachQuestReceived() && !IsAllQuestsExpired());
    // Rows are destroyed and made anew, not updated in place, so a reference to an old row, such
    // as the one OnClick keeps for its answer, may find nothing afterwards.
    if (Factory* list = factory.get()) {
        list->DestroyAll();
        for (const Quest& quest : quests)
            list->Create(nullptr, {std::any(quest)});
    }
    SetupCharacter();
}

// A missing key, broken JSON, a value that is not a list and an empty list all give nullopt.
// Elements that are not strings are dropped, so ["12", 5, "-3"] yields "12" and "-3".
std::optional<std::vector<std::string>> QuestsPage::LoadQuestHashesForIndicator() {
    if (!engine::PlayerPrefs::HasKey(HASHES_KEY))
        return std::nullopt;
    core::JsonNode list;
    std::string error;
    if (!core::ParseJson(engine::PlayerPrefs::GetString(HASHES_KEY), list, error) || !list.is_array() ||
        list.empty())
        return std::nullopt;
    std::vector<std::string> hashes;
    for (const core::JsonNode& element : list)
        if (element.is_string())
            hashes.push_back(element.get<std::string>());
    return hashes;
}

void QuestsPage::SaveQuestHashesForIndicator() {
    // With no tasks the stored list is kept, so a moment without them does not wipe what the
    // player has seen.
    if (!questsModel || !questsModel->Quests || questsModel->Quests->empty())
        return;
    std::vector<std::string> hashes;
    core::JsonNode list = core::JsonNode::array();
    for (const Quest& quest : *questsModel->Quests) {
        hashes.push_back(HV::Models::GetQuestHash(&quest).value_or(std::string()));
        list.push_back(hashes.back());
    }
    engine::PlayerPrefs::SetString(HASHES_KEY, core::WriteJson(list));
    // A failed save is only logged. The hashes still go to savedQuestHashes below, so the badge
    // treats these tasks as seen at least until the next profile load reads the settings again.
    if (!engine::PlayerPrefs::Save())
        engine::Debug::LogError(
            "Exceeded storage limit (only usually issue on the Web Player) error: the settings were not "
            "saved");
    savedQuestHashes = std::move(hashes);
}

void QuestsPage::Create() {
    HangarPage::Create();
    // Subscribed here and not in Show, so the badge follows profile loads while the page is
    // hidden.
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &QuestsPage::OnProfileLoaded>(this, 3);
    SetLook(btnReceiveAllQuestsReward.get(), false);
    if (engine::GameObject* vip = questsVipItems.get())
        vip->SetActive(VIPManager::IsPlayerVip());
    const core::JsonNode& options = GameDataOptions::questsOptionsDict;
    questsOptionsModel = HV::Models::QuestsOptionsModel::Read(options.is_object() ? &options : nullptr);
    if (PriceRenderer* shown = allQuestsReward.get(); shown && questsOptionsModel.Reward)
        shown->SetPrice(questsOptionsModel.Reward);
}

void QuestsPage::Destroy() {
    HangarPage::Destroy();
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &QuestsPage::OnProfileLoaded>(this);
    // Hide drops this subscription too; doing it here as well covers a page destroyed while still
    // shown.
    Dispatcher::Unsubscribe<EventId::TimerTick, &QuestsPage::OnTimerTick>(this);
    instance.Release(this);
}

void QuestsPage::Init() {
    HangarPage::Init();
    // The slot has to be taken first: the call below looks at Instance to decide whether the
    // mobile analytics wrapper is handed the tasks.
    instance.Take(this);
    // The profile was loaded before the hangar made the page: its tasks are read now, not at the next change.
    OnProfileInfoLoadedFromServer();
}

void QuestsPage::Show() {
    HangarPage::Show();
    // Saving comes before the announcement because opening the page counts as seeing its tasks. In
    // the reverse order the badge would still announce them as new.
    SaveQuestHashesForIndicator();
    AnnounceBadge();
    CreateOrUpdateItems();
    SetQuestsTimer();
    Dispatcher::Subscribe<EventId::TimerTick, &QuestsPage::OnTimerTick>(this, 3);
    if (engine::ui::Button* button = ClickOf(btnReceiveAllQuestsReward))
        button->clicked() += engine::MakeDelegate(this, &QuestsPage::OnTakeAll);
    if (engine::ui::Button* button = btnBack.get())
        button->clicked() += engine::MakeDelegate(this, &QuestsPage::OnBack);
}

// Undoes what Show attached, with the same pairs of object and method. A handler left behind would
// be joined by a second one at the next Show, and one press would claim twice.
void QuestsPage::Hide() {
    HangarPage::Hide();
    Dispatcher::Unsubscribe<EventId::TimerTick, &QuestsPage::OnTimerTick>(this);
    if (engine::ui::Button* button = ClickOf(btnReceiveAllQuestsReward))
        button->clicked() -= engine::MakeDelegate(this, &QuestsPage::OnTakeAll);
    if (engine::ui::Button* button = btnBack.get())
        button->clicked() -= engine::MakeDelegate(this, &QuestsPage::OnBack);
}

void QuestsPage::OnEnable() {
    HangarPage::OnEnable();
    // CreateOrUpdateItems sets the character up too, but returns early without tasks; this call
    // covers that case.
    SetupCharacter();
}

void QuestsPage::OnProfileLoaded(EventInfo_SimpleEvent&) {
    OnProfileInfoLoadedFromServer();
}

void QuestsPage::OnTimerTick(EventInfo_SimpleEvent&) {
    SetQuestsTimer();
}

void QuestsPage::OnTakeAll(engine::GameObject*) {
    OnReceiveAllQuestsRewardClick();
}

void QuestsPage::OnBack(engine::GameObject*) {
    OnBackClick();
}

void QuestsPage::SetQuestsTimer() {
    // The time left is worked out again from the corrected clock on each tick, not counted down,
    // so a missed tick leaves no lasting error.
    if (engine::ui::Label* label = timer.get())
        label->SetText(Clock::GetTimerString(
            HV::Models::SecondsToNextDay(ProfileInfo::nextDayServerTime, Now()), false));
}

void QuestsPage::AnnounceBadge() {
    // The cache is written before the listeners run, so one that reads CachedBadgeNumber in its
    // handler gets the new number.
    cachedBadgeNumber = BadgeNumber();
    badgeNumberUpdated->Invoke(cachedBadgeNumber);
}

void QuestsPage::SetupCharacter() {
    if (SpriteFromRes* character = mainCharacterTexture.get())
        character->SetupCharacterTexture(false);
}

void QuestsPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("factory", factory);
    f("allQuestsReward", allQuestsReward);
    f("btnReceiveAllQuestsReward", btnReceiveAllQuestsReward);
    f("btnBack", btnBack);
    f("questsVipItems", questsVipItems);
    f("timer", timer);
    f("mainCharacterTexture", mainCharacterTexture);
}

// --- A task's row ---------------------------------------------------------------------------------------

engine::Vector2 QuestsItemQuest::GetSize() const {
    const engine::ui::Layout* shape = layout.get();
    if (!shape)
        return {};
    const engine::Vector3 min = shape->GetMinBounds();
    const engine::Vector3 max = shape->GetMaxBounds();
    return {max.x - min.x, max.y - min.y};
}

void QuestsItemQuest::Initialize(const std::vector<std::any>& parameters) {
    quest.reset();
    // The pointer form of any_cast gives null for another type, so a wrong parameter leaves the
    // row without a task instead of throwing. The task is copied: changes to it later do not touch
    // the page's model.
    if (!parameters.empty())
        if (const auto* bound = std::any_cast<Quest>(&parameters[0]))
            quest = *bound;
    if (quest)
        gameObject()->SetName(core::Format("quest_{0}", quest->SlotId));
    // UpdateElements switches this button on but never off, so it has to start from off.
    SetLook(btnReceiveReward.get(), false);
    UpdateElements();
}

std::string QuestsItemQuest::GetUniqId() const {
    return quest ? std::to_string(quest->SlotId) : std::string();
}

engine::Transform* QuestsItemQuest::MainTransform() const {
    return transform();
}

void QuestsItemQuest::UpdateElements() {
    if (!quest)
        return;
    const bool vip = VIPManager::IsPlayerVip();
    // The text key is "qst" plus the action's name, so Kill looks up "qstKill" with the amount as
    // its argument. A new action needs a text under such a key.
    if (engine::ui::Label* label = info.get())
        label->SetText(
            Localizer::GetText("qst" + std::string(Quest::ActionName(quest->Action)), quest->Amount));
    if (PriceRenderer* shown = reward.get(); shown && quest->Reward)
        shown->SetPrice(quest->Reward->For(vip));
    // The amount is the divisor, so a task with an amount of zero leaves the bar as it was. 4 of 5
    // gives 0.8, and 7 of 5 is passed on as 1.4.
    if (ProgressBar* bar = progressBar.get(); bar && quest->Amount > 0)
        bar->SetPercentage(quest->Progress / static_cast<float>(quest->Amount));
    if (quest->Completed()) {
        if (engine::ui::Label* label = info.get())
            label->SetColor(activeQuestColor);
        if (engine::ui::Sprite* coins = sprCoins.get())
            coins->SetColor(engine::Color::white());
        if (engine::ui::Label* label = amount.get())
            label->SetColor(engine::Color::white());
        if (!quest->Expired(Now()) && !quest->IsRewardReceived)
            SetLook(btnReceiveReward.get(), true);
    } else {
        if (engine::ui::Label* label = info.get())
            label->SetColor(inactiveQuestColor);
        if (engine::ui::Label* label = amount.get())
            label->SetColor(inactiveQuestColor);
        // Coins and background change in alpha only, to 0.4 with the default inactive colour, and
        // keep their own tint.
        if (engine::ui::Sprite* coins = sprCoins.get())
            coins->SetColor(WithAlpha(coins->color(), inactiveQuestColor.a));
        if (engine::ui::Sprite* back = bg.get())
            back->SetColor(WithAlpha(back->color(), inactiveQuestColor.a));
    }
    RefreshTakeBonusLabels();
}

void QuestsItemQuest::RefreshTakeBonusLabels() {
    const std::string text =
        Localizer::GetText(quest && quest->IsRewardReceived ? "lblReceived" : "lblTakeBonus");
    for (const engine::Ref<engine::ui::Label>& label : takeBonusTextLabels)
        if (engine::ui::Label* shown = label.get())
            shown->SetText(text);
}

void QuestsItemQuest::OnClick() {
    if (!quest)
        return;
    engine::Ref<QuestsItemQuest> self(this);
    QuestsPage::ReceiveReward(quest->SlotId, btnReceiveReward.get(), [self] {
        if (QuestsItemQuest* row = self.get()) {
            // Marks the row's own copy, so the labels change at once; the page's model is not
            // altered here and follows with a profile load.
            if (row->quest)
                row->quest->IsRewardReceived = true;
            row->RefreshTakeBonusLabels();
        }
    });
}

void QuestsItemQuest::OnEnable() {
    // The claim button must be wired by now. If it is missing nothing is attached, and assigning
    // it later does not attach it either.
    if (engine::ui::Button* button = ClickOf(btnReceiveReward))
        button->clicked() += engine::MakeDelegate(this, &QuestsItemQuest::OnReceiveClicked);
}

void QuestsItemQuest::OnDisable() {
    if (engine::ui::Button* button = ClickOf(btnReceiveReward))
        button->clicked() -= engine::MakeDelegate(this, &QuestsItemQuest::OnReceiveClicked);
}

void QuestsItemQuest::OnReceiveClicked(engine::GameObject*) {
    OnClick();
}

void QuestsItemQuest::Fields(engine::FieldVisitor& f) {
    f("info", info);
    f("bg", bg);
    f("btnReceiveReward", btnReceiveReward);
    f("progressBar", progressBar);
    f("reward", reward);
    f("sprCoins", sprCoins);
    f("amount", amount);
    f("activeQuestColor", activeQuestColor);
    f("inactiveQuestColor", inactiveQuestColor);
    f("takeBonusTextLabels", takeBonusTextLabels);
    f("layout", layout);
}

// --- The main menu's button -----------------------------------------------------------------------------

bool QuestsButton::IsQuestsAvailable() {
    // The badge has to be enabled and active through all its parents. Without a live button the
    // answer is false.
    const QuestsButton* button = instance;
    const Indicator* shown = button ? button->questsIndicator.get() : nullptr;
    return shown && shown->gameObject()->activeInHierarchy() && shown->enabled();
}

void QuestsButton::Clicked() {
    // A press during a swipe over the panel must not open the page. If a link from the panel to
    // its scroll area is missing, the press counts as a click.
    const RightPanel* panel = RightPanel::Instance();
    const ScrollableVerticalPanel* column = panel ? panel->rightPanel.get() : nullptr;
    const engine::ui::ScrollArea* area = column ? column->scrollableArea.get() : nullptr;
    if (area && area->IsSwipeScrollingInProgress())
        return;
    GUIPager::SetActivePage(QuestsPage::PAGE_NAME, true, QuestsPage::CURRENT_QUESTS_VOICE);
}

void QuestsButton::Awake() {
    instance.Take(this);
    // The event lives in static state and outlasts this button, so OnDestroy has to remove the
    // handler.
    QuestsPage::BadgeNumberUpdated() += engine::MakeDelegate(this, &QuestsButton::OnNumber);
    OnNumber(QuestsPage::CompletedQuests());
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() += engine::MakeDelegate(this, &QuestsButton::OnClick);
}

void QuestsButton::OnDestroy() {
    instance.Release(this);
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() -= engine::MakeDelegate(this, &QuestsButton::OnClick);
    QuestsPage::BadgeNumberUpdated() -= engine::MakeDelegate(this, &QuestsButton::OnNumber);
}

void QuestsButton::OnNumber(const int32_t& number) {
    if (Indicator* shown = questsIndicator.get())
        shown->SetValue(number >= 1 ? std::to_string(number) : std::string());
}

void QuestsButton::OnClick(engine::GameObject*) {
    Clicked();
}

void QuestsButton::Fields(engine::FieldVisitor& f) {
    f("questsIndicator", questsIndicator);
}
