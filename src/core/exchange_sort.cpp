#include "core/exchange_sort.h"

#include <algorithm>
#include <limits>

namespace tavro {

namespace {

constexpr uint64_t kNone = std::numeric_limits<uint64_t>::max();

// Minima of the keys over ranges of rows.
class MinTree {
 public:
  explicit MinTree(const std::vector<uint64_t>& keys) {
    while (size_ < keys.size()) size_ *= 2;
    min_.assign(2 * size_, kNone);
    for (size_t i = 0; i < keys.size(); ++i) min_[size_ + i] = keys[i];
    for (size_t n = size_ - 1; n > 0; --n) min_[n] = std::min(min_[2 * n], min_[2 * n + 1]);
  }
  void Set(size_t i, uint64_t key) {
    size_t n = size_ + i;
    min_[n] = key;
    for (n /= 2; n > 0; n /= 2) min_[n] = std::min(min_[2 * n], min_[2 * n + 1]);
  }
  // The first row after `after` whose key is below `key`; 0 when none.
  size_t FirstBelow(size_t after, uint64_t key) const { return Search(1, 0, size_ - 1, after, key); }

 private:
  size_t Search(size_t node, size_t lo, size_t hi, size_t after, uint64_t key) const {
    if (hi <= after || min_[node] >= key) return 0;
    if (lo == hi) return lo;
    const size_t mid = lo + (hi - lo) / 2;
    const size_t left = Search(2 * node, lo, mid, after, key);
    return left ? left : Search(2 * node + 1, mid + 1, hi, after, key);
  }
  size_t size_ = 1;
  std::vector<uint64_t> min_;
};

}  // namespace

void ExchangeSort(std::vector<uint64_t> keys, const std::function<void(int, int)>& swap) {
  if (keys.size() < 3) return;
  MinTree tree(keys);
  const size_t n = keys.size() - 1;
  for (size_t i = 1; i < n; ++i) {
    // Row i is swapped with each later row lower than what row i then holds.
    for (size_t j = tree.FirstBelow(i, keys[i]); j != 0; j = tree.FirstBelow(j, keys[i])) {
      std::swap(keys[i], keys[j]);
      tree.Set(i, keys[i]);
      tree.Set(j, keys[j]);
      swap(static_cast<int>(i), static_cast<int>(j));
    }
  }
}

uint64_t TextKey(std::string_view text) {
  uint64_t key = 0;
  for (size_t k = 0; k < 6; ++k) key = key * 257 + (k < text.size() ? static_cast<unsigned char>(text[k]) + 1u : 0u);
  return key;
}

}  // namespace tavro
