#pragma once

#include <string>

// The real-money price text that every pack shows.
class PriceLocalizationAgent {
public:
    // The store's own text for the product while the store lists it; else the catalogue's cost in the
    // catalogue's money; empty for a product the catalogue does not have.
    static std::string GetLocalizedString(const std::string& itemId);
};
