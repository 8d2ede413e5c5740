/*
 * Rebuilds the tab's own items through BankTab first, then those of the linked offers page, which
 * may be unset and is then skipped.
 */
#include "game/bank/SalesBankTab.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/bank/SpecialOffersPage.h"

ENGINE_REGISTER_COMPONENT(SalesBankTab, "SalesBankTab");

void SalesBankTab::CreateOrUpdateItems() {
    BankTab::CreateOrUpdateItems();
    if (SpecialOffersPage* page = specialOffersPage.get())
        page->CreateOrUpdateItems();
}

void SalesBankTab::Fields(engine::FieldVisitor& f) {
    BankTab::Fields(f);
    f("specialOffersPage", specialOffersPage);
}
