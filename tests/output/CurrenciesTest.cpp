// The currency list: its order is stored in the settings file as an index.

#include <gtest/gtest.h>

#include <set>

#include "output/Currencies.h"

namespace tessellora {
namespace {

TEST(Currencies, CommonOnesFirstThenTheRestByCodeEachCodeOnce) {
  const auto& list = CurrencyList();
  ASSERT_EQ(list.size(), 168u);
  const std::vector<std::string> common = {"EUR", "USD", "GBP", "CAD", "CNY", "INR", "AUD", "CHF", "JPY",
                                           "SGD", "HKD", "IDR", "BRL", "SEK", "DKK", "NOK", "TRY"};
  std::set<std::string> codes;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    // Three characters of code, three of separator and at least one of name; stopping at a shorter
    // entry also keeps substr(3, 3) from throwing.
    ASSERT_GT(entry.size(), 6u) << entry;
    EXPECT_EQ(entry.substr(3, 3), " - ") << entry;
    const std::string code = entry.substr(0, 3);
    EXPECT_TRUE(codes.insert(code).second) << "twice: " << code;
    if (i < common.size()) {
      EXPECT_EQ(code, common[i]);
    } else if (i > common.size()) {
      // Index 17 is left out: its predecessor is TRY, the last of the common codes, and TRY < AED
      // would fail. From 18 on the codes must rise strictly.
      EXPECT_LT(list[i - 1].substr(0, 3), code) << "out of order at " << i;
    }
  }
  EXPECT_EQ(list[0], "EUR - Euro");
  EXPECT_EQ(list[1], "USD - US Dollar");
  EXPECT_EQ(list[2], "GBP - British Pound");
  // Swapping one code for another can keep count and sorting yet shift the entries between,
  // changing what a stored index means.
  EXPECT_EQ(list[17], "AED - Emirati Dirham");
  EXPECT_EQ(list[167], "ZWD - Zimbabwean Dollar");
  EXPECT_EQ(list[159], "XDR - IMF Special Drawing Rights");
}

TEST(Currencies, CodeAtIndexFallsBackToTheFirstEntry) {
  EXPECT_EQ(CurrencyCodeAt(0), "EUR");
  EXPECT_EQ(CurrencyCodeAt(16), "TRY");
  EXPECT_EQ(CurrencyCodeAt(167), "ZWD");
  // The list's size, so the first index past the end.
  EXPECT_EQ(CurrencyCodeAt(168), "EUR");
  EXPECT_EQ(CurrencyCodeAt(-1), "EUR");
}

}  // namespace
}  // namespace tessellora
