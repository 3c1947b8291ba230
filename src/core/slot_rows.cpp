#include "core/slot_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavro {

void SlotMap::Reset(size_t span) {
  span_ = span;
  start_ = 0;
  ring_.resize(span);
  place_.resize(span + 1);
  for (size_t p = 0; p < span; ++p) {
    ring_[p] = static_cast<uint32_t>(p + 1);
    place_[p + 1] = static_cast<uint32_t>(p);
  }
}

void SlotMap::Place(size_t slot, size_t row) {
  size_t p = start_ + slot - 1;
  if (p >= span_) p -= span_;
  ring_[p] = static_cast<uint32_t>(row);
  place_[row] = static_cast<uint32_t>(p);
}

void SlotMap::RotateDown(size_t first, size_t last) {
  // Rows above the ring never take part: the tables keep their counts
  // within it.
  last = std::min(last, span_);
  if (first < 1 || first >= last) return;
  if (first == 1 && span_ - last < last - first) {
    // Turn the whole ring, then put slots last..span back in their order.
    start_ = start_ + 1 == span_ ? 0 : start_ + 1;
    const size_t moved = Row(span_);
    for (size_t s = span_; s > last; --s) Place(s, Row(s - 1));
    Place(last, moved);
    return;
  }
  const size_t moved = Row(first);
  for (size_t s = first; s < last; ++s) Place(s, Row(s + 1));
  Place(last, moved);
}

void SlotMap::Swap(size_t slot_a, size_t slot_b) {
  if (slot_a < 1 || slot_b < 1 || slot_a > span_ || slot_b > span_) return;
  const size_t a = Row(slot_a);
  Place(slot_a, Row(slot_b));
  Place(slot_b, a);
}

void RowKeyIndex::Reset(size_t rows) {
  // At most one key per row: the table stays at most half full.
  size_t size = 16;
  int bits = 4;
  while (size < 2 * rows) size *= 2, ++bits;
  buckets_.assign(size, Bucket{});
  mask_ = size - 1;
  shift_ = 64 - bits;
  next_.assign(rows, -1);
  prev_.assign(rows, -1);
  key_.assign(rows, Key{});
  linked_.assign(rows, 0);
  touched_.assign(rows, 0);
  touched_list_.clear();
  earlier_list_.clear();
  indexed_count_ = -1;
}

// Linear probing without tombstones: the buckets after a freed one that
// could live there move back.
void RowKeyIndex::FreeBucket(size_t i) {
  for (size_t j = (i + 1) & mask_; buckets_[j].first >= 0; j = (j + 1) & mask_) {
    const size_t home = Home(buckets_[j].key);
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    buckets_[i] = buckets_[j];
    i = j;
  }
  buckets_[i].first = -1;
}

void RowKeyIndex::Link(size_t row, Key key) {
  Bucket& b = buckets_[BucketOf(key)];
  prev_[row] = -1;
  next_[row] = b.first;
  if (b.first >= 0) prev_[static_cast<size_t>(b.first)] = static_cast<int32_t>(row);
  b.key = key;
  b.first = static_cast<int32_t>(row);
  key_[row] = key;
  linked_[row] = 1;
}

void RowKeyIndex::Unlink(size_t row) {
  const int32_t prev = prev_[row];
  const int32_t next = next_[row];
  if (prev >= 0) {
    next_[static_cast<size_t>(prev)] = next;
  } else {
    const size_t i = BucketOf(key_[row]);
    if (next >= 0) {
      buckets_[i].first = next;
    } else {
      FreeBucket(i);
    }
  }
  if (next >= 0) prev_[static_cast<size_t>(next)] = prev;
  linked_[row] = 0;
}

void RowKeyIndex::Relink(const SlotMap& map, const std::string& text, size_t row) {
  const bool wanted = static_cast<int>(map.SlotOf(row)) <= indexed_count_ && text.size() >= 9;
  if (linked_[row]) {
    if (wanted && key_[row] == KeyOf(text.data())) return;
    Unlink(row);
  }
  if (wanted) Link(row, KeyOf(text.data()));
}

void RowKeyIndex::CheckTouched(const SlotMap& map, const SlotRows<std::string>& rows) {
  // A row touched again is looked at with the others just below.
  for (uint32_t row : earlier_list_)
    if (!touched_[row]) Refresh(map, rows, row);
  earlier_list_.clear();
  for (uint32_t row : touched_list_) {
    Refresh(map, rows, row);
    touched_[row] = 0;
  }
  earlier_list_.swap(touched_list_);
}

void RowKeyIndex::Recount(const SlotMap& map, const SlotRows<std::string>& rows, int count) {
  const int from = std::min(count, indexed_count_) + 1;
  const int to = std::max(count, indexed_count_);
  indexed_count_ = count;
  for (int s = std::max(from, 0); s <= to; ++s) Refresh(map, rows, map.Row(static_cast<size_t>(s)));
}

// Inline into the three searches below, its only callers.
[[gnu::always_inline]] inline RowKeyIndex::Key RowKeyIndex::KeyOf(std::string_view key9) {
  // Most keys asked are whole: read in place.
  if (key9.size() >= 9) return KeyOf(key9.data());
  const size_t n = key9.size();
  if constexpr (std::endian::native == std::endian::little) {
    // A short call: its characters in the low bytes of the head, blanks
    // above. Most calls have 4-8 characters: two overlapping fixed-width
    // loads instead of a copy of a varying length.
    if (n >= 4) {
      const char* p = key9.data();
      uint32_t low, high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + n - 4, 4);
      const uint64_t head = low | (static_cast<uint64_t>(high) << (8 * (n - 4)));
      // The bytes above the call are zero: blanks go there.
      const uint64_t used = ~0ull >> (64 - 8 * n);
      Key k;
      k.head = head | (0x2020202020202020ull & ~used);
      k.tail = ' ';
      return k;
    }
  }
  char nine[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (size_t i = 0; i < n; ++i) nine[i] = key9[i];
  return KeyOf(nine);
}

void RowKeyIndex::PrefetchBucket(std::string_view key9) const {
  if (!buckets_.empty()) __builtin_prefetch(&buckets_[Home(KeyOf(key9))]);
}

int RowKeyIndex::PrefetchRows(const SlotMap& map, std::string_view key9, const SlotRows<std::string>& rows) const {
  if (buckets_.empty()) return -1;
  const int32_t row = buckets_[BucketOf(KeyOf(key9))].first;
  if (row < 0) return -1;
  const size_t r = static_cast<size_t>(row);
  map.Prefetch(r);
  __builtin_prefetch(&next_[r]);
  __builtin_prefetch(&touched_[r]);
  __builtin_prefetch(&key_[r]);
  rows.PrefetchStored(r);
  return row;
}

int RowKeyIndex::Find(const SlotMap& map, std::string_view key9, int first) const {
  int best = -1;
  for (int32_t row = buckets_[BucketOf(KeyOf(key9))].first; row >= 0; row = next_[static_cast<size_t>(row)]) {
    const int slot = static_cast<int>(map.SlotOf(static_cast<size_t>(row)));
    if (slot >= first && (best < 0 || slot < best)) best = slot;
  }
  return best;
}

}  // namespace tavro
