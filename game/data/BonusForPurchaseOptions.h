#pragma once

// The server options' settings of bonuses given with purchases; one object for the client, held by the game
// data.
class BonusForPurchaseOptions {};
