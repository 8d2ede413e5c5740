#pragma once

#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/ui/Factory.h"

// The hangar's switch of the offer wall, a service where the player earns currency by trying advertisers'
// offers. This build has none, so the bank never lists its entry.
class TapjoyHangar : public engine::Script {
public:
    static TapjoyHangar* Instance() { return instance; }
    static void SetInstance(TapjoyHangar* value) { instance.Take(value); }
    static constexpr bool IsTapjoyeble() { return false; }
    static constexpr bool IsTapjoyInitialized() { return false; }

    void OnDestroy() override { instance.Release(this); }

private:
    static constexpr core::InstanceSlot<TapjoyHangar> instance{};
};

// The offer wall's entry in a currency tab; a tap on it opens nothing while the offer wall is switched off.
class TapjoyItem : public FactoryClickableItem, public IItem {
public:
    engine::Vector2 GetSize() const override;
    void Initialize(const std::vector<std::any>&) override {}
    std::string GetUniqId() const override;
    engine::Transform* MainTransform() const override { return transform(); }
    void UpdateElements() override {}
    engine::ui::ScrollArea* Area() const { return ScrollableArea(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick(engine::GameObject*);
};
