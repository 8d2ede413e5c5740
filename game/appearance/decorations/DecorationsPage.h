#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/data/DecorationsData.h"
#include "game/ui/HangarPage.h"

class SaleSticker;

// The hangar page from which the player enters the vehicle's three decoration workshops; each entry's badge
// tells the best discount of its kind that the installed vehicle does not own yet.
class DecorationsPage : public HangarPage {
public:
    static constexpr char PAGE_NAME[] = "DecorationsPage";

    engine::Ref<engine::ui::Button> btnBodykitShop;
    engine::Ref<engine::ui::Button> btnHullNumberShop;
    engine::Ref<engine::ui::Button> btnFlagShop;
    engine::Ref<SaleSticker> bodykitSticker;
    engine::Ref<SaleSticker> hullNumberSticker;
    engine::Ref<SaleSticker> flagSticker;
    std::vector<engine::Ref<engine::GameObject>> vipObjects;

    const std::vector<const DecorationsData*>& Bodykits() const { return bodykits; }
    const std::vector<const DecorationsData*>& HullNumbers() const { return hullNumbers; }
    const std::vector<const DecorationsData*>& Flags() const { return flags; }

    void Show() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBodykitShopClick(engine::GameObject*);
    void OnHullNumberShopClick(engine::GameObject*);
    void OnFlagShopClick(engine::GameObject*);
    void Subscribe(bool subscribe);

    std::vector<const DecorationsData*> bodykits;
    std::vector<const DecorationsData*> hullNumbers;
    std::vector<const DecorationsData*> flags;
};
