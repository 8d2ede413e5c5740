#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/bank/GameOfferButton.h"
#include "game/bank/GamePromo.h"
#include "game/data/GameOffer.h"
#include "game/ui/Factory.h"
#include "game/ui/HangarPage.h"

class HalvoOffersManager;
class PriceRenderer;
class SpriteFromRes;

// The page "MoreGames": a tile per sibling title of the built-in table that the server's cross-promotion
// offers list as enabled and this platform can reach.
class MoreGamesController : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "MoreGames";

    engine::Ref<Factory> factory;
    // The built-in table, read when the page object is made.
    std::vector<GamePromo> promos = GamePromo::BuiltInTable();

    static void OnMoreGamesClick();
    // The titles chosen when the page was created, in the table's order.
    const std::vector<GamePromo>& GamesPromos() const { return gamesPromos; }
    // Whether the running platform has a way to reach the title.
    static bool Reachable(const GamePromo& promo);

    void Create() override;
    void Show() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::vector<GamePromo> gamesPromos;
};

// The hangar button that opens the page of the other titles.
class MoreGamesButton : public engine::Script {
public:
    engine::Ref<engine::ui::Button> item;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick(engine::GameObject*);
};

// A tile of a sibling title: its picture and name; a tap starts the game when it is installed, or else
// opens its page in the store.
class OurGamePromoItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<SpriteFromRes> spriteFromRes;
    engine::Ref<engine::ui::Label> lblGameName;
    std::string texPath;

    const GamePromo* Promo() const { return promo ? &*promo : nullptr; }

    virtual void OnClick();
    // Starts the installed game or opens its store page, by the first way the platform offers.
    static void OpenApp(const GamePromo& promo);

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnButton(engine::GameObject*);

    std::optional<GamePromo> promo;
};

// The award ribbon of the animal title's tile: it advertises what installing the title pays, and a tap on the
// tile reports the offer's click without opening the offer's own page.
class OurGamePromoItemOfferRibbon : public engine::Script, public IGameOfferObject {
public:
    engine::Ref<PriceRenderer> rewardRenderer;

    engine::Event<Halvo::Offers::GameOffer, bool>& Clicked() override { return clicked; }
    const Halvo::Offers::GameOffer* GameOffer() const override { return gameOffer ? &*gameOffer : nullptr; }

    void Initialize(const Halvo::Offers::GameOffer& offer);
    void EmulateClick();
    // Registers with the manager once per offer, however often the tile redraws.
    void RegisterWith(HalvoOffersManager& manager);

    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Event<Halvo::Offers::GameOffer, bool> clicked;
    std::optional<Halvo::Offers::GameOffer> gameOffer;
    engine::Ref<HalvoOffersManager> registeredWith;
    std::string registeredOffer;
};

// The animal title's tile: its pictures come from that title's own folder, and while the title's offer pays
// for installing it the award ribbon shows and a tap also reports the click.
class OurGamePromoItemBQ : public OurGamePromoItem {
public:
    static constexpr char TEXTURES_FOLDER[] = "MoreGamesPromos/";

    engine::Ref<OurGamePromoItemOfferRibbon> offerRibbon;

    void Initialize(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    void OnClick() override;

    void Fields(engine::FieldVisitor& f) override;
};
