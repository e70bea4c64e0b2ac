#include "BigBlocks.h"

#include <malloc.h>

namespace Base {

void returnBigBlocksToSystem()
{
    // A fixed threshold also stops glibc from moving it: blocks from 256 KB up are mapped on their
    // own and unmapped when freed. Smaller ones are too many and too short-lived to matter.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

} // namespace Base
