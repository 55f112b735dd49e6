#include "platform/memory.hpp"

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrello::platform {

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void limitAllocatorArenas() {
#if defined(__GLIBC__)
  // Few users share one books server; four arenas keep allocation from
  // queueing on one lock while bounding what idle arenas hold.
  mallopt(M_ARENA_MAX, 4);
#endif
}

}  // namespace tavrello::platform
