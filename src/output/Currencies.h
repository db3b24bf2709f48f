#pragma once
// The currencies offered for prices: "CODE - English name" entries, the
// common ones first, then the rest by code. The settings file keeps the
// index of the chosen entry, so the order is part of the file format.

#include <string>
#include <vector>

namespace tessellora {

// The 168 entries, for example "EUR - Euro" (entry 0, the default).
const std::vector<std::string>& CurrencyList();

// The three-letter code of entry `index`; an index outside the list gives
// the code of entry 0.
std::string CurrencyCodeAt(int index);

}  // namespace tessellora
