#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/Factory.h"
#include "game/ui/HangarPage.h"

class BonusForPurchaseOptions;

// The gold tab's head item while a purchase earns the free vehicle: the gain of the vehicle's camouflage, and
// the way to the offer's page.
class FreeVehicleItem : public FactoryClickableItem, public IItem {
public:
    static constexpr char DETAILS_PAGE[] = "FreeVehicleDetails";

    engine::Ref<engine::ui::Label> lblGain;

    bool IsDestroyed() const;
    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override;
    void UpdateElements() override {}

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnClick(engine::GameObject*);
};

// What both free-offer pages share: the bonus from the options, the redraw once the bank is ready and on a
// language change, and the receive button that sends the player to the gold packs that earn the bonus.
class FreeOfferPage : public HangarPage, public engine::di::Injectable {
public:
    BonusForPurchaseOptions* brOptions = nullptr;

    void Inject(engine::di::Container& container) override;
    void Create() override;
    void Destroy() override;
    void Init() override {}
    // Nothing before the bank is ready, nor while no pack earns the bonus.
    void UpdateElements();

protected:
    virtual void Redraw(const BonusForPurchaseOptions& bonus) = 0;
    virtual engine::ui::Button* ReceiveButton() const = 0;
    virtual engine::ui::Button* BackButton() const = 0;

private:
    void OnBankInitialized(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnReceive(engine::GameObject*);
    void OnBack(engine::GameObject*);
};

// The page "FreeVehicleDetails": the free vehicle with its camouflage, decal and fuel, for the price of the
// cheapest pack that earns it.
class FreeVehicleDetailsPage : public FreeOfferPage {
public:
    engine::Ref<engine::ui::Label> lblFreeVehicleDetails;
    engine::Ref<engine::ui::Label> lblVehicleName;
    engine::Ref<engine::ui::Button> btnRecieveFreeVehicle;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Label> lblExtraFuel;
    engine::Ref<engine::ui::Sprite> sprCamo;
    engine::Ref<engine::ui::Label> lblFreeCamoBonus;
    engine::Ref<engine::ui::Label> lblFreeCamoTime;
    engine::Ref<engine::ui::Sprite> sprDecal;
    engine::Ref<engine::ui::Label> lblFreeDecalBonus;
    engine::Ref<engine::ui::Label> lblFreeDecalTime;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void Redraw(const BonusForPurchaseOptions& bonus) override;
    engine::ui::Button* ReceiveButton() const override { return btnRecieveFreeVehicle.get(); }
    engine::ui::Button* BackButton() const override { return btnBack.get(); }
};

// The same offer drawn as a kit: crew, vehicle, booster and the decorations of both.
class FreeKitDetailsPage : public FreeOfferPage {
public:
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Button> btnRecieve;
    engine::Ref<engine::ui::Label> lblHeader;
    engine::Ref<engine::ui::Sprite> sprCrew;
    engine::Ref<engine::ui::Label> lblCrewDetails;
    engine::Ref<engine::ui::Sprite> sprVehicle;
    engine::Ref<engine::ui::Label> lblVehicleDetails;
    engine::Ref<engine::ui::Sprite> sprBooster;
    engine::Ref<engine::ui::Label> lblBoosterDetails;
    engine::Ref<engine::ui::Label> lblBoosterTime;
    std::vector<engine::Ref<engine::ui::Sprite>> vehicleDecorations;
    std::vector<engine::Ref<engine::ui::Sprite>> crewDecorations;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void Redraw(const BonusForPurchaseOptions& bonus) override;
    engine::ui::Button* ReceiveButton() const override { return btnRecieve.get(); }
    engine::ui::Button* BackButton() const override { return btnBack.get(); }
};
