// Rows addressed by slot number whose storage stays put when the slot
// numbers change. Deleting a row renumbers every row above it; with
// thousands of rows that must not copy them, so a slot names a stored row
// through a map, and the calls of the rows are kept in a hashed index.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavro {

template <typename T>
class SlotRows;

// Slots 1..span name stored rows through a ring; slot 0 and the slots above
// span name the stored row of the same number.
class SlotMap {
 public:
  void Reset(size_t span);
  size_t span() const { return span_; }
  [[gnu::always_inline]] size_t Row(size_t slot) const {
    if (slot == 0 || slot > span_) return slot;
    size_t p = start_ + slot - 1;
    if (p >= span_) p -= span_;
    return ring_[p];
  }
  size_t SlotOf(size_t row) const {
    if (row == 0 || row > span_) return row;
    const size_t p = place_[row];
    return (p >= start_ ? p - start_ : p + span_ - start_) + 1;
  }
  // Slots first+1..last take the rows of slots first..last-1 one place
  // lower; the row of slot first becomes slot last. A turn of the whole
  // ring costs nothing; a shorter one costs a number per slot.
  void RotateDown(size_t first, size_t last);
  // What SlotOf(row) reads, asked of the cache.
  void Prefetch(size_t row) const {
    if (row < place_.size()) __builtin_prefetch(&place_[row]);
  }
  void Swap(size_t slot_a, size_t slot_b);

 private:
  void Place(size_t slot, size_t row);
  size_t span_ = 0;
  size_t start_ = 0;
  std::vector<uint32_t> ring_;   // place in the ring -> stored row
  std::vector<uint32_t> place_;  // stored row -> place in the ring
};

// The 9-character keys (columns 1-9) of the stored rows of slots
// 0..count, found by key. A row read or written through a changing access
// is noted and looked at again before the next search, so a row may be
// rewritten in place by any code.
class RowKeyIndex {
 public:
  void Reset(size_t rows);
  [[gnu::always_inline]] void Touch(size_t row) {
    if (touched_[row]) return;
    touched_[row] = 1;
    touched_list_.push_back(static_cast<uint32_t>(row));
  }
  // Brings the index up to the rows' texts and to slots 0..count. Inline:
  // every search of a table comes through here.
  void Sync(const SlotMap& map, const SlotRows<std::string>& rows, int count);
  // The lowest slot from first on whose row has the key; -1 when none.
  int Find(const SlotMap& map, std::string_view key9, int first) const;
  // Asks the cache for what a later Find of the key reads: the first call
  // its bucket, a later one the rows the bucket names. Changes nothing.
  void PrefetchBucket(std::string_view key9) const;
  // Returns the stored row the bucket names first, -1 when none.
  int PrefetchRows(const SlotMap& map, std::string_view key9, const SlotRows<std::string>& rows) const;

 private:
  struct Key {
    uint64_t head = 0;
    uint8_t tail = 0;
    bool operator==(const Key& o) const { return head == o.head && tail == o.tail; }
  };
  // One place of the open-addressed key table; first < 0: free.
  struct Bucket {
    Key key;
    int32_t first = -1;  // the first row of the key's chain
  };
  static Key KeyOf(const char* nine) {
    Key k;
    std::memcpy(&k.head, nine, sizeof k.head);
    k.tail = static_cast<uint8_t>(nine[8]);
    return k;
  }
  static Key KeyOf(std::string_view key9);
  // The top bits of a multiplied key: they depend on every character.
  size_t Home(const Key& k) const {
    uint64_t h = k.head * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 32) ^ (static_cast<uint64_t>(k.tail) * 0xC2B2AE3D27D4EB4Full);
    return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // The bucket holding the key, or the free one where it would go.
  size_t BucketOf(const Key& k) const {
    size_t i = Home(k);
    while (buckets_[i].first >= 0 && !(buckets_[i].key == k)) i = (i + 1) & mask_;
    return i;
  }
  void FreeBucket(size_t i);
  // Brings one row's entry up to its text: mostly it already is.
  void Refresh(const SlotMap& map, const SlotRows<std::string>& rows, size_t row);
  void Relink(const SlotMap& map, const std::string& text, size_t row);
  void Link(size_t row, Key key);
  void Unlink(size_t row);
  // The rows of slots between the indexed count and count are looked at.
  void Recount(const SlotMap& map, const SlotRows<std::string>& rows, int count);
  void CheckTouched(const SlotMap& map, const SlotRows<std::string>& rows);

  std::vector<Bucket> buckets_;
  size_t mask_ = 0;
  int shift_ = 64;
  std::vector<int32_t> next_, prev_;
  std::vector<Key> key_;
  std::vector<uint8_t> linked_;
  std::vector<uint8_t> touched_;
  std::vector<uint32_t> touched_list_;
  // Rows touched before the last search: looked at once more, for a
  // reference taken before that search and written through after it.
  std::vector<uint32_t> earlier_list_;
  int indexed_count_ = -1;
};

// A table column indexed by slot. Behaves like the vector it replaces for
// indexing, size and iteration; the stored row of a slot follows its map.
// A stored row is made (as the blank value assign gave) when first used, so
// a large table costs at start only what its rows in use need; the room for
// every row is set aside at once, so a made row never moves.
template <typename T>
class SlotRows {
 public:
  SlotRows() = default;
  // A copy takes the rows, never the owner's binding: the table binds its
  // own columns.
  SlotRows(const SlotRows& o) { CopyRows(o); }
  SlotRows& operator=(const SlotRows& o) {
    if (this != &o) CopyRows(o);
    return *this;
  }

  void Bind(const SlotMap* map, RowKeyIndex* index) { map_ = map, index_ = index; }
  void assign(size_t count, const T& value) {
    std::vector<T>().swap(made_);
    made_.reserve(count);
    size_ = count;
    blank_ = value;
  }
  // Every row takes the value, as cheaply as at the start.
  void Fill(const T& value) {
    if (index_)
      for (size_t row = 0; row < made_.size(); ++row) index_->Touch(row);
    std::vector<T>().swap(made_);
    made_.reserve(size_);
    blank_ = value;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Inline: every decoder reads and writes its rows through here.
  [[gnu::always_inline]] T& operator[](size_t slot) {
    const size_t row = map_->Row(slot);
    if (index_) index_->Touch(row);
    Make(row);
    return made_[row];
  }
  [[gnu::always_inline]] const T& operator[](size_t slot) const { return Stored(map_->Row(slot)); }
  // The stored row of that number, whatever slot names it.
  [[gnu::always_inline]] const T& Stored(size_t row) const {
    Make(row);
    return made_[row];
  }
  // A stored row (and a string's text) asked of the cache ahead of its use.
  void PrefetchStored(size_t stored_row) const {
    if (stored_row >= made_.size()) return;
    const T& row = made_[stored_row];
    if constexpr (std::is_same_v<T, std::string>) {
      __builtin_prefetch(row.data());
    } else {
      __builtin_prefetch(&row);
    }
  }

  template <typename Rows, typename Value>
  class Iterator {
   public:
    Iterator(Rows* rows, size_t slot) : rows_(rows), slot_(slot) {}
    Value& operator*() const { return (*rows_)[slot_]; }
    Iterator& operator++() {
      ++slot_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return slot_ != o.slot_; }

   private:
    Rows* rows_;
    size_t slot_;
  };
  Iterator<SlotRows, T> begin() { return {this, 0}; }
  Iterator<SlotRows, T> end() { return {this, size()}; }
  Iterator<const SlotRows, const T> begin() const { return {this, 0}; }
  Iterator<const SlotRows, const T> end() const { return {this, size()}; }

 private:
  [[gnu::always_inline]] void Make(size_t row) const {
    if (row >= made_.size()) [[unlikely]]
      MakeUpTo(row);
  }
  // Out of line: a row is made once, and mostly the next one.
  [[gnu::noinline]] void MakeUpTo(size_t row) const {
    while (made_.size() <= row) made_.push_back(blank_);
  }
  void CopyRows(const SlotRows& o) {
    std::vector<T>().swap(made_);
    made_.reserve(o.size_);
    made_.assign(o.made_.begin(), o.made_.end());
    size_ = o.size_;
    blank_ = o.blank_;
  }
  // Rows 0..made_.size()-1 are made; room is kept for size_.
  mutable std::vector<T> made_;
  size_t size_ = 0;
  T blank_{};
  const SlotMap* map_ = nullptr;
  RowKeyIndex* index_ = nullptr;
};

inline void RowKeyIndex::Sync(const SlotMap& map, const SlotRows<std::string>& rows, int count) {
  count = std::min(count, static_cast<int>(rows.size()) - 1);
  if (count != indexed_count_) Recount(map, rows, count);
  CheckTouched(map, rows);
}

inline void RowKeyIndex::Refresh(const SlotMap& map, const SlotRows<std::string>& rows, size_t row) {
  const std::string& text = rows.Stored(row);
  if (linked_[row] && text.size() >= 9 && key_[row] == KeyOf(text.data()) &&
      static_cast<int>(map.SlotOf(row)) <= indexed_count_)
    return;
  Relink(map, text, row);
}

}  // namespace tavro
