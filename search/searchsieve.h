// The sieve of a search run over a vCard book read card by card (phonebook/cardsieve.h): a card is
// read whole only when the texts of the parts the run compares hold a piece of what it looks for.
#pragma once

#include <string_view>

#include "phonebook/cardsieve.h"
#include "search/keresesifeltetelek.h"
#include "search/reszletesminta.h"

namespace cimtekercs {

// For QuickSearch(records, position, text, options, rows), `text` as that run takes it.
TCardSieve QuickSearchSieve(std::string_view text, const TKeresesiFeltetelek& options);
// For DetailedSearch(records, position, minta, options, rows).
TCardSieve DetailedSearchSieve(const TReszletesMinta& minta, const TKeresesiFeltetelek& options);

}  // namespace cimtekercs
