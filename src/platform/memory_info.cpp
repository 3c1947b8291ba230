/*
 * Multiplies the free physical pages by the page size, both from sysconf, widening first so a
 * 32-bit long cannot overflow.
 */
#include "platform/memory_info.h"

#include <unistd.h>

namespace tavro {

long long FreeMemoryBytes() {
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return static_cast<long long>(pages) * size;
#endif
  return 0;
}

}  // namespace tavro
