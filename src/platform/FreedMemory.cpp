#include "platform/FreedMemory.h"

// Any C library header defines __GLIBC__; without one first, the checks below would
// always be false and the calls compiled out.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fv {

void keepHeapCompact() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 128 * 1024;  // the C library's own starting value
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace fv
