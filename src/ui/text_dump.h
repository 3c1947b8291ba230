// The text cells of the visible page as UTF-8 lines, so a script can read
// the screen.
#pragma once

#include <string>

namespace tavro {

class Screen;

// The UTF-8 form of a code page 437 character (0 is a blank).
std::string Cp437ToUtf8(unsigned char c);
// Every text row of the visible page: TextRows lines of 80 characters.
std::string TextDump(const Screen& screen);
// Writes TextDump to a file of the host; false when it cannot be written.
bool WriteTextDump(const Screen& screen, const std::string& path);

}  // namespace tavro
