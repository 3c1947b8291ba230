// Reading and writing the comma-separated text files of the program:
// items separated by commas (texts may be quoted) and whole raw lines,
// read in sequence as the file's format dictates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro {

// A number item as this program writes it: an optional sign, digits with
// at most one point, an optional exponent ("E-5"). An empty item reads as 0
// and counts as one.
bool IsPlainNumber(std::string_view item);

class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // The next item: leading blanks and line ends skipped; a quoted text runs
  // to its closing quote, any other item to the next comma or line end. The
  // delimiter after the item is consumed. Empty when the text has ended.
  std::optional<std::string> Item();
  // The rest of the current line (or the next line when at a line start).
  std::optional<std::string> Line();
  // Skips to the start of the next line.
  void SkipLine();
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  void SkipLineEnd();
  std::string_view text_;
  size_t pos_ = 0;
};

// Writers for the same format; lines end with CR LF.
class ItemWriter {
 public:
  ItemWriter& Number(double value);
  // Quotes inside a text would end it early on reading: they become "'".
  ItemWriter& Text(std::string_view value);
  // Ends the current line of items.
  void EndLine();
  // A whole raw line (line ends inside it are dropped).
  void RawLine(std::string_view line);
  const std::string& str() const { return out_; }

 private:
  void Separator();
  std::string out_;
  bool line_open_ = false;
};

}  // namespace tavro
