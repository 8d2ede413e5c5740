/*
 * Passes the list-item calls on to the card that shares its game object and keeps that card's
 * countdown text current until the sale ends. Initialize picks the card and must run before the
 * forwarding calls mean anything, since until then they return defaults. Timer ticks rewrite the
 * label only between OnEnable and OnDisable. The end of the sale and an ordinary destruction both
 * pass through DestroyHandler, whose flag lets the cleanup run once.
 */
#include "game/bank/SpecialOffer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SpecialOffer, "SpecialOffer");

bool SpecialOffer::SpecialOfferIsActive() {
    return GameData::CorrectedCurrentTimeStamp() < static_cast<double>(GameData::offersEndTime.live());
}

IItem* SpecialOffer::BaseItem() const {
    return dynamic_cast<IItem*>(baseItem.get());
}

void SpecialOffer::Initialize(const std::vector<std::any>& parameters) {
    baseItem = nullptr;
    // Skipping this component matters because it is an IItem too: picking itself would make every
    // forwarded call recurse without end.
    for (engine::Component* component : gameObject()->GetComponents<engine::Component>()) {
        if (component != this && dynamic_cast<IItem*>(component)) {
            baseItem = component;
            break;
        }
    }
    if (IItem* item = BaseItem())
        item->Initialize(parameters);
    Refresh(true);
    HalvoTimer::Subscribe(GameData::offersEndTime,
                          engine::MakeDelegate(this, &SpecialOffer::OffersEndTimeHandler), false);
}

void SpecialOffer::UpdateElements() {
    Refresh(true);
}

engine::Vector2 SpecialOffer::GetSize() const {
    const IItem* item = BaseItem();
    return item ? item->GetSize() : engine::Vector2();
}

std::string SpecialOffer::GetUniqId() const {
    const IItem* item = BaseItem();
    return item ? item->GetUniqId() : std::string();
}

engine::Transform* SpecialOffer::MainTransform() const {
    const IItem* item = BaseItem();
    return item ? item->MainTransform() : transform();
}

void SpecialOffer::OnTimerTick(EventInfo_SimpleEvent&) {
    Refresh(false);
}

void SpecialOffer::Refresh(bool manual) {
    engine::ui::Label* label = lblRemains.get();
    // Ticks skip an inactive card; a manual refresh writes the label even then.
    if (!Localizer::Loaded() || !label || (!manual && !gameObject()->activeInHierarchy()))
        return;
    // Whole seconds are subtracted, so an end of 1700003600 and a clock at 1700003535.4 give 65
    // seconds.
    const int64_t now = core::TruncateToInt64(GameData::CorrectedCurrentTimeStamp());
    label->SetText(Clock::GetTimerString(GameData::offersEndTime.live() - now, false));
}

void SpecialOffer::OffersEndTimeHandler() {
    if (onDestroyWasCalled)
        return;
    // Deactivating comes first, so OnDisable drops the tick subscription before the object is
    // destroyed. DestroyHandler then sets the flag, and a later OnDestroy does not unsubscribe
    // from the sale timer again.
    gameObject()->SetActive(false);
    DestroyHandler();
    engine::Object::Destroy(gameObject());
}

void SpecialOffer::DestroyHandler() {
    if (onDestroyWasCalled)
        return;
    onDestroyWasCalled = true;
    HalvoTimer::Unsubscribe(GameData::offersEndTime,
                            engine::MakeDelegate(this, &SpecialOffer::OffersEndTimeHandler));
}

void SpecialOffer::OnEnable() {
    Refresh(true);
    Dispatcher::Subscribe<EventId::TimerTick, &SpecialOffer::OnTimerTick>(this, 3);
}

void SpecialOffer::OnDisable() {
    Dispatcher::Unsubscribe<EventId::TimerTick, &SpecialOffer::OnTimerTick>(this);
}

void SpecialOffer::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TimerTick, &SpecialOffer::OnTimerTick>(this);
    DestroyHandler();
}

void SpecialOffer::Fields(engine::FieldVisitor& f) {
    f("lblRemains", lblRemains);
}
