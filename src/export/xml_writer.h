// A thin hold on libxml2's text writer (loaded at the first document): elements, attributes and text into
// a string, every text made XML-safe first (XmlSafeText), so whatever bytes
// a call or comment holds the document stays well-formed.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

class XmlWriter {
 public:
  // Starts the document: version 1.0, UTF-8, indented. Throws
  // std::runtime_error when libxml2 cannot be loaded.
  XmlWriter();
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  void Open(std::string_view name);
  void Attribute(std::string_view name, std::string_view value);
  void Text(std::string_view text);
  void Close();
  // <name>text</name>
  void Element(std::string_view name, std::string_view text);
  // Ends the document (closing what is open) and gives its text.
  std::string Finish();

 private:
  struct Handles;
  Handles* h_ = nullptr;
};

// A number as XML wants it: a point, no exponent, up to the given decimals
// (trailing zeros dropped).
std::string XmlNumber(double value, int decimals);

}  // namespace tavro
