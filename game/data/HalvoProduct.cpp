/*
 * Turns one catalogue record into a product, reading each field by its key and converting the
 * type's text through the enum's name table.
 */
#include "game/data/HalvoProduct.h"

#include "game/core/json/JsonPrefs.h"
#include "game/core/text/OrdinalIgnoreCase.h"

namespace {

// A member name in any letter case; Silver otherwise.
HalvoProduct::ProductType ReadType(const JsonPrefs& prefs) {
    const std::string name = prefs.ValueString("type");
    // The argument only picks the overload for this enum. A text such as "gOLD" gives Gold, and
    // "all" gives All since the table lists it too; an empty or misspelt text matches no entry and
    // falls through to Silver.
    for (const auto& entry : EnumNameTable(HalvoProduct::ProductType{})) {
        if (core::EqualsOrdinalIgnoreCase(name, entry.name))
            return entry.value;
    }
    return HalvoProduct::ProductType::Silver;
}

}  // namespace

HalvoProduct::HalvoProduct(const JsonPrefs& prefs)
    : ID(prefs.ValueString("id")),
      IDInt(prefs.ValueInt("idInt")),
      Type(ReadType(prefs)),
      Title(prefs.ValueString("title")),
      SpriteName(prefs.ValueString("spriteName")),
      VIPSeconds(prefs.ValueInt("vipSeconds")),
      Price(prefs.ValuePrice<ProfileInfo::Price>("price")),
      BonusPrice(prefs.ValuePrice<ProfileInfo::Price>("bonusPrice")),
      ShowBonusPrice(prefs.ValueBool("showBonusPrice")),
      CostForPlayer(prefs.ValueDouble("costForPlayer")),
      IsActive(prefs.ValueBool("isActive")),
      Animated(prefs.ValueBool("animated")),
      ForCash(prefs.ValueBool("forCash")),
      Currency(prefs.ValueString("currency")) {}
