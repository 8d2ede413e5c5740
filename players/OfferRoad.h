#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace deepreign {

// What the main menu shows of a running sale: the sales button with its countdown and the best bank bonus,
// and the flash-sale button; a line each, none without a sale.
void LogSaleButtons();

// Whether the hangar shows its queued flash-sale page.
bool FlashSalePageShown();

// When the hangar shows the flash-sale page, the player reads it (the pack's picture and the time
// left) and presses its button to the bank, reads where it leads and goes back to the main menu.
engine::Routine LookAtFlashSale();

// The player opens the special offers page with the sales button, reads its cards and follows the card
// "KIND:ID" (vehicle, pattern, decal, decoration or kit) to the shop of its item, where the item must be
// selected. What kept it from that goes in `refusal`.
engine::Routine FollowSpecialOffer(std::string card, std::string& refusal);

}  // namespace deepreign
