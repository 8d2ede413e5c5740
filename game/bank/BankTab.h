#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/HalvoProduct.h"
#include "game/ui/ToggleBehaviour.h"

class Factory;

// What the bank asks of each tab's controller.
class IBankTabPageController {
public:
    virtual ~IBankTabPageController() = default;
    // Scrolls the list until the pack with that id is in view; nothing when the list has none.
    virtual void SetLotInView(const std::string& lotId) = 0;
    virtual int32_t ItemsCount() const = 0;
    virtual void CreateOrUpdateItems() = 0;
};

// The base of the bank's tab controllers: a list of packs in a wrapper that the tab group shows and hides,
// rebuilt after every language change.
class BankTab : public engine::Script, public IBankTabPageController, public ITogglablePageController {
public:
    // Right edge, in interface units, that a pack brought into view may not pass.
    static constexpr float LOT_IN_VIEW_MAX_X = 960.0f;
    static constexpr float LOT_IN_VIEW_SCROLL_STEP = 0.01f;

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<Factory> factory;
    HalvoProduct::ProductType productType = HalvoProduct::ProductType::Silver;

    void SetLotInView(const std::string& lotId) final;
    int32_t ItemsCount() const final;
    void CreateOrUpdateItems() override {}
    void SetActive(bool en) override;
    bool IsActive() const final;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnLanguageChange(EventInfo_SimpleEvent&);
};
