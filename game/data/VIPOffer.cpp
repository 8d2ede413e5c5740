/*
 * Reads an offer's product id and extra days from JSON.
 */
#include "game/data/VIPOffer.h"

#include "game/core/json/JsonPrefs.h"

VIPOffer::VIPOffer(const JsonPrefs& prefs)
    : ID(prefs.ValueString("id")), DurationDiff(prefs.ValueInt("durationDiff")) {}
