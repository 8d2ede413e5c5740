#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/BankKit.h"
#include "game/ui/Factory.h"

class PriceRenderer;
class SpriteFromAssetBundle;
class SpriteFromRes;

namespace BankKits {

// The list item of one kit in the bank's Kits tab: the time left of its window, and the button to its details
// page. The item ends itself when the window closes. Made with [kit].
class KitBehaviour : public FactoryClickableItem, public IItem {
public:
    engine::Ref<engine::ui::Label> lblTimeRemains;
    engine::Ref<engine::ui::Button> btnShowDetails;
    engine::Ref<SpriteFromRes> sprFromRes;
    // A copy: the profile's kits are rebuilt on every profile load.
    std::optional<BankKits::Kit> kit;

    // Raised once, with the item, when it goes away.
    engine::Event<KitBehaviour*>& OnSelfDestruction() { return onSelfDestruction; }
    bool IsDestroyed() const { return onDestroyWasCalled; }

    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return kit ? kit->ID : std::string(); }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override {}
    // Writes the time left; a manual write skips the test that the item is shown.
    void WriteTimeRemains(bool manual);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnClick(engine::GameObject*);
    void KitEndTimeHandler();
    void DestructionStep();

    bool onDestroyWasCalled = false;
    bool ticking = false;
    engine::Event<KitBehaviour*> onSelfDestruction;
};

// Shows the amount of a currency kit on its pack.
class CurrencyKitBehaviour : public KitBehaviour {
public:
    engine::Ref<PriceRenderer> priceRenderer;

    void Initialize(const std::vector<std::any>& parameters) override;
    void Fields(engine::FieldVisitor& f) override;
};

class NewbieVehicleKitBehaviour : public KitBehaviour {
public:
    void Initialize(const std::vector<std::any>& parameters) override;
};

// Shows the kit's vehicle picture, loaded from the bundles by the vehicle's two-digit id.
class ProVehicleKitBehaviour : public KitBehaviour {
public:
    engine::Ref<SpriteFromAssetBundle> spriteFromAssetBundle;

    void Initialize(const std::vector<std::any>& parameters) override;
    void Fields(engine::FieldVisitor& f) override;
};

// Also names the vehicle and shows the pattern and the decal of the kit, each on its row.
class ProVehicleKitBehaviourPatternDecal : public ProVehicleKitBehaviour {
public:
    engine::Ref<engine::ui::Label> lblVehicleKitHeader;
    engine::Ref<engine::ui::Sprite> vehicleKitDetails_PatternImage;
    engine::Ref<engine::ui::Sprite> vehicleKitDetails_DecalImage;

    void Initialize(const std::vector<std::any>& parameters) override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace BankKits
