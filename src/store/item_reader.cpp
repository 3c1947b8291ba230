/*
 * Reads items or whole lines by moving one position forward through a text, and builds text in the
 * same form. Item and Line share that position, so callers must ask for them in the order the file
 * was laid out. The reader holds only a view, so the text has to outlive it. When writing,
 * line_open_ tells whether the next item needs a comma before it.
 */
#include "store/item_reader.h"

#include <algorithm>

#include "core/text.h"

namespace tavro {

namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from i on; gives their count and moves i past them.
int SkipDigits(std::string_view s, size_t& i) {
  int n = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++n;
  return n;
}

void SkipSign(std::string_view s, size_t& i) {
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
}
}  // namespace

bool IsPlainNumber(std::string_view item) {
  if (item.empty()) return true;
  size_t i = 0;
  SkipSign(item, i);
  int digits = SkipDigits(item, i);
  // Digits on both sides of the point count together, so "5." and ".5" pass and "." alone fails.
  if (i < item.size() && item[i] == '.') digits += SkipDigits(item, ++i);
  if (digits == 0) return false;
  if (i < item.size() && (item[i] == 'E' || item[i] == 'e')) {
    SkipSign(item, ++i);
    if (SkipDigits(item, i) == 0) return false;
  }
  // Anything left over fails the item, as in "12x".
  return i == item.size();
}

void ItemReader::SkipLineEnd() {
  // CR LF counts as one line end, and so does either byte alone.
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

std::optional<std::string> ItemReader::Item() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || IsLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;
  std::string item;
  if (text_[pos_] == '"') {
    size_t close = text_.find('"', pos_ + 1);
    size_t eol = text_.find_first_of("\r\n", pos_ + 1);
    // A quote left open ends at the line end, so it cannot swallow the following lines; npos is
    // the largest value, so min picks whichever was found.
    size_t end = std::min(close, eol);
    if (end == std::string_view::npos) end = text_.size();
    item = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the delimiter is ignored.
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  } else {
    size_t end = text_.find_first_of(",\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    item = RTrim(text_.substr(pos_, end - pos_));
    pos_ = end;
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return item;
}

std::optional<std::string> ItemReader::Line() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) end = text_.size();
  std::string line(text_.substr(pos_, end - pos_));
  pos_ = end;
  SkipLineEnd();
  return line;
}

void ItemReader::SkipLine() { Line(); }

void ItemWriter::Separator() {
  if (line_open_) out_ += ',';
  line_open_ = true;
}

ItemWriter& ItemWriter::Number(double value) {
  Separator();
  out_ += NumText(value);
  return *this;
}

ItemWriter& ItemWriter::Text(std::string_view value) {
  Separator();
  std::string t(value);
  std::replace(t.begin(), t.end(), '"', '\'');
  // A line end inside a text would cut it short when Item reads it back.
  t.erase(std::remove_if(t.begin(), t.end(), IsLineEnd), t.end());
  out_ += '"' + t + '"';
  return *this;
}

void ItemWriter::EndLine() {
  out_ += "\r\n";
  line_open_ = false;
}

void ItemWriter::RawLine(std::string_view line) {
  // Items still open get their line end first, so the raw line starts on its own.
  if (line_open_) EndLine();
  std::string t(line);
  t.erase(std::remove_if(t.begin(), t.end(), IsLineEnd), t.end());
  out_ += t + "\r\n";
}

}  // namespace tavro
