// How much memory the machine has free, for the help page's figures.
#pragma once

namespace tavro {

// Free physical memory in bytes; 0 when the system does not say.
long long FreeMemoryBytes();

}  // namespace tavro
