/*
 * Shows the battle's short notices and the out-of-map warning through one shared instance. Awake
 * indexes the configured kinds by name, hides the line and subscribes to the bus. The static
 * ShowBonus calls look up that instance and end in Show, which plays the sound, fills the line and
 * starts the coroutine that hides it again. The line is switched in SetBonusVisible, which also
 * announces the switch on the bus. Opening the score table hides both notice and warning, opening
 * the battle settings just the notice.
 */
#include "game/hud/Notifier.h"

#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/MiscTools.h"
#include "game/hud/panels/StatTable.h"
#include "game/hud/panels/StatTableRow.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(Notifier, "Notifier");

namespace {

constexpr core::InstanceSlot<Notifier> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr float OUT_OF_MAP_INTERVAL = 2;

// Returns a pointer into the table, or null for an unknown name. It stays valid while the entry
// does; the notifier fills its table in Awake and removes nothing from it.
const Notifier::BonusData* Entry(const std::map<std::string, Notifier::BonusData>& table,
                                 const std::string& name) {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace

void NotifierBonusData::Fields(engine::FieldVisitor& f) {
    f("name", name);
    f("locKey", locKey);
    f("sprite", sprite);
    f("objectsToActivate", objectsToActivate);
}

void BonusNotify::Fields(engine::FieldVisitor& f) {
    f("topText", topText);
    f("bottomText", bottomText);
    f("bottomSprite", bottomSprite);
    f("instance", instance);
}

// As in the two setters below, a missing label or icon is skipped, so a line without one of its
// parts still shows the others.
void BonusNotify::SetDescription(const std::string& text) {
    if (engine::ui::Label* label = topText.get())
        label->SetText(text);
}

void BonusNotify::SetCount(const std::string& text) {
    if (engine::ui::Label* label = bottomText.get())
        label->SetText(text);
}

void BonusNotify::SetSprite(const std::string& spriteName) {
    if (engine::ui::Sprite* sprite = bottomSprite.get())
        sprite->SetSprite(spriteName);
}

void Notifier::Fields(engine::FieldVisitor& f) {
    f("bonusNotify", bonusNotify);
    f("outOfMapNotify", outOfMapNotify);
    f("bonusesData", bonusesData);
}

Notifier* Notifier::Instance() {
    return instance;
}

void Notifier::Awake() {
    instance.Take(this);
    // Of two entries with the same name the later one wins. Lookups use this index, so a change to
    // bonusesData after Awake has no effect.
    for (const BonusData& data : bonusesData)
        bonusesDataDic.insert_or_assign(data.name, data);
    // Comes after the index is filled, since hiding walks the index to switch off the extra
    // objects of every kind.
    SetBonusVisible(false);
    Subscribe(true);
}

void Notifier::OnDestroy() {
    instance.Release(this);
    Subscribe(false);
}

// Both branches must name the same handlers: one that is subscribed but not unsubscribed would
// leave the bus with a notifier that is gone.
void Notifier::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::OnStatTableChangeVisibility, &Notifier::OnStatTableChangeVisibility>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::OnBattleSettingsChangeVisibility,
                              &Notifier::OnBattleSettingsChangeVisibility>(this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::OnStatTableChangeVisibility, &Notifier::OnStatTableChangeVisibility>(
            this);
        Dispatcher::Unsubscribe<EventId::OnBattleSettingsChangeVisibility,
                                &Notifier::OnBattleSettingsChangeVisibility>(this);
    }
}

void Notifier::OnStatTableChangeVisibility(EventInfo_B& info) {
    // Closing the table brings nothing back: a notice hidden by it stays hidden.
    if (!info.bool1)
        return;
    SetBonusVisible(false);
    StopOutOfMapNotify();
}

void Notifier::OnBattleSettingsChangeVisibility(EventInfo_B& info) {
    if (info.bool1)
        SetBonusVisible(false);
}

// The event goes out on every call, even when the state stays the same or no line is set. Two
// notices in a row therefore send true twice.
void Notifier::SetBonusVisible(bool visible) {
    if (engine::GameObject* line = bonusNotify.instance.get())
        line->SetActive(visible);
    if (!visible)
        HideAdditionalBonusObjects();
    EventInfo_B shown(visible);
    Dispatcher::Send<EventId::OnNotifierChangeVisibility>(shown);
}

bool Notifier::BonusVisible() const {
    const engine::GameObject* line = bonusNotify.instance.get();
    return line && line->activeSelf();
}

void Notifier::HideAdditionalBonusObjects() {
    for (const auto& [name, data] : bonusesDataDic)
        MiscTools::SetObjectsActivity(data.objectsToActivate, false);
}

// The enumerator's name is the key, so BonusType::Silver finds the entry "Silver". The battle's
// own clip goes along for the case that the sound table has none.
void Notifier::ShowBonus(BonusItem::BonusType bonusType, int32_t amount) {
    Notifier* notifier = Instance();
    if (!notifier)
        return;
    const std::string name(engine::EnumName(bonusType));
    const BonusData* entry = Entry(notifier->bonusesDataDic, name);
    if (!entry) {
        engine::Debug::LogError("Cant show Notifier for bonus " + name);
        return;
    }
    notifier->Show(name, entry->sprite, Localizer::GetText(entry->locKey), amount,
                   BattleController::BonusGetSound());
}

// Takes the kind by name and puts the first parameter into the title; further ones are ignored. It
// passes no clip, so without a sound in the table the notice is silent.
void Notifier::ShowBonus(const std::string& bonusName, int32_t amount,
                         const std::vector<std::string>& parameters) {
    Notifier* notifier = Instance();
    if (!notifier)
        return;
    const BonusData* entry = Entry(notifier->bonusesDataDic, bonusName);
    if (!entry) {
        engine::Debug::LogError("Cant show Notifier for bonus " + bonusName);
        return;
    }
    // The parameters are peers' names: no peer paints the notice.
    const std::string title = parameters.empty()
                                  ? Localizer::GetText(entry->locKey)
                                  : Localizer::GetText(entry->locKey, WithoutColorCodes(parameters.front()));
    notifier->Show(bonusName, entry->sprite, title, amount, nullptr);
}

void Notifier::ShowBonus(const std::string& bonusName, const std::string& sprite, const std::string& topText,
                         int32_t amount, engine::AudioClip* clip) {
    if (Notifier* notifier = Instance())
        notifier->Show(bonusName, sprite, topText, amount, clip);
}

// The clip is a fallback, tried when the dispatcher could not play its pick-up sound, and it needs
// the player's own vehicle for its position.
void Notifier::Show(const std::string& bonusName, const std::string& sprite, const std::string& topText,
                    int32_t amount, engine::AudioClip* clip) {
    // The overload with a ready title comes here unchecked, so an unknown name ends silently,
    // without the error the other two log.
    if (!Entry(bonusesDataDic, bonusName))
        return;
    // Heard also behind the score table, which hides the notice.
    if (!AudioDispatcher::PlayClip(UIBattleSoundEnum::BonusPickUp, true) && clip)
        if (const VehicleController* mine = BattleController::MyVehicle())
            AudioDispatcher::PlayClipAtPosition(clip, mine->transform()->position());
    // Returns before the timer and the texts are touched.
    if (StatTable::OnScreen())
        return;
    // The old timer would cut the new notice short: with notices at 0 s and 1 s it would hide the
    // second at 2 s instead of 3 s.
    if (disappearCoroutine)
        StopCoroutine(disappearCoroutine);
    bonusNotify.SetDescription(topText);
    bonusNotify.SetSprite(sprite);
    // An amount of 0 or less empties the label, so that the number of the previous notice does not
    // stay there.
    bonusNotify.SetCount(amount < 1 ? std::string() : MiscTools::GetCultureSpecificFormatOfNumber(amount));
    SetBonusVisible(true);
    engine::Debug::Log("[Notifier] " + bonusName + ": " + topText +
                       (amount < 1 ? std::string() : " " + std::to_string(amount)));
    disappearCoroutine = StartCoroutine(HideLater());
}

engine::Routine Notifier::HideLater() {
    co_yield engine::WaitForSeconds(SHOWING_SECONDS);
    SetBonusVisible(false);
}

void Notifier::ShowOutOfMapNotify() {
    engine::ui::Label* label = outOfMapNotify.get();
    if (!label)
        return;
    label->gameObject()->SetActive(true);
    // The pulse depends only on the time since its first step: one already running goes on.
    if (!outOfMapRoutine.IsRunning())
        outOfMapRoutine = StartCoroutine(MiscTools::FadingRoutine(label, OUT_OF_MAP_INTERVAL, 0));
}

void Notifier::StopOutOfMapNotify() {
    if (engine::ui::Label* label = outOfMapNotify.get())
        label->gameObject()->SetActive(false);
    if (outOfMapRoutine)
        StopCoroutine(outOfMapRoutine);
    // The handle is cleared so that the next warning starts a new pulse and a repeated stop finds
    // nothing to stop.
    outOfMapRoutine = engine::Coroutine();
}
