// Text of the logs people read: bytes from the air that a terminal would
// act on are shown instead of passed on.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The text with every control byte (C0, DEL, the C1 range, also when
// encoded as UTF-8) and every byte that is not part of valid UTF-8 written
// as "\xHH"; other text, UTF-8 letters included, as it is.
std::string VisibleText(std::string_view text);

}  // namespace tavro
