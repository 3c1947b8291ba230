// The exchange sort of the list rows, "for i = 1 to n, for j = i + 1 to n,
// swap rows i and j when row j's key is lower", with exactly its result for
// equal keys, but without comparing every pair: the next row that would be
// swapped with row i is found in a tree of key minima.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tavro {

// Keys of rows 1..n in keys[1..n] (keys[0] unused); swap(i, j) is called for
// each exchange in the order the plain loops make them.
void ExchangeSort(std::vector<uint64_t> keys, const std::function<void(int, int)>& swap);

// A text field as a number in the same order as comparing the texts
// (shorter texts before longer ones they begin); at most 6 characters.
uint64_t TextKey(std::string_view text);

}  // namespace tavro
