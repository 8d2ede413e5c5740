#pragma once

#include "engine/base/Object.h"
#include "game/bank/BankTab.h"

class SpecialOffersPage;

// The bank's tab of the sale: its rebuild also rebuilds the special offers list.
class SalesBankTab : public BankTab {
public:
    engine::Ref<SpecialOffersPage> specialOffersPage;

    void CreateOrUpdateItems() override;

    void Fields(engine::FieldVisitor& f) override;
};
