#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/ui/fwd.h"

// The badge on the bank's currency tabs with the best bonus of the running bank offers for the player.
class SalesStickerBestOffer : public engine::Script {
public:
    enum class Type : int32_t { Silver = 0, Gold = 1, Both = 2 };

    Type page = Type::Both;
    engine::Ref<engine::ui::Label> labelMaxBankDiscount;
    engine::Ref<StateActiveChangeNotifier> tabWrapper;

    void UpdateElements();
    // The best bonus in percent ("50%"), empty (the badge hidden) when no offer counts.
    std::string GetMaximumBankDiscount(Type type);

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    void OnTabActiveChanged(bool active);

    bool subscribed = false;
};

constexpr auto EnumNameTable(SalesStickerBestOffer::Type) {
    using enum SalesStickerBestOffer::Type;
    return std::to_array<engine::EnumEntry<SalesStickerBestOffer::Type>>(
        {{Silver, "Silver"}, {Gold, "Gold"}, {Both, "Both"}});
}
