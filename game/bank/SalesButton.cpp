/*
 * Start settles which of three states the button takes: removed when no sale runs or its end has
 * passed, a black friday sprite without a countdown, or a countdown. In the last one a HalvoTimer
 * on offersEndTime triggers the removal, while timer ticks rewrite the remaining time. OnDestroy
 * takes the subscriptions back, with countingDown recording whether the countdown's were made.
 */
#include "game/bank/SalesButton.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "game/bank/SpecialOffersPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/hangar/RightPanel.h"
#include "game/ui/Aligners.h"
#include "game/ui/ButtonsPanel.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SalesButton, "SalesButton");

void SalesButton::Start() {
    if (!GameData::IsSaleGoing() ||
        GameData::CorrectedCurrentTimeStamp() > static_cast<double>(GameData::offersEndTime.live())) {
        // Returning before anything is subscribed leaves countingDown false and no cached button,
        // so OnDestroy has nothing to undo.
        SalesEndHandler();
        return;
    }
    if (engine::GameObject* sprite = sprBlackFriday.get())
        sprite->SetActive(GameData::isBlackFriday);
    // On black friday neither the timer nor the ticks are subscribed, so passing offersEndTime
    // does not remove a button that is already up.
    if (GameData::isBlackFriday) {
        if (engine::GameObject* layout = remainsLayout.get())
            layout->SetActive(false);
    } else if (lblRemains) {
        HalvoTimer::Subscribe(GameData::offersEndTime,
                              engine::MakeDelegate(this, &SalesButton::SalesEndHandler), false);
        Dispatcher::Subscribe<EventId::TimerTick, &SalesButton::OnTimerTick>(this, 3);
        countingDown = true;
        Refresh(true);
    }
    cachedSalesButton = gameObject()->GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = cachedSalesButton.get())
        button->clicked() += engine::MakeDelegate(this, &SalesButton::OnClick);
}

void SalesButton::OnTimerTick(EventInfo_SimpleEvent&) {
    Refresh(false);
}

void SalesButton::Refresh(bool manual) {
    engine::GameObject* layout = remainsLayout.get();
    engine::ui::Label* label = lblRemains.get();
    if (!Localizer::Loaded() || !layout || !label || (!gameObject()->activeInHierarchy() && !manual))
        return;
    // The clock is cut to whole seconds: with the end at 1700003600 and a clock of 1700003590.7,
    // the label is given 10.
    const int64_t now = core::TruncateToInt64(GameData::CorrectedCurrentTimeStamp());
    label->SetText(Clock::GetTimerString(GameData::offersEndTime.live() - now, false));
    // Aligning comes after the text is set, since the new text may have another width.
    if (auto* horizontal = layout->GetComponent<HorizontalLayout>())
        horizontal->Align();
    else if (auto* aligner = layout->GetComponent<UniAligner>())
        aligner->Align();
    else
        engine::Debug::LogError("There is no aligner components in here");
}

void SalesButton::OnClick(engine::GameObject*) {
    Clicked();
}

void SalesButton::Clicked() {
    const RightPanel* panel = RightPanel::Instance();
    const ScrollableVerticalPanel* column = panel ? panel->rightPanel.get() : nullptr;
    const engine::ui::ScrollArea* area = column ? column->scrollableArea.get() : nullptr;
    // A click during a swipe is dropped. If the panel, its column or the scroll area is missing,
    // area is null and the page opens.
    if (area && area->IsSwipeScrollingInProgress())
        return;
    GUIPager::SetActivePage(SpecialOffersPage::PAGE_NAME, true, OFFERS_ENTER_VOICE);
}

void SalesButton::SalesEndHandler() {
    // Hiding comes before destroying because SalesButtonBQ::Start reads activeSelf right after the
    // base Start and would otherwise switch the button on again.
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

void SalesButton::OnDestroy() {
    if (engine::ui::Button* button = cachedSalesButton.get())
        button->clicked() -= engine::MakeDelegate(this, &SalesButton::OnClick);
    if (!countingDown)
        return;
    HalvoTimer::Unsubscribe(GameData::offersEndTime,
                            engine::MakeDelegate(this, &SalesButton::SalesEndHandler));
    Dispatcher::Unsubscribe<EventId::TimerTick, &SalesButton::OnTimerTick>(this);
}

void SalesButton::Fields(engine::FieldVisitor& f) {
    f("sprBlackFriday", sprBlackFriday);
    f("lblTimeLimitedSales", lblTimeLimitedSales);
    f("lblRemains", lblRemains);
    f("remainsLayout", remainsLayout);
}
