/*
 * Picks the sibling titles to advertise, draws a tile for each and turns a tap into a game launch,
 * a store page or a plain link. The page filters its promo table in Create, and Show hands the
 * survivors to the factory as std::any values, which a tile unpacks in Initialize. UpdateElements
 * then runs on each Show, so reused tiles pick up the current offers. A ribbon must receive its
 * offer before it can register with the offers manager or report a click.
 */
#include "game/bank/MoreGamesController.h"

#include <algorithm>
#include <exception>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/HalvoOffersManager.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/ui/GUIPager.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(MoreGamesController, "MoreGamesController");
ENGINE_REGISTER_COMPONENT(MoreGamesButton, "MoreGamesButton");
ENGINE_REGISTER_COMPONENT(OurGamePromoItem, "OurGamePromoItem");
ENGINE_REGISTER_COMPONENT(OurGamePromoItemBQ, "OurGamePromoItemBQ");
ENGINE_REGISTER_COMPONENT(OurGamePromoItemOfferRibbon, "OurGamePromoItemOfferRibbon");

namespace {

// Matches ids without regard to case, so an offer "NOVARIDGE" serves a promo whose ServerId is
// "novaridge". The first match wins if ids repeat, and null means that the list has no offer for
// the title. The result points into the live list, so use it at once and copy what must outlast a
// change of that list.
const Halvo::Offers::GameOffer* OfferOf(const GamePromo& promo) {
    for (const Halvo::Offers::GameOffer& offer : GameDataOptions::gamesOffers.live())
        if (core::EqualsOrdinalIgnoreCase(offer.id, promo.ServerId))
            return &offer;
    return nullptr;
}

bool AmazonBuild() {
    return GameData::IsGame(Game::AmazonBuild);
}

// The platforms where a tile's award can be earned and watched for.
bool OffersReachable() {
    using engine::RuntimePlatform;
    const RuntimePlatform platform = engine::Application::platform();
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer ||
           engine::Application::isEditor();
}

// Feeds both the Android reachability check and the launch, so a title is filtered by the same
// package id that a tap later uses.
std::string Package(const GamePromo& promo) {
    return AmazonBuild() ? promo.AmazonBundleId : promo.GoogleBundleId;
}

}  // namespace

void MoreGamesController::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("factory", factory);
}

void MoreGamesController::OnMoreGamesClick() {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
}

// An empty id leaves nothing to open, so the title is dropped on that platform. Platforms without
// a case of their own, such as a Linux player, accept a title even when its ids are empty.
bool MoreGamesController::Reachable(const GamePromo& promo) {
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
        case RuntimePlatform::OSXPlayer:
            return !promo.MacId.empty();
        case RuntimePlatform::IPhonePlayer:
            return !promo.IosId.empty();
        case RuntimePlatform::Android:
            return !Package(promo).empty();
        case RuntimePlatform::WebGLPlayer:
            return !promo.webUrls.empty();
        case RuntimePlatform::WSAPlayerX86:
        case RuntimePlatform::WSAPlayerX64:
        case RuntimePlatform::WSAPlayerARM:
            return !promo.WsaPdpId.empty();
        default:
            return true;
    }
}

void MoreGamesController::Create() {
    HangarPage::Create();
    // Emptied first so that a repeated Create does not list the titles twice.
    gamesPromos.clear();
    for (const GamePromo& promo : promos) {
        const Halvo::Offers::GameOffer* offer = OfferOf(promo);
        if (!offer || !offer->enabled)
            continue;
        // Flags are cleared before the comparison because a flag left set would make the equality
        // fail, and the running game would then advertise itself.
        if (promo.GameId == GameData::ClearGameFlags(GameData::CurrentGame()))
            continue;
        if (Reachable(promo))
            gamesPromos.push_back(promo);
    }
}

void MoreGamesController::Show() {
    HangarPage::Show();
    Factory* tiles = factory.get();
    if (!tiles)
        return;
    // Tiles are built only while the factory is empty. Each std::any holds its own copy of a
    // GamePromo, the exact type that OurGamePromoItem::Initialize casts to; wrapping another type
    // here would give blank tiles.
    if (tiles->Items().empty()) {
        std::vector<std::any> data(gamesPromos.begin(), gamesPromos.end());
        tiles->CreateAll(data, nullptr, true, std::nullopt);
    }
    // New and reused tiles both need this call, since Initialize stores the promo but draws
    // nothing.
    for (IItem* item : tiles->Items())
        item->UpdateElements();
}

void MoreGamesButton::Awake() {
    // A button assigned beforehand is kept; otherwise the one on this object is used. With
    // neither, nothing is subscribed.
    if (!item)
        item = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = item.get())
        button->clicked().Add(engine::MakeDelegate(this, &MoreGamesButton::OnClick));
}

void MoreGamesButton::OnDestroy() {
    // Removal relies on a delegate equal to the one added in Awake, so the object and method named
    // in both places must stay the same.
    if (engine::ui::Button* button = item.get())
        button->clicked().Remove(engine::MakeDelegate(this, &MoreGamesButton::OnClick));
}

void MoreGamesButton::OnClick(engine::GameObject*) {
    MoreGamesController::OnMoreGamesClick();
}

void OurGamePromoItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("spriteFromRes", spriteFromRes);
    f("lblGameName", lblGameName);
}

void OurGamePromoItem::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &OurGamePromoItem::OnButton));
}

void OurGamePromoItem::OnDestroy() {
    if (auto* button = GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &OurGamePromoItem::OnButton));
}

// The subscription made in Awake goes through the virtual OnClick, so a derived tile such as
// OurGamePromoItemBQ gets its own handling without subscribing again.
void OurGamePromoItem::OnButton(engine::GameObject*) {
    OnClick();
}

void OurGamePromoItem::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast gives null instead of throwing on another type. An empty list
    // or a wrong type therefore leaves the tile without a promo: its name and texture path are
    // empty and a tap opens nothing.
    const GamePromo* given = parameters.empty() ? nullptr : std::any_cast<GamePromo>(&parameters.front());
    promo = given ? std::optional<GamePromo>(*given) : std::nullopt;
    gameObject()->SetName(promo ? promo->Name : std::string());
    texPath = promo ? promo->Texture : std::string();
}

void OurGamePromoItem::UpdateElements() {
    if (SpriteFromRes* picture = spriteFromRes.get())
        picture->SetTexture(texPath);
    if (engine::ui::Label* name = lblGameName.get())
        name->SetText(promo ? promo->Name : std::string());
}

engine::Vector2 OurGamePromoItem::GetSize() const {
    const engine::ui::SlicedSprite* background = sizeBg.get();
    if (!background)
        return engine::Vector2(0, 0);
    const engine::Vector3 scale = background->scale();
    // The size is taken per axis after scaling: 200 by 100 at a scale of 0.5 gives 100 by 50.
    return engine::Vector2(background->dimensions().x * scale.x, background->dimensions().y * scale.y);
}

std::string OurGamePromoItem::GetUniqId() const {
    return promo ? promo->Name : std::string();
}

engine::Transform* OurGamePromoItem::MainTransform() const {
    return transform();
}

void OurGamePromoItem::OnClick() {
    if (promo)
        OpenApp(*promo);
}

void OurGamePromoItem::OpenApp(const GamePromo& promo) {
    using engine::sdk::AndroidBridge;
    const std::string package = Package(promo);
    const std::string storeLink = "market://details?id=" + package;
    const auto logFailure = [](const std::exception& e) {
        engine::Debug::LogError(std::string("Exception: ") + e.what() + "\n");
    };
    // The attempts run from the most direct to the most general and stop at the first success. An
    // empty result counts as a failure, and an exception is logged and treated the same, so
    // neither blocks the next attempt.
    try {
        if (AndroidBridge::StartLaunchIntentForPackage(package).value_or(false)) {
            engine::Debug::Log("Intent was found, launching activity");
            return;
        }
    } catch (const std::exception& e) {
        logFailure(e);
    }
    engine::Debug::Log("Launch Intent not found. Sending user to market");
    if (AmazonBuild()) {
        HelpTools::OpenURL("amzn://apps/android?p=" + package);
        return;
    }
    try {
        // This names the Play Store app as the target. The attempt after it sends the same link
        // without a target, so another app that handles market links can answer.
        if (AndroidBridge::StartViewIntent(storeLink, "com.android.vending",
                                           "com.google.android.finsky.activities.LaunchUrlHandlerActivity")
                .value_or(false)) {
            engine::Debug::Log("Play Store Intent was found, opening Play Store activity");
            return;
        }
    } catch (const std::exception& e) {
        logFailure(e);
    }
    try {
        if (AndroidBridge::StartViewIntent(storeLink).value_or(false)) {
            engine::Debug::Log("Play Store wasn't started, launching market Intent");
            return;
        }
    } catch (const std::exception& e) {
        logFailure(e);
    }
    HelpTools::OpenURL(storeLink);
}

void OurGamePromoItemOfferRibbon::Fields(engine::FieldVisitor& f) {
    f("rewardRenderer", rewardRenderer);
}

void OurGamePromoItemOfferRibbon::Initialize(const Halvo::Offers::GameOffer& offer) {
    gameOffer = offer;
    if (PriceRenderer* reward = rewardRenderer.get())
        reward->SetPrice(offer.award);
}

void OurGamePromoItemOfferRibbon::EmulateClick() {
    if (gameOffer)
        clicked.Invoke(*gameOffer, false);
}

void OurGamePromoItemOfferRibbon::RegisterWith(HalvoOffersManager& manager) {
    // Tiles redraw on each Show, so a repeat of the same manager and offer id is skipped. A
    // different manager or a new id registers again.
    if (!gameOffer || (registeredWith.get() == &manager && registeredOffer == gameOffer->id))
        return;
    manager.AddGameOfferObject(this);
    registeredWith = &manager;
    registeredOffer = gameOffer->id;
}

void OurGamePromoItemBQ::Fields(engine::FieldVisitor& f) {
    OurGamePromoItem::Fields(f);
    f("offerRibbon", offerRibbon);
}

void OurGamePromoItemBQ::Initialize(const std::vector<std::any>& parameters) {
    OurGamePromoItem::Initialize(parameters);
    const std::string texture = Promo() ? Promo()->Texture : std::string();
    // Replaces the path that the base Initialize stored. In the two games named here
    // "novaridge_tile" becomes "MoreGamesPromos/novaridge_tile"; elsewhere it stays as it is.
    texPath = GameData::IsGame(Game::BeastQuarrels | Game::HoverLance) ? TEXTURES_FOLDER + texture : texture;
}

void OurGamePromoItemBQ::UpdateElements() {
    OurGamePromoItem::UpdateElements();
    OurGamePromoItemOfferRibbon* ribbon = offerRibbon.get();
    if (!ribbon)
        return;
    // Hidden before the checks, so that each early return below also removes a ribbon left from a
    // previous draw, for example once the offer has been disabled.
    ribbon->gameObject()->SetActive(false);
    if (!Promo() || GameDataOptions::gamesOffers->empty() || !OffersReachable())
        return;
    const Halvo::Offers::GameOffer* offer = OfferOf(*Promo());
    if (!offer || !offer->enabled || offer->award.value < 1)
        return;
    // A title with no recorded state counts as not installed and keeps its ribbon.
    const auto state = ProfileInfo::halvoOffers->find(offer->id);
    if (state != ProfileInfo::halvoOffers->end() &&
        state->second == ProfileInfo::HalvoOffersStates::Installed)
        return;
    // The order matters: RegisterWith returns early unless Initialize has stored an offer, and the
    // ribbon is shown once its price is set. Without a manager it still shows, and the next redraw
    // tries to register again.
    ribbon->Initialize(*offer);
    if (HalvoOffersManager* manager = HalvoOffersManager::Instance())
        ribbon->RegisterWith(*manager);
    ribbon->gameObject()->SetActive(true);
}

void OurGamePromoItemBQ::OnClick() {
    OurGamePromoItem::OnClick();
    if (OurGamePromoItemOfferRibbon* ribbon = offerRibbon.get())
        ribbon->EmulateClick();
}
