/*
 * Fills an offer's product id and price from one JSON element.
 */
#include "game/data/BankOffer.h"

#include "game/core/json/JsonPrefs.h"

BankOffer::BankOffer(const JsonPrefs& prefs)
    : ID(prefs.ValueString("id")), Price(prefs.ValuePrice<ProfileInfo::Price>("price")) {}
