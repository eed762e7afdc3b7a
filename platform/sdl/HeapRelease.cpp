#include "platform/sdl/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    // glibc's own starting value, held fixed: a frame's scratch blocks (under 128 KiB) stay in
    // the heap, every image-sized block gets a mapping of its own.
    constexpr int kOwnMappingFromBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
}

void returnFreeHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng
