#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/bank/SalesButton.h"
#include "game/core/tools/Hook.h"

namespace engine::ui {
class SpriteFromTexture;
}

// The animal title's sales button: shown only to players past the hangar tutorials, with the running
// holiday's picture from the content server and the best bonus of the bank offers.
class SalesButtonBQ : public SalesButton {
public:
    // The content server's base address, to which the title folder is appended as it is.
    static inline core::Hook<std::string()> contentServerUrl{"SalesButtonBQ::contentServerUrl"};
    // The longest holiday name that may become part of the picture's address.
    static constexpr std::size_t kMaxHolidayLength = 64;

    engine::Ref<engine::ui::SpriteFromTexture> upSprite;
    engine::Ref<engine::ui::SpriteFromTexture> downSprite;
    engine::Ref<engine::ui::Label> lblSalesMaxValue;
    std::unique_ptr<engine::Texture2D> image;

    // The best bonus of the bank offers in percent, raised to a multiple of 50; 0 without offers.
    static int64_t BestBonusPercent();
    // The holiday picture's address; empty when the holiday's name may not go into one: a path of its own
    // must not reach the content server.
    static std::string HolidayPictureUrl(const std::string& holiday);

    void Start() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnTimerTick(EventInfo_SimpleEvent& info) override;

private:
    engine::Routine DownloadPicture(std::string url);
};
