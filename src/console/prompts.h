// The prompts on the bottom rows: one-key menus, line prompts with a
// default, and numeric prompts. Each waits at most MenuTimeoutSeconds for a
// key, sleeping through the host between keys.
#pragma once

#include <string>

namespace tavro {

struct Station;

// One key, waited for at most `timeout_s`; "" when none came.
std::string WaitForKey(Station& st, double timeout_s);

// " " + menu + " ? _" on the bottom row; the upper-cased answer ("" on Enter
// or the time-out), also left in LastKey. The text "H" asks for any key.
std::string AskMenu(Station& st, const std::string& menu);

// " " + prompt + " [" + default + "]" on the row above the control line; an
// empty line gives the default, "N" (when allowed) gives "".
std::string AskWithDefault(Station& st, const std::string& prompt, const std::string& fallback,
                           bool allow_n = false);

// Changes value only when something is typed.
void AskNumber(Station& st, double& value, const std::string& prompt);
void AskNumber(Station& st, int& value, const std::string& prompt);

}  // namespace tavro
