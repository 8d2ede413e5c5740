#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/fwd.h"
#include "game/ui/Factory.h"

class DiscountRenderer;
class OldPriceRenderer;
class PriceRenderer;
class DecorationsData;
class SaleSticker;
class SpriteFromAssetBundle;

// What every card of the special offers page shows alike: the text, the discounted price beside the full
// one crossed out, the sticker with the percent and the VIP mark. Its button opens the shop of the item
// and selects it there, unless the press was part of a swipe of the list.
class OfferItem : public FactoryClickableItem, public IItem {
public:
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<OldPriceRenderer> oldPriceRenderer;
    engine::Ref<DiscountRenderer> discountRenderer;
    engine::Ref<engine::ui::Label> info;
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<engine::ui::Widget> vipIcon;
    engine::Ref<engine::ui::SlicedSprite> sizeBg;

    // parameters[0]: the item, a pointer to its catalogue record.
    void Initialize(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    engine::Vector2 GetSize() const override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    bool IsDestroyed() const { return destroyed; }
    // The catalogue record shown; null before Initialize.
    virtual const EntityData* Item() const = 0;

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void TakeItem(const std::any& item) = 0;
    virtual void OpenShop() = 0;
    // The card's own text and picture.
    virtual void UpdateLook() = 0;
    // Whether a language change refreshes the card.
    virtual bool FollowsLanguage() const { return true; }
    // Whether the card shows its sticker, or only fills it and leaves it as the template has it.
    virtual bool ShowsSticker() const { return true; }

private:
    void OnBuyClick(engine::GameObject*);
    void OnLanguageChanged(EventInfo_SimpleEvent&);

    bool isSubscribedOnDispatcher = false;
    bool destroyed = false;
};

class VehicleOfferItem : public OfferItem {
public:
    engine::Ref<engine::ui::Sprite> sprVehicle;
    engine::Ref<SpriteFromAssetBundle> spriteFromAssetBundle;

    const EntityData* Item() const override;
    const VehicleInfo* Vehicle() const { return vehicleInfo; }
    void GoToVehicleShopAction();
    // Puts the bundle's large picture of the vehicle on the card, named by its id of at least two digits.
    void SetSpriteFromAssetBundle(int id);

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToVehicleShopAction(); }
    void UpdateLook() override;
    bool FollowsLanguage() const override { return false; }

private:
    const VehicleInfo* vehicleInfo = nullptr;
};

class CrewOfferItem : public OfferItem {
public:
    engine::Ref<engine::ui::Sprite> sprCrew;
    engine::Ref<SpriteFromAssetBundle> spriteFromAssetBundle;

    const EntityData* Item() const override;
    void GoToCrewShopAction();
    void SetSpriteFromAssetBundle(int id);

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToCrewShopAction(); }
    void UpdateLook() override;
    bool FollowsLanguage() const override { return false; }

private:
    const CrewInfo* crewInfo = nullptr;
};

class PatternOfferItem : public OfferItem {
public:
    engine::Ref<engine::ui::Sprite> sprBodykit;

    const EntityData* Item() const override;
    void GoToBodykitShopAction();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToBodykitShopAction(); }
    void UpdateLook() override;

private:
    const PatternData* patternData = nullptr;
};

class DecalOfferItem : public OfferItem {
public:
    engine::Ref<engine::ui::Sprite> sprBodykit;

    const EntityData* Item() const override;
    void GoToBodykitShopAction();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToBodykitShopAction(); }
    void UpdateLook() override;

private:
    const DecalData* decalData = nullptr;
};

class DecorationOfferItem : public OfferItem {
public:
    engine::Ref<engine::ui::SlicedSprite> sprBodykit;

    const EntityData* Item() const override;
    void GoToBodykitShopAction();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToBodykitShopAction(); }
    void UpdateLook() override;
    bool ShowsSticker() const override { return false; }

private:
    const DecorationsData* decorationData = nullptr;
};

class ConsumableKitOfferItem : public OfferItem {
public:
    static constexpr char KIT_PAGE_NAME[] = "ConsumableKitInfoPage";

    engine::Ref<engine::ui::Sprite> sprKit;

    const EntityData* Item() const override;
    void GoToConsumableKitInfoPage();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void TakeItem(const std::any& item) override;
    void OpenShop() override { GoToConsumableKitInfoPage(); }
    void UpdateLook() override;

private:
    const ConsumableKitInfo* consumableKitInfo = nullptr;
};
