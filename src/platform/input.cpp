/*
 * Builds an extended key text from the low byte of the scan code: 72 gives "\0H".
 */
#include "platform/input.h"

namespace tavro {

std::string ExtendedKey(int scan_code) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scan_code & 0xFF);
  return key;
}

}  // namespace tavro
