#pragma once

#include <cstdint>
#include <string>

class HalvoProduct;

// The bank products that offers and sales name.
namespace offer_products {

// The catalogue's product of that id when it is active, else null.
const HalvoProduct* ActiveProduct(const std::string& id);
// Its place among the active products of its type ordered by their amount, equal amounts in catalogue
// order; -1 when it is not among them.
int32_t IndexAmongActive(const HalvoProduct& product);

}  // namespace offer_products
