/*
 * Runs the bank's list items for kits: each takes a copy of its kit, counts down the time left of
 * the offer and opens the details page on a tap. Initialize starts two subscriptions, a tick that
 * rewrites the label and a HalvoTimer call at the kit's end. Either that end or the destruction of
 * the object leads to DestructionStep, which tells listeners once that the item is gone. The
 * derived items run the base Initialize first and then fill in their own amount, picture or rows
 * from the kit it stored.
 */
#include "game/bank/KitBehaviour.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/Titles.h"
#include "game/net/bundles/SpriteFromAssetBundle.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(BankKits::KitBehaviour, "BankKits.KitBehaviour");
ENGINE_REGISTER_COMPONENT(BankKits::CurrencyKitBehaviour, "BankKits.CurrencyKitBehaviour");
ENGINE_REGISTER_COMPONENT(BankKits::NewbieVehicleKitBehaviour, "BankKits.NewbieVehicleKitBehaviour");
ENGINE_REGISTER_COMPONENT(BankKits::ProVehicleKitBehaviour, "BankKits.ProVehicleKitBehaviour");
ENGINE_REGISTER_COMPONENT(BankKits::ProVehicleKitBehaviourPatternDecal,
                          "BankKits.ProVehicleKitBehaviourPatternDecal");

namespace BankKits {
namespace {

// The row of an element is its parent object.
void ShowRow(engine::Component* element, bool show) {
    if (element && element->transform()->parent())
        element->transform()->parent()->gameObject()->SetActive(show);
}

}  // namespace

engine::Vector2 KitBehaviour::GetSize() const {
    // An item without a Layout reports a zero size.
    const auto* bounds = gameObject()->GetComponent<engine::ui::Layout>();
    return bounds ? bounds->Size() : engine::Vector2{};
}

void KitBehaviour::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a wrong parameter ends up like a missing one: no kit and a hidden time label.
    const BankKits::Kit* given = parameters.empty() ? nullptr : std::any_cast<BankKits::Kit>(&parameters[0]);
    kit = given ? std::optional<BankKits::Kit>(*given) : std::nullopt;
    if (!kit) {
        if (lblTimeRemains)
            lblTimeRemains->gameObject()->SetActive(false);
        return;
    }
    // Every kind of kit the profile holds is offered for a window only.
    WriteTimeRemains(true);
    HalvoTimer::Subscribe(kit->AvailableTo, engine::MakeDelegate(this, &KitBehaviour::KitEndTimeHandler),
                          false);
    // The flag keeps a repeated Initialize from subscribing to the tick twice, and tells
    // DestructionStep that there is something to undo.
    if (!ticking) {
        ticking = true;
        Dispatcher::Subscribe<EventId::TimerTick, &KitBehaviour::OnTimerTick>(this, 3);
    }
}

engine::Transform* KitBehaviour::MainTransform() const {
    return transform();
}

void KitBehaviour::WriteTimeRemains(bool manual) {
    if (!kit || !Localizer::Loaded() || (!manual && !gameObject()->activeInHierarchy()) || !lblTimeRemains)
        return;
    // A window that has closed reads as no time left, not as a negative count.
    const auto left = std::max<int64_t>(
        static_cast<int64_t>(static_cast<double>(kit->AvailableTo) - GameData::CorrectedCurrentTimeStamp()),
        0);
    std::string text = Clock::GetTimerString(left, false);
    // Beast Quarrels shows the bare time; the other titles put the localized caption before it.
    if (!GameData::IsGame(Game::BeastQuarrels))
        text = Localizer::GetText("lblTimeRemains") + " " + text;
    lblTimeRemains->SetText(std::move(text));
}

void KitBehaviour::OnTimerTick(EventInfo_SimpleEvent&) {
    WriteTimeRemains(false);
}

void KitBehaviour::OnClick(engine::GameObject*) {
    if (!kit || !ClickAllowed())
        return;
    ParamDict windowData;
    // The kit itself goes in, not the optional: the details page casts the value back to exactly a
    // Kit, and any other type would leave it without one.
    windowData["Kit"] = *kit;
    GUIPager::SetActivePage(kit->Page(), true, -1, windowData);
}

// The offer has ended. The item is hidden and its listeners told before the object is destroyed,
// so they still get a live pointer.
void KitBehaviour::KitEndTimeHandler() {
    gameObject()->SetActive(false);
    DestructionStep();
    engine::Object::Destroy(gameObject());
}

// Reached from KitEndTimeHandler and from OnDestroy, so an expired item can pass here twice; only
// the first pass does anything.
void KitBehaviour::DestructionStep() {
    if (onDestroyWasCalled)
        return;
    // Set before the event is raised, so a listener that destroys the item or asks IsDestroyed
    // already finds it marked.
    onDestroyWasCalled = true;
    if (ticking) {
        ticking = false;
        Dispatcher::Unsubscribe<EventId::TimerTick, &KitBehaviour::OnTimerTick>(this);
        if (kit)
            HalvoTimer::Unsubscribe(kit->AvailableTo,
                                    engine::MakeDelegate(this, &KitBehaviour::KitEndTimeHandler));
    }
    onSelfDestruction(this);
}

// The tap is hooked up only while the item is enabled. OnDisable removes the same delegate, so
// enabling again does not make one tap open the page twice.
void KitBehaviour::OnEnable() {
    if (btnShowDetails)
        btnShowDetails->clicked() += engine::MakeDelegate(this, &KitBehaviour::OnClick);
}

void KitBehaviour::OnDisable() {
    if (btnShowDetails)
        btnShowDetails->clicked() -= engine::MakeDelegate(this, &KitBehaviour::OnClick);
}

void KitBehaviour::OnDestroy() {
    DestructionStep();
}

// The derived overrides call their base version first; without that call the inherited references
// would not be visited.
void KitBehaviour::Fields(engine::FieldVisitor& f) {
    f("lblTimeRemains", lblTimeRemains);
    f("btnShowDetails", btnShowDetails);
    f("sprFromRes", sprFromRes);
}

void CurrencyKitBehaviour::Initialize(const std::vector<std::any>& parameters) {
    KitBehaviour::Initialize(parameters);
    // The renderer shows what the pack gives, DisplayedAmount in the kit's currency, and not what
    // it costs.
    if (kit && kit->kind == BankKits::Kit::Kind::CurrencyKit && kit->Currency && priceRenderer)
        priceRenderer->SetPrice(ProfileInfo::Price(kit->DisplayedAmount, *kit->Currency));
}

void CurrencyKitBehaviour::Fields(engine::FieldVisitor& f) {
    KitBehaviour::Fields(f);
    f("priceRenderer", priceRenderer);
}

void NewbieVehicleKitBehaviour::Initialize(const std::vector<std::any>& parameters) {
    KitBehaviour::Initialize(parameters);
    if (kit && kit->kind != BankKits::Kit::Kind::NewbieVehicleKit)
        kit.reset();
}

void ProVehicleKitBehaviour::Initialize(const std::vector<std::any>& parameters) {
    KitBehaviour::Initialize(parameters);
    // For a kit of another kind only the picture is left out; the time label and the tap set up by
    // the base go on working.
    if (!kit || kit->kind != BankKits::Kit::Kind::ProVehicleKit || !kit->content || !spriteFromAssetBundle)
        return;
    // Texture names have at least two digits: vehicle 7 loads "07", vehicle 12 loads "12".
    if (const std::optional<int32_t> vehicle = kit->content->Id(Content::Vehicle))
        spriteFromAssetBundle->SetTexture(core::Format("{0:D2}", *vehicle));
}

void ProVehicleKitBehaviour::Fields(engine::FieldVisitor& f) {
    KitBehaviour::Fields(f);
    f("spriteFromAssetBundle", spriteFromAssetBundle);
}

void ProVehicleKitBehaviourPatternDecal::Initialize(const std::vector<std::any>& parameters) {
    ProVehicleKitBehaviour::Initialize(parameters);
    // The conditional makes a temporary copy of the content, and binding it to a const reference
    // keeps that copy alive to the end of the method. Without a kit the content is empty and all
    // three rows are hidden.
    const std::optional<KitContent>& content = kit ? kit->content : std::nullopt;
    const std::optional<int32_t> vehicle = content ? content->Id(Content::Vehicle) : std::nullopt;
    ShowRow(lblVehicleKitHeader.get(), vehicle.has_value());
    if (vehicle && lblVehicleKitHeader)
        if (auto found = GameData::vehicleInfos->find(*vehicle); found != GameData::vehicleInfos->end())
            lblVehicleKitHeader->SetText(found->second.vehicleName);
    const std::optional<int32_t> pattern = content ? content->Id(Content::Pattern) : std::nullopt;
    // The row follows the kit's content, not the catalogue: a pattern the catalogue lacks logs an
    // error, but its row stays visible. The decal below works the same way.
    ShowRow(vehicleKitDetails_PatternImage.get(), pattern.has_value());
    if (pattern) {
        auto found = GameData::patternInfos->find(*pattern);
        if (found == GameData::patternInfos->end())
            engine::Debug::LogError("Can't show vehicle_kit's camo!");
        else if (vehicleKitDetails_PatternImage)
            vehicleKitDetails_PatternImage->SetSprite(found->second.IdString());
    }
    const std::optional<int32_t> decal = content ? content->Id(Content::Decal) : std::nullopt;
    ShowRow(vehicleKitDetails_DecalImage.get(), decal.has_value());
    if (decal) {
        auto found = GameData::decalInfos->find(*decal);
        if (found == GameData::decalInfos->end())
            engine::Debug::LogError("Can't show vehicle_kit's decal!");
        else if (vehicleKitDetails_DecalImage)
            vehicleKitDetails_DecalImage->SetSprite(found->second.IdString());
    }
}

void ProVehicleKitBehaviourPatternDecal::Fields(engine::FieldVisitor& f) {
    ProVehicleKitBehaviour::Fields(f);
    f("lblVehicleKitHeader", lblVehicleKitHeader);
    f("vehicleKitDetails_PatternImage", vehicleKitDetails_PatternImage);
    f("vehicleKitDetails_DecalImage", vehicleKitDetails_DecalImage);
}

}  // namespace BankKits
