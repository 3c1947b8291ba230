/*
 * Checks that ExchangeSort leaves equal keys in the same order as the plain double loop, by
 * carrying labels along through its swap callback and comparing them with PlainOrder. TextKey must
 * order short texts as string comparison does.
 */
#include "core/exchange_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tavro {
namespace {

// The plain double loop, on labelled keys, for the order it leaves.
std::vector<int> PlainOrder(std::vector<uint64_t> keys) {
  std::vector<int> label(keys.size());
  for (size_t i = 0; i < label.size(); ++i) label[i] = static_cast<int>(i);
  // Slot 0 takes no part. Ties are not stable: keys 2, 2, 1 in slots 1 to 3 end with labels 3, 2,
  // 1.
  for (size_t i = 1; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j)
      if (keys[j] < keys[i]) std::swap(keys[i], keys[j]), std::swap(label[i], label[j]);
  return label;
}

TEST(ExchangeSort, LeavesEqualKeysWhereThePlainLoopsLeaveThem) {
  std::mt19937 rng(9);
  for (int round = 0; round < 400; ++round) {
    const size_t n = rng() % 60;
    // Three rounds in four draw from at most five values, so ties are common.
    const unsigned spread = 1 + rng() % (round % 4 == 0 ? 1000 : 5);  // many ties
    std::vector<uint64_t> keys(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) keys[i] = rng() % spread;
    if (round % 5 == 0) std::sort(keys.begin() + 1, keys.end());  // the usual, nearly sorted table
    std::vector<int> label(keys.size());
    for (size_t i = 0; i < label.size(); ++i) label[i] = static_cast<int>(i);
    ExchangeSort(keys, [&](int i, int j) { std::swap(label[static_cast<size_t>(i)], label[static_cast<size_t>(j)]); });
    ASSERT_EQ(label, PlainOrder(keys)) << "round " << round;
  }
}

TEST(ExchangeSort, TextKeysOrderAsTheTextsCompare) {
  // Covers the empty text, prefixes, and bytes above 0x7f, which must compare as unsigned.
  const std::vector<std::string> texts = {"",  "01", "011200", "011201", "1",
                                          "311200", "A", "\xff", "\xff\xff", " ", "0"};
  for (const std::string& a : texts)
    for (const std::string& b : texts) EXPECT_EQ(TextKey(a) < TextKey(b), a < b) << a << " / " << b;
}

}  // namespace
}  // namespace tavro
