#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/HangarPage.h"

class Factory;

// The hangar page "SpecialOffersPage": every item on sale as one list of cards, each counting down to the
// common end of the sale, when the cards and the page remove themselves.
class SpecialOffersPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "SpecialOffersPage";

    // One offer waiting to become a card.
    struct SpecialOfferWrapper {
        enum class Currency : int32_t { Cash = 0, Gold = 1, Silver = 2 };

        engine::Template* prefab = nullptr;
        double valueForComparsion = 0;
        Currency currency = Currency::Cash;
        std::vector<std::any> baseItemInitParams;

        SpecialOfferWrapper(Currency currency, double value, engine::Template* prefab,
                            std::vector<std::any> parameters)
            : prefab(prefab),
              valueForComparsion(value),
              currency(currency),
              baseItemInitParams(std::move(parameters)) {}
    };
    using Currency = SpecialOfferWrapper::Currency;

    struct State {
        bool IsInitialized = false;
    };
    // Shared by every page object of the client: while one lives, no other builds.
    static constexpr auto IsInitialized = engine::LiveField{&State::IsInitialized};

    engine::Ref<Factory> factory;
    engine::Ref<engine::Template> bankOfferPrefab;
    engine::Ref<engine::Template> decalOfferPrefab;
    engine::Ref<engine::Template> decorationOfferPrefab;
    engine::Ref<engine::Template> patternOfferPrefab;
    engine::Ref<engine::Template> vipOfferPrefab;
    engine::Ref<engine::Template> vehicleOfferPrefab;
    engine::Ref<engine::Template> crewOfferPrefab;
    engine::Ref<engine::Template> consumableKitOfferPrefab;

    static Currency GetTypeOfCurrency(ProfileInfo::PriceCurrency currency);

    void CreateOrUpdateItems();
    void InitSpecialOffers();
    void OffersEndTimeHandler();
    // The offers of the last build, in the order of their cards.
    const std::vector<SpecialOfferWrapper>& Offers() const { return listOfOffers; }
    bool IsBuilding() const { return building; }

    void Init() override;
    void Destroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void SetupBankOffers();
    void SetupVIPOffers();
    void SetupVehicleOffers();
    void SetupCrewOffers();
    void SetupDecalOffers();
    void SetupPatternOffers();
    virtual void SetupDecorationOffers();
    void SetupConsumableKitsOffers();

private:
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    engine::Routine Build();
    void Gather();

    std::optional<engine::Coroutine> createOrUpdateItemsRoutine;
    // The routine may run its whole build before StartCoroutine returns its handle.
    bool building = false;
    std::vector<SpecialOfferWrapper> listOfOffers;
    bool subscribed = false;
};

// The animal title's special offers page.
class SpecialOffersPageBQ : public SpecialOffersPage {
protected:
    void SetupDecorationOffers() override;
};
