#include "core/platform/linux/allocator_tuning.h"

#include <malloc.h>

namespace {
// Below a thumbnail's size (160 × 160 pixels of four bytes); small objects stay in the heap.
constexpr int kMappedFrom = 64 * 1024;
} // namespace

void tuneAllocatorForPictures() {
    // A fixed threshold also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}
