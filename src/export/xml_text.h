// Text from the air made fit for an XML 1.0 document.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The text as valid UTF-8 holding only characters XML 1.0 allows: a byte
// that starts no valid UTF-8 sequence, a control character other than tab,
// line feed and carriage return, and the non-characters U+FFFE and U+FFFF
// each become U+FFFD. Markup escaping is left to the XML writer.
std::string XmlSafeText(std::string_view text);

}  // namespace tavro
